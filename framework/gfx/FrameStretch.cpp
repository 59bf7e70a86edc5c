#include "framework/gfx/FrameStretch.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "framework/gfx/FrameSize.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A pixel's four bytes, 16 bits apart: room for a weighted sum of two pixels in each.
uint64_t Spread(uint32_t p) {
    return (p & 0xFFu) | (static_cast<uint64_t>(p & 0xFF00u) << 8) | (static_cast<uint64_t>(p & 0xFF0000u) << 16) |
           (static_cast<uint64_t>(p & 0xFF000000u) << 24);
}

// One picture row from two rows filtered along x (sample × 256 each): the second weighs
// `weight` 256ths. Each product keeps its top 16 bits, in the vector loop and after it alike.
void BlendRows(const uint64_t* top, const uint64_t* bottom, uint32_t weight, int32_t count, uint8_t* out) {
    const uint16_t w1 = static_cast<uint16_t>(weight << 8);
    const uint16_t w0 = static_cast<uint16_t>(0xFFFF - w1);
    const __m128i vw0 = _mm_set1_epi16(static_cast<short>(w0));
    const __m128i vw1 = _mm_set1_epi16(static_cast<short>(w1));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i + 2));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i + 2));
        __m128i s0 = _mm_add_epi16(_mm_mulhi_epu16(a0, vw0), _mm_mulhi_epu16(b0, vw1));
        __m128i s1 = _mm_add_epi16(_mm_mulhi_epu16(a1, vw0), _mm_mulhi_epu16(b1, vw1));
        s0 = _mm_srli_epi16(_mm_add_epi16(s0, half), 8);
        s1 = _mm_srli_epi16(_mm_add_epi16(s1, half), 8);
        const __m128i pixels = _mm_or_si128(_mm_packus_epi16(s0, s1), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * static_cast<int64_t>(i)), pixels);
    }
    for (; i < count; ++i) {
        uint32_t pixel = kOpaque;
        for (int c = 0; c < 3; ++c) {
            const uint32_t a = static_cast<uint32_t>(top[i] >> (16 * c)) & 0xFFFF;
            const uint32_t b = static_cast<uint32_t>(bottom[i] >> (16 * c)) & 0xFFFF;
            const uint32_t sum = ((a * w0) >> 16) + ((b * w1) >> 16);
            pixel |= ((sum + 128) >> 8) << (8 * c);
        }
        std::memcpy(out + 4 * static_cast<int64_t>(i), &pixel, 4);
    }
}

uint8_t* TargetAt(const PictureTarget& target, int32_t x, int32_t y) {
    return target.pixels + static_cast<int64_t>(y + target.y) * target.pitch +
           static_cast<int64_t>(x + target.x) * target.bytesPerPixel;
}

}  // namespace

void FrameStretch::Axis::Build(int32_t from, int32_t to) {
    first.resize(static_cast<size_t>(to));
    second.resize(static_cast<size_t>(to));
    weight.resize(static_cast<size_t>(to));
    const int64_t den = 2 * static_cast<int64_t>(to);
    for (int32_t i = 0; i < to; ++i) {
        // The centre of picture pixel i lies at (i + 0.5) * from / to - 0.5 in frame pixels.
        const int64_t num = (2 * static_cast<int64_t>(i) + 1) * from - to;
        int32_t at = 0;
        int32_t w = 0;
        if (num > 0) {
            at = static_cast<int32_t>(num / den);
            w = static_cast<int32_t>(((num % den) * 256 + den / 2) / den);
            if (w == 256) {
                ++at;
                w = 0;
            }
        }
        if (at >= from - 1) {
            at = from - 1;
            w = 0;
        }
        first[static_cast<size_t>(i)] = at;
        second[static_cast<size_t>(i)] = w > 0 ? at + 1 : at;
        weight[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
    }
}

void FrameStretch::Axis::Reach(int32_t lo, int32_t hi, int32_t& begin, int32_t& end) const {
    // Both lists rise with the position, so each bound is one search.
    begin = static_cast<int32_t>(std::partition_point(second.begin(), second.end(), [lo](int32_t v) { return v < lo; }) -
                                 second.begin());
    end = static_cast<int32_t>(std::partition_point(first.begin(), first.end(), [hi](int32_t v) { return v < hi; }) -
                               first.begin());
}

bool FrameStretch::SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        columns_ = Axis{};
        rows_ = Axis{};
        return false;
    }
    columns_.Build(kFrameWidth, width);
    rows_.Build(kFrameHeight, height);
    return true;
}

Rect FrameStretch::Reach(const Rect& source) const {
    const Rect s = Rect::Intersect(source, Rect{0, 0, kFrameWidth, kFrameHeight});
    if (s.IsEmpty() || Width() == 0) return Rect{};
    Rect r;
    columns_.Reach(s.left, s.right, r.left, r.right);
    rows_.Reach(s.top, s.bottom, r.top, r.bottom);
    return r.IsEmpty() ? Rect{} : r;
}

void FrameStretch::FilterRow(const uint8_t* frameRow, int32_t x0, int32_t count, Rows& rows, uint64_t* line) const {
    const int32_t* first = columns_.first.data() + x0;
    const int32_t* second = columns_.second.data() + x0;
    const uint16_t* weight = columns_.weight.data() + x0;
    const int32_t from = first[0];
    const int32_t to = second[count - 1] + 1;
    if (rows.spread.size() < static_cast<size_t>(to - from)) rows.spread.resize(static_cast<size_t>(to - from));
    uint64_t* spread = rows.spread.data();
    for (int32_t c = from; c < to; ++c) spread[c - from] = Spread(Load32(frameRow + 4 * static_cast<int64_t>(c)));
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t w = weight[i];
        line[i] = spread[first[i] - from] * (256 - w) + spread[second[i] - from] * w;
    }
}

void FrameStretch::Copy(const uint8_t* frame, int32_t framePitch, const Rect& area, const PictureTarget& target) const {
    const int32_t count = area.Width();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* from = frame + static_cast<int64_t>(y) * framePitch + 4 * static_cast<int64_t>(area.left);
        uint8_t* to = TargetAt(target, area.left, y);
        if (target.mode != ConversionMode::None) {
            ConvertFrame(target.mode, target.shifts, from, 0, to, 0, count, 1);
            continue;
        }
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t pixel = Load32(from + 4 * static_cast<int64_t>(i)) | kOpaque;
            std::memcpy(to + 4 * static_cast<int64_t>(i), &pixel, 4);
        }
    }
}

void FrameStretch::Scale(const uint8_t* frame, int32_t framePitch, const Rect& area, const PictureTarget& target,
                         Rows& rows) const {
    const Rect a = Rect::Intersect(area, Rect{0, 0, Width(), Height()});
    if (a.IsEmpty() || !frame || !target.pixels) return;
    if (Width() == kFrameWidth && Height() == kFrameHeight) {
        Copy(frame, framePitch, a, target);
        return;
    }
    const int32_t count = a.Width();
    const bool direct = target.mode == ConversionMode::None;
    for (auto& line : rows.lines) {
        if (line.size() < static_cast<size_t>(count)) line.resize(static_cast<size_t>(count));
    }
    if (!direct && rows.out.size() < 4 * static_cast<size_t>(count)) rows.out.resize(4 * static_cast<size_t>(count));
    // The filtered rows held belong to the columns of an earlier call.
    rows.held[0] = rows.held[1] = -1;
    auto filter = [&](int32_t slot, int32_t frameRow) {
        FilterRow(frame + static_cast<int64_t>(frameRow) * framePitch, a.left, count, rows, rows.lines[slot].data());
        rows.held[slot] = frameRow;
    };
    for (int32_t y = a.top; y < a.bottom; ++y) {
        const int32_t upper = rows_.first[static_cast<size_t>(y)];
        const int32_t lower = rows_.second[static_cast<size_t>(y)];
        int32_t top = rows.held[0] == upper ? 0 : rows.held[1] == upper ? 1 : -1;
        if (top < 0) {
            // Into the slot that does not hold the lower row.
            top = rows.held[0] == lower ? 1 : 0;
            filter(top, upper);
        }
        int32_t bottom = top;
        if (lower != upper) {
            bottom = 1 - top;
            if (rows.held[bottom] != lower) filter(bottom, lower);
        }
        uint8_t* out = direct ? TargetAt(target, a.left, y) : rows.out.data();
        BlendRows(rows.lines[top].data(), rows.lines[bottom].data(), rows_.weight[static_cast<size_t>(y)], count, out);
        if (!direct) ConvertFrame(target.mode, target.shifts, out, 0, TargetAt(target, a.left, y), 0, count, 1);
    }
}
