// BuildPipeline: the build-and-package job of the "Build Settings" window.
//
// Held by the editor layout by value; the job itself (a CMake build on a worker thread, then the
// packaging of the output folder) is not written yet, so the object holds nothing.
#pragma once

class BuildPipeline {};
