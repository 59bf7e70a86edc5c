#pragma once

#include <cstdint>
#include <vector>

#include "framework/gfx/FrameConversion.h"
#include "framework/gfx/Rect.h"

// Where a picture's pixels go: the block that holds it (a window's pixels), the place of the
// picture's top-left pixel in it, its row pitch and pixel format.
struct PictureTarget {
    uint8_t* pixels = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t pitch = 0;
    ConversionMode mode = ConversionMode::None;
    ChannelShifts shifts;
    int32_t bytesPerPixel = 4;
};

// Scales the 800x600 frame over a picture of another size with linear filtering: pixel centres
// line up, the frame's edge pixels hold beyond them. Each picture pixel is a fixed function of
// its own place and at most four frame pixels, so scaling a part of the picture writes exactly
// what scaling all of it writes there: a picture kept between presents can be mended where the
// frame changed, with no seam. A picture of the frame's own size is a plain copy. Pixels are
// written opaque.
class FrameStretch {
public:
    // Per-thread work rows for Scale.
    struct Rows {
        std::vector<uint64_t> lines[2];  // two frame rows filtered along x, four 16-bit samples a pixel
        int32_t held[2] = {-1, -1};      // which frame rows they are
        std::vector<uint64_t> spread;    // one frame row, a pixel's samples 16 bits apart
        std::vector<uint8_t> out;        // one picture row before its conversion
    };

    // The picture's size; false, and no picture, when it is empty.
    bool SetSize(int32_t width, int32_t height);
    int32_t Width() const { return static_cast<int32_t>(columns_.first.size()); }
    int32_t Height() const { return static_cast<int32_t>(rows_.first.size()); }

    // The part of the picture whose pixels read any pixel of `source` (frame pixels).
    Rect Reach(const Rect& source) const;

    // Writes `area` of the picture (clipped to it) into `target`.
    void Scale(const uint8_t* frame, int32_t framePitch, const Rect& area, const PictureTarget& target,
               Rows& rows) const;

private:
    // Per picture column (or row): the frame pixels it reads and the weight of the second, in
    // 256ths; the second is the first where the weight is 0.
    struct Axis {
        std::vector<int32_t> first;
        std::vector<int32_t> second;
        std::vector<uint16_t> weight;
        void Build(int32_t from, int32_t to);
        // The picture positions [begin, end) that read any of [lo, hi).
        void Reach(int32_t lo, int32_t hi, int32_t& begin, int32_t& end) const;
    };

    void FilterRow(const uint8_t* frameRow, int32_t x0, int32_t count, Rows& rows, uint64_t* line) const;
    void Copy(const uint8_t* frame, int32_t framePitch, const Rect& area, const PictureTarget& target) const;

    Axis columns_;
    Axis rows_;
};
