// SceneRegistry: the program knows exactly its three built-in scenes and the default world.
#include "app/SceneRegistry.h"

#include <gtest/gtest.h>

// Registering twice must not add duplicates: four entries, not eight.
TEST(SceneRegistryTest, HoldsTheBuiltInScenesAndTheDefaultWorldOnceEvenWhenFilledTwice) {
    std::vector<SceneRegistryEntry> registry;
    RegisterBuiltInScenes(registry);
    RegisterBuiltInScenes(registry);
    ASSERT_EQ(registry.size(), 4u);
    const struct {
        int id;
        const char* name;
        const char* source;
    } expected[] = {{0, "Splash Screen", "builtin:splash"},
                    {1, "Main Menu", "builtin:mainmenu"},
                    {2, "Loading", "builtin:loading"},
                    {3, "Default Cave World", "data/scenes/default.scene.json"}};
    // Entries are matched by position: ids 0 to 3 in order, each with its name and source and
    // enabled.
    for (size_t i = 0; i < registry.size(); ++i) {
        EXPECT_EQ(registry[i].id, expected[i].id);
        EXPECT_EQ(registry[i].name, expected[i].name);
        EXPECT_EQ(registry[i].source, expected[i].source);
        EXPECT_TRUE(registry[i].enabled);
    }
}
