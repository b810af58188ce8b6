#!/usr/bin/env python3
"""Checks that the source folders include and link only downward.

Each folder is one layer and one static library. A file may include headers of its own folder and
of any folder below it, never of one above; a folder's CMake library links only libraries below it.
A strict order means two folders can never include each other. Tests, benchmarks and tools sit on
top of everything and are not checked.

    scripts/check-layers.py [ROOT]    exit 0 when every include and link points downward, 1 otherwise
"""
import pathlib
import re
import sys

# Bottom to top. A folder may use every folder before it in this list.
LAYERS = [
    "core",         # logger, window, renderer frame, input, camera, GL access, pixel buffer, platform
    "world",        # cells, chunks, materials, the chunk store and the world's own rules
    "worldgen",     # world generation
    "render",       # rendering and visual effects
    "audio",        # sound effects, music and ambience
    "gameplay",     # the player and the rules of play
    "creatures",    # creatures, bosses and world events
    "persistence",  # save slots and scene files
    "ui",           # the game's user interface
    "editor",       # editor panels and developer tools
    "app",          # the composition root: Application, the main loop, scenes
]
RANK = {name: rank for rank, name in enumerate(LAYERS)}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/')
LIBRARY = re.compile(r"\borvane_([a-z]+)\b")


def check_includes(root, layer):
    problems = []
    for path in sorted((root / layer).rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in RANK:
                continue
            target = match.group(1)
            if RANK[target] > RANK[layer]:
                problems.append(f"{path.relative_to(root)}:{number}: {layer}/ includes {target}/, which sits above it")
    return problems


def check_links(root, layer):
    problems = []
    cmake = root / layer / "CMakeLists.txt"
    if not cmake.is_file():
        return problems
    for number, line in enumerate(cmake.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("#", 1)[0]
        for name in LIBRARY.findall(code):
            if name in RANK and RANK[name] > RANK[layer]:
                problems.append(f"{cmake.relative_to(root)}:{number}: orvane_{layer} links orvane_{name}, which sits above it")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = []
    for layer in LAYERS:
        if (root / layer).is_dir():
            problems += check_includes(root, layer)
            problems += check_links(root, layer)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} upward dependenc{'y' if len(problems) == 1 else 'ies'} "
              f"(order, bottom to top: {' < '.join(LAYERS)})")
        return 1
    print("layer check: every include and link points downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
