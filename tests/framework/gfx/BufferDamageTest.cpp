#include "framework/gfx/BufferDamage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Two buffers take turns, and changes wait for a buffer over several presents: each buffer lacks
// everything changed since it was last shown, and damages only what changed since the other was.
TEST(BufferDamage, TheDisplayShowsThePictureAndIsDamagedOnlyWhereItChanged) {
    BufferDamage damage;
    damage.Reset(40, 30);
    const size_t first = damage.AddBuffer(), second = damage.AddBuffer();
    EXPECT_EQ(damage.Show(first), std::vector<Rect>{(Rect{0, 0, 40, 30})});
    const Rect a{1, 1, 5, 5}, b{10, 10, 20, 20}, c{0, 25, 3, 30};
    damage.Change({a});
    EXPECT_EQ(damage.Show(second), std::vector<Rect>{a});
    damage.Change({b});
    damage.Change({Rect{-5, 25, 3, 40}});  // clipped to c
    EXPECT_EQ(damage.Lacks(first), (std::vector<Rect>{a, b, c}));
    EXPECT_EQ(damage.Show(first), (std::vector<Rect>{b, c}));
    EXPECT_TRUE(damage.Lacks(first).empty());
    EXPECT_FALSE(damage.HasDamage());
    // More changes than are kept apart damage the one rectangle that holds them all.
    std::vector<Rect> many;
    for (int32_t i = 0; i <= static_cast<int32_t>(BufferDamage::kMostRects); ++i)
        many.push_back(Rect{i % 40, i / 40, i % 40 + 1, i / 40 + 1});
    damage.Change(many);
    EXPECT_EQ(damage.Show(second), std::vector<Rect>{(Rect{0, 0, 40, 2})});
}

// A new size starts over: every buffer is gone, and the first shown damages the whole picture.
TEST(BufferDamage, ANewSizeDamagesAllOfIt) {
    BufferDamage damage;
    damage.Reset(40, 30);
    damage.Show(damage.AddBuffer());
    damage.Change({Rect{1, 2, 3, 4}});
    damage.Reset(50, 20);
    const size_t buffer = damage.AddBuffer();
    EXPECT_EQ(buffer, 0u);
    EXPECT_EQ(damage.Lacks(buffer), std::vector<Rect>{(Rect{0, 0, 50, 20})});
    EXPECT_EQ(damage.Show(buffer), std::vector<Rect>{(Rect{0, 0, 50, 20})});
    EXPECT_FALSE(damage.HasDamage());
}

}  // namespace
