// SoundRecipes: the sounds that have a recipe of their own, keyed by sound name.
//
// Three tables: the player, tool, item, interface and world-event sounds; the creatures and
// animals; the bosses. Each entry synthesizes one take per call. The sounds made by a shared
// synthesizer with arguments are listed by the catalogue itself (SoundCatalogue.cpp).
#pragma once

#include "audio/SynthVocabulary.h"

#include <span>

struct SoundRecipe {
    const char* name;          // the catalogue name
    SoundTake (*generate)();   // one take, drawing from SoundRandom
};

std::span<const SoundRecipe> GameSoundRecipes();
std::span<const SoundRecipe> CreatureSoundRecipes();
std::span<const SoundRecipe> BossSoundRecipes();
