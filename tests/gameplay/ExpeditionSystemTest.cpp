// ExpeditionSystem: resetting for a new world and the entries a save restores.
#include "gameplay/ExpeditionSystem.h"

#include <gtest/gtest.h>

// Reset zeroes every progress value and completion flag, clears m_CabinPlaced and empties
// m_CompletedQueue. It leaves m_CabinX (120 here) as it was, so after a reset only m_CabinPlaced
// tells whether a cabin exists.
TEST(ExpeditionSystemTest, ResetClearsProgressFlagsCabinAndQueueButKeepsTheCabinPlace) {
    ExpeditionSystem expeditions;
    expeditions.SetEntry(2, 60.0f, true);
    expeditions.m_CabinX = 120.0f;
    expeditions.m_CabinY = 80.0f;
    expeditions.m_CabinPlaced = true;
    expeditions.m_CompletedQueue = {2, 5};
    expeditions.Reset();
    for (int i = 0; i < ExpeditionSystem::kCount; ++i) {
        EXPECT_FLOAT_EQ(expeditions.m_Progress[static_cast<std::size_t>(i)], 0.0f);
        EXPECT_FALSE(expeditions.m_Completed[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(expeditions.m_CabinPlaced);
    EXPECT_TRUE(expeditions.m_CompletedQueue.empty());
    EXPECT_FLOAT_EQ(expeditions.m_CabinX, 120.0f);
}

// Indices 0 and 6 are the two ends of the accepted range, and 7, -1 and 1000 fall outside it. A
// stored entry raises exactly one completion flag, and an ignored one raises none. In every case
// m_CompletedQueue stays empty.
TEST(ExpeditionSystemTest, SetEntryStoresBothValuesWithoutQueueingAndIgnoresIndicesOutside0To6) {
    struct Case {
        int index;
        bool stored;
    };
    const Case cases[] = {{0, true}, {6, true}, {7, false}, {-1, false}, {1000, false}};
    for (const Case& c : cases) {
        ExpeditionSystem expeditions;
        // Progress 250 is passed in; the case below checks that it reads back as exactly 250 for a
        // stored index.
        expeditions.SetEntry(c.index, 250.0f, true);
        SCOPED_TRACE(c.index);
        int completed = 0;
        for (const bool flag : expeditions.m_Completed) completed += flag ? 1 : 0;
        EXPECT_EQ(completed, c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_FLOAT_EQ(expeditions.m_Progress[static_cast<std::size_t>(c.index)], 250.0f);
        }
        EXPECT_TRUE(expeditions.m_CompletedQueue.empty());
    }
}

// Def is a static lookup indexed from 0; these checks cover the first, a middle and the last of
// the kCount entries.
TEST(ExpeditionSystemTest, TheTableHasTheSevenExpeditionsInOrder) {
    EXPECT_STREQ(ExpeditionSystem::Def(0).name, "The First Saddle");
    EXPECT_FLOAT_EQ(ExpeditionSystem::Def(2).goal, 60.0f);
    EXPECT_STREQ(ExpeditionSystem::Def(6).trophy, "Guardian Core");
}
