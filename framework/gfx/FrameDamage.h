#pragma once

#include <cstddef>
#include <vector>

#include "framework/gfx/DrawOp.h"
#include "framework/gfx/Rect.h"

// What of a frame must be drawn and shown anew: the areas where the draws of a new frame differ
// from those of the frame it replaces, kept as disjoint rectangles.

// Adds `area` to the disjoint rectangles `rects` and keeps them disjoint: the area is joined
// with each rectangle it overlaps, and with each it lies so close to that their union wastes
// little (a few rectangles draw and send faster than many scattered ones), however far that
// union then reaches. Distant areas stay apart. An empty area adds nothing.
void AddDamage(std::vector<Rect>& rects, const Rect& area);

// The most draws by which two frames may differ for FindDamage to tell where.
inline constexpr size_t kMostChangedDraws = 256;

// Adds to `damage` the areas of the draws of `before` and `after` that lie outside the longest
// run of draws both make in the same order. Every pixel outside those areas meets the same
// draws, in the same order, in both frames, so a frame that showed `before` shows `after` once
// `after` is drawn again within the damage alone, exactly as if it were drawn whole. False, with
// nothing added, when the frames differ in more than kMostChangedDraws draws: all of the frame
// may as well count as changed.
bool FindDamage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after,
                std::vector<Rect>& damage);
