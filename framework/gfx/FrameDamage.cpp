#include "framework/gfx/FrameDamage.h"

#include <algorithm>
#include <cstdint>

namespace {

// Two areas this close join even when their union is somewhat larger than both.
constexpr int64_t kNearPixels = 32 * 32;

int64_t AreaOf(const Rect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

bool WorthJoining(const Rect& a, const Rect& b) {
    if (!Rect::Intersect(a, b).IsEmpty()) return true;
    return AreaOf(Rect::Union(a, b)) <= (AreaOf(a) + AreaOf(b)) * 5 / 4 + kNearPixels;
}

// The longest common subsequence of a[0, n) and b[0, m) by the greedy O(ND) search for the
// shortest edit script, bounded to kMostChangedDraws edits: marks in `keptA` and `keptB` the
// draws of one such subsequence. False when more edits than the bound are needed.
bool MarkCommon(const DrawOp* a, int32_t n, const DrawOp* b, int32_t m, std::vector<char>& keptA,
                std::vector<char>& keptB) {
    const int32_t most = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(n) + m, kMostChangedDraws));
    // v[k + offset]: the furthest x reached on diagonal k = x - y.
    const int32_t offset = most + 1;
    std::vector<int32_t> v(static_cast<size_t>(2 * most + 3), 0);
    // For each edit count d, v over the diagonals -d..d once d edits were spent.
    std::vector<std::vector<int32_t>> trace;
    auto furthest = [&](const std::vector<int32_t>& row, int32_t d, int32_t k) { return row[static_cast<size_t>(k + d)]; };
    for (int32_t d = 0; d <= most; ++d) {
        for (int32_t k = -d; k <= d; k += 2) {
            const bool down = k == -d || (k != d && v[static_cast<size_t>(k - 1 + offset)] < v[static_cast<size_t>(k + 1 + offset)]);
            int32_t x = down ? v[static_cast<size_t>(k + 1 + offset)] : v[static_cast<size_t>(k - 1 + offset)] + 1;
            int32_t y = x - k;
            while (x < n && y < m && a[x].SameAs(b[y])) {
                ++x;
                ++y;
            }
            v[static_cast<size_t>(k + offset)] = x;
            if (x < n || y < m) continue;
            trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
            // Back from the end: each edit's snake is common to both.
            for (int32_t e = d; e >= 0; --e) {
                const int32_t kk = x - y;
                int32_t startX = 0;
                int32_t startY = 0;
                if (e > 0) {
                    const std::vector<int32_t>& row = trace[static_cast<size_t>(e - 1)];
                    const bool wentDown =
                        kk == -e || (kk != e && furthest(row, e - 1, kk - 1) < furthest(row, e - 1, kk + 1));
                    const int32_t previousK = wentDown ? kk + 1 : kk - 1;
                    const int32_t previousX = furthest(row, e - 1, previousK);
                    // The edit itself: one step right (a draw of `a` dropped) or down (one of
                    // `b` added) from where the previous snake ended.
                    startX = wentDown ? previousX : previousX + 1;
                    startY = startX - kk;
                    while (x > startX && y > startY) {
                        --x;
                        --y;
                        keptA[static_cast<size_t>(x)] = 1;
                        keptB[static_cast<size_t>(y)] = 1;
                    }
                    x = previousX;
                    y = previousX - previousK;
                } else {
                    while (x > 0 && y > 0) {
                        --x;
                        --y;
                        keptA[static_cast<size_t>(x)] = 1;
                        keptB[static_cast<size_t>(y)] = 1;
                    }
                }
            }
            return true;
        }
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
    }
    return false;
}

}  // namespace

void AddDamage(std::vector<Rect>& rects, const Rect& area) {
    if (area.IsEmpty()) return;
    Rect joined = area;
    for (size_t i = 0; i < rects.size();) {
        if (!WorthJoining(rects[i], joined)) {
            ++i;
            continue;
        }
        joined = Rect::Union(rects[i], joined);
        rects[i] = rects.back();
        rects.pop_back();
        // The union may reach rectangles passed over already.
        i = 0;
    }
    rects.push_back(joined);
}

bool FindDamage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after, std::vector<Rect>& damage) {
    // What both frames begin and end with is common at no cost.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].SameAs(after[head])) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].SameAs(after[after.size() - 1 - tail])) {
        ++tail;
    }
    const int32_t n = static_cast<int32_t>(before.size() - head - tail);
    const int32_t m = static_cast<int32_t>(after.size() - head - tail);
    std::vector<char> keptBefore(static_cast<size_t>(n), 0);
    std::vector<char> keptAfter(static_cast<size_t>(m), 0);
    if (!MarkCommon(before.data() + head, n, after.data() + head, m, keptBefore, keptAfter)) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!keptBefore[static_cast<size_t>(i)]) AddDamage(damage, before[head + static_cast<size_t>(i)].area);
    }
    for (int32_t i = 0; i < m; ++i) {
        if (!keptAfter[static_cast<size_t>(i)]) AddDamage(damage, after[head + static_cast<size_t>(i)].area);
    }
    return true;
}
