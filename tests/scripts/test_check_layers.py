"""The layer check passes the real tree and fails on an include or link that points upward."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-layers.py"


def run_check(root):
    result = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


class LayerCheckTest(unittest.TestCase):
    def make_tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_the_repository_passes(self):
        code, output = run_check(ROOT)
        self.assertEqual(code, 0, output)

    def test_cases(self):
        cases = [
            # (files, expected exit code, text the report must hold)
            ({"world/A.cpp": '#include "core/Logger.h"\n', "app/B.cpp": '#include "world/A.h"\n'}, 0, "downward"),
            ({"core/Logger.cpp": '#include "app/Application.h"\n'}, 1, "core/Logger.cpp:1: core/ includes app/"),
            ({"world/World.cpp": '#include "world/A.h"\n#include "worldgen/Cave.h"\n'}, 1,
             "world/World.cpp:2: world/ includes worldgen/"),
            # two folders including each other: the upward half is reported
            ({"render/R.h": '#include "ui/U.h"\n', "ui/U.h": '#include "render/R.h"\n'}, 1, "render/ includes ui/"),
            ({"gameplay/P.h": '  #  include "creatures/C.h"\n'}, 1, "gameplay/ includes creatures/"),
            # system headers, third-party folders and the tests are not layers
            ({"core/W.cpp": "#include <SDL3/SDL.h>\n#include \"imgui/imgui.h\"\n",
              "tests/core/T.cpp": '#include "app/Application.h"\n'}, 0, "downward"),
            ({"world/CMakeLists.txt": "target_link_libraries(orvane_world PUBLIC orvane_core orvane_worldgen)\n"}, 1,
             "orvane_world links orvane_worldgen"),
            ({"app/CMakeLists.txt": "target_link_libraries(orvane_app PUBLIC orvane_core\n    orvane_ui)\n"}, 0,
             "downward"),
        ]
        for files, expected, text in cases:
            with self.subTest(files=files):
                code, output = run_check(self.make_tree(files))
                self.assertEqual(code, expected, output)
                self.assertIn(text, output)


if __name__ == "__main__":
    unittest.main()
