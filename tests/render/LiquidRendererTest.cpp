// LiquidRenderer without OpenGL: the frame's cluster list and the shimmer each pixel receives.
#include "render/LiquidRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Forty-nine adds against a list of kMaxClusters: the extra one is dropped rather than written
// over an old slot, so index 47 still holds the cluster with x 47 and y 48, each field in the
// argument order of AddCluster.
TEST(LiquidRendererTest, KeepsTheFirstFortyEightClustersOfAFrameInArgumentOrder) {
    LiquidRenderer liquids;
    for (int i = 0; i < 49; ++i) {
        const float f = static_cast<float>(i);
        liquids.AddCluster(f, f + 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
    }
    EXPECT_EQ(liquids.m_Count, LiquidRenderer::kMaxClusters);
    const LiquidCluster& last = liquids.GetCluster(47);
    EXPECT_EQ(last.x, 47.0f);  // the 49th (x 48) was ignored
    EXPECT_EQ(last.y, 48.0f);
    EXPECT_EQ(last.r, 0.1f);
    EXPECT_EQ(last.g, 0.2f);
    EXPECT_EQ(last.b, 0.3f);
    EXPECT_EQ(last.intensity, 0.4f);
    EXPECT_EQ(last.frequency, 0.5f);
    EXPECT_EQ(last.speed, 0.6f);
    // The game update starts each frame's list again.
    liquids.m_Count = 0;
    // Clearing m_Count alone starts a new frame, since the next add writes slot 0 again whatever
    // the old slots still hold.
    liquids.AddCluster(9.0f, 9.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(liquids.m_Count, 1);
    EXPECT_EQ(liquids.GetCluster(0).x, 9.0f);
}

TEST(LiquidRendererTest, ShimmerFollowsTheRippleFormulaNearACentre) {
    // At the centre at time 0: wave1 = sin 0, wave2 = sin 1.57, so shimmer = 0.25 sin(1.57) + 0.5.
    const LiquidCluster cluster{0.0f, 0.0f, 1.0f, 0.5f, 0.25f, 0.5f, 0.8f, 2.0f};
    float rgba[4];
    // At distance 0 the proximity is 1, so alpha is shimmer x intensity 0.5 x 0.22, and each
    // channel is its colour x shimmer x alpha: shimmer 0.75 gives alpha 0.0825 and red 0.061875.
    LiquidRenderer::ShimmerAt(&cluster, 1, 0.0f, 0.0f, 0.0f, rgba);
    const float shimmer = 0.25f * std::sin(1.57f) + 0.5f;
    const float alpha = shimmer * 0.5f * 0.22f;
    EXPECT_NEAR(rgba[3], alpha, 1e-6f);
    EXPECT_NEAR(rgba[0], shimmer * alpha, 1e-6f);
    EXPECT_NEAR(rgba[1], 0.5f * shimmer * alpha, 1e-6f);
    EXPECT_NEAR(rgba[2], 0.25f * shimmer * alpha, 1e-6f);
    // Half way out the proximity halves the alpha (the waves move on too).
    LiquidRenderer::ShimmerAt(&cluster, 1, 0.0f, 9.0f, 0.0f, rgba);
    // At x 9, half of the 18-unit reach, the proximity is 0.5: w1 = sin 7.2 ≈ 0.794 and w2 = sin
    // 6.61 ≈ 0.321, so shimmer ≈ 0.779 and alpha ≈ 0.043.
    const float w1 = std::sin(9.0f * 0.8f);
    const float w2 = std::sin(0.7f * 9.0f * 0.8f + 1.57f);
    EXPECT_NEAR(rgba[3], ((w1 + w2) * 0.25f + 0.5f) * 0.5f * 0.5f * 0.22f, 1e-6f);
}

TEST(LiquidRendererTest, NothingEighteenUnitsAwayAndNeverMoreThanTheCap) {
    std::vector<LiquidCluster> clusters(LiquidRenderer::kMaxClusters);
    for (int i = 0; i < LiquidRenderer::kMaxClusters; ++i) {
        // Forty-eight clusters of intensity 5 packed on x 0 to 3 can sum far past kMaxAlpha near
        // the centres, so only the clamp keeps each result in range.
        clusters[static_cast<std::size_t>(i)] = {static_cast<float>(i % 4), 0.0f, 1.0f, 1.0f, 1.0f, 5.0f, 0.3f, 1.0f};
    }
    float rgba[4];
    float highest = 0.0f;
    for (float x = -30.0f; x <= 30.0f; x += 0.5f) {
        for (float y = -30.0f; y <= 30.0f; y += 0.5f) {
            for (const float t : {0.0f, 1.3f}) {
                LiquidRenderer::ShimmerAt(clusters.data(), LiquidRenderer::kMaxClusters, t, x, y, rgba);
                EXPECT_LE(rgba[3], LiquidRenderer::kMaxAlpha);
                EXPECT_GE(rgba[3], 0.0f);
                highest = std::max(highest, rgba[3]);
                bool outOfReach = true;
                // A distance of exactly 18 counts as out of reach: (21, 0) is 18 from the centre
                // at x 3 and further from the rest, so it must get nothing.
                for (const LiquidCluster& c : clusters) outOfReach = outOfReach && std::hypot(x - c.x, y - c.y) >= 18.0f;
                if (outOfReach) {
                    EXPECT_EQ(rgba[3], 0.0f) << x << "," << y;
                    EXPECT_EQ(rgba[0], 0.0f) << x << "," << y;
                }
            }
        }
    }
    EXPECT_FLOAT_EQ(highest, LiquidRenderer::kMaxAlpha);  // the overlap does reach the cap
}
