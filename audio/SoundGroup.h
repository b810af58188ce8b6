// SoundGroup: one node of the sound effects' volume-group tree.
//
// A group scales the volumes of the nodes below it when its slider moves; a leaf stands for one
// registered sound. Only the root exists so far, holding the master volume; every sound plays at
// its own volume of 1.0.
#pragma once

#include <string>
#include <vector>

struct SoundGroup {
    std::string name;                 // group name or leaf label; the slider's hidden identifier
    std::string display;              // the text shown
    float volume = 1.0f;              // 0 to 1
    bool isSound = false;             // a leaf for one registered sound
    std::string soundName;            // that sound (empty for a group)
    std::vector<SoundGroup> children; // sub-groups and leaves, in insertion order
};
