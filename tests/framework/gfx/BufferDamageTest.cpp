#include "framework/gfx/BufferDamage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Pictures of one byte a pixel.
class Picture {
public:
    Picture(int32_t width, int32_t height) : width_(width), pixels_(static_cast<size_t>(width) * height, 0) {}
    uint8_t& At(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Takes `rects` of `from`.
    void Take(const Picture& from, const std::vector<Rect>& rects) {
        for (const Rect& r : rects) {
            for (int32_t y = r.top; y < r.bottom; ++y) {
                for (int32_t x = r.left; x < r.right; ++x) At(x, y) = from.pixels_[static_cast<size_t>(y) * width_ + x];
            }
        }
    }
    bool operator==(const Picture&) const = default;

private:
    int32_t width_;
    std::vector<uint8_t> pixels_;
};

class Random {
public:
    uint32_t Next(uint32_t below) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 8) % below;
    }

private:
    uint32_t seed_ = 11;
};

// Buffers that take turns in any order, some kept by the display for a while, changes that wait
// for a buffer over several presents, more changes than are kept apart: a display that takes from
// each buffer shown only its damage always shows the picture, and is damaged only where the
// picture changed since it last took a buffer, while the changes are few enough to be kept apart.
TEST(BufferDamage, TheDisplayShowsThePictureAndIsDamagedOnlyWhereItChanged) {
    constexpr int32_t kWidth = 97;
    constexpr int32_t kHeight = 61;
    Random random;
    for (int run = 0; run < 20; ++run) {
        BufferDamage damage;
        damage.Reset(kWidth, kHeight);
        Picture picture(kWidth, kHeight);
        Picture display(kWidth, kHeight);
        std::vector<Picture> buffers;
        std::vector<bool> held;  // by the display
        std::vector<Rect> changedSinceShown{Rect{0, 0, kWidth, kHeight}};
        uint8_t value = 0;
        for (int step = 0; step < 300; ++step) {
            std::vector<Rect> rects;
            // Most steps change a few parts; some a great many, some none.
            const uint32_t count = step % 37 == 36 ? 80 : random.Next(4);
            for (uint32_t i = 0; i < count; ++i) {
                const int32_t x = static_cast<int32_t>(random.Next(kWidth + 10)) - 5;
                const int32_t y = static_cast<int32_t>(random.Next(kHeight + 10)) - 5;
                const Rect r{x, y, x + 1 + static_cast<int32_t>(random.Next(20)),
                             y + 1 + static_cast<int32_t>(random.Next(20))};
                rects.push_back(r);
                const Rect in = Rect::Intersect(r, Rect{0, 0, kWidth, kHeight});
                for (int32_t py = in.top; py < in.bottom; ++py) {
                    for (int32_t px = in.left; px < in.right; ++px) picture.At(px, py) = ++value | 1;
                }
                if (!in.IsEmpty()) changedSinceShown.push_back(in);
            }
            damage.Change(rects);
            // The display gives buffers back at its own pace.
            for (size_t b = 0; b < held.size(); ++b) {
                if (held[b] && random.Next(3) == 0) held[b] = false;
            }
            std::vector<size_t> free;
            for (size_t b = 0; b < held.size(); ++b) {
                if (!held[b]) free.push_back(b);
            }
            size_t buffer = 0;
            if (!free.empty()) {
                buffer = free[random.Next(static_cast<uint32_t>(free.size()))];
            } else if (buffers.size() < 3) {
                buffer = damage.AddBuffer();
                ASSERT_EQ(buffer, buffers.size());
                buffers.emplace_back(kWidth, kHeight);
                held.push_back(false);
            } else {
                continue;  // what changed waits
            }
            const std::string where = "run " + std::to_string(run) + ", step " + std::to_string(step);
            buffers[buffer].Take(picture, damage.Lacks(buffer));
            ASSERT_EQ(buffers[buffer], picture) << where;
            ASSERT_EQ(damage.HasDamage(), changedSinceShown.size() > 0) << where;
            const std::vector<Rect> damaged = damage.Show(buffer);
            // Whole once shown: its next turn copies only what changes meanwhile.
            ASSERT_TRUE(damage.Lacks(buffer).empty()) << where;
            display.Take(buffers[buffer], damaged);
            held[buffer] = true;
            ASSERT_EQ(display, picture) << where;
            if (changedSinceShown.size() <= BufferDamage::kMostRects) {
                Picture changed(kWidth, kHeight);
                Picture marked(kWidth, kHeight);
                Picture all(kWidth, kHeight);
                for (int32_t y = 0; y < kHeight; ++y) {
                    for (int32_t x = 0; x < kWidth; ++x) all.At(x, y) = 1;
                }
                changed.Take(all, changedSinceShown);
                marked.Take(all, damaged);
                ASSERT_EQ(marked, changed) << where;
            }
            changedSinceShown.clear();
        }
    }
}

// A new size starts over: every buffer is gone, and the first shown damages the whole picture.
TEST(BufferDamage, ANewSizeDamagesAllOfIt) {
    BufferDamage damage;
    damage.Reset(40, 30);
    damage.Show(damage.AddBuffer());
    damage.Change({Rect{1, 2, 3, 4}});
    damage.Reset(50, 20);
    EXPECT_EQ(damage.Buffers(), 0u);
    const size_t buffer = damage.AddBuffer();
    EXPECT_EQ(damage.Lacks(buffer), std::vector<Rect>{(Rect{0, 0, 50, 20})});
    EXPECT_EQ(damage.Show(buffer), std::vector<Rect>{(Rect{0, 0, 50, 20})});
    EXPECT_FALSE(damage.HasDamage());
}

}  // namespace
