// SceneDescriptor: the in-memory form of one scene description file.
//
// Only the name the editor needs to hold a scene by value exists so far; the scene loader fills
// in the file's fields when it arrives.
#pragma once

struct SceneDescriptor {};
