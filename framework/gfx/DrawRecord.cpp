#include "framework/gfx/DrawRecord.h"

#include <algorithm>

#include "framework/gfx/FrameDamage.h"
#include "framework/gfx/FrameSize.h"
#include "framework/gfx/Image.h"

namespace {

const Rect kFrame{0, 0, kFrameWidth, kFrameHeight};

}  // namespace

void DrawRecord::Open() {
    drawing_.clear();
    keeping_ = true;
}

void DrawRecord::Take(const DrawOp& op) {
    if (keeping_) {
        drawing_.push_back(op);
        return;
    }
    target_.Limit(nullptr);
    target_.Draw(op);
    AddDamage(unshown_, op.area);
    if (drawnKnown_) drawn_.push_back(op);
}

void DrawRecord::Close() {
    if (!keeping_) return;
    keeping_ = false;
    // A frame that draws nothing leaves the picture as it is, and so the draws it holds.
    if (drawing_.empty()) return;
    regions_.clear();
    if (!byRegions_ || !drawnKnown_ || !FindDamage(drawn_, drawing_, regions_)) regions_.assign(1, kFrame);
    // The regions are disjoint, so no pixel is drawn twice: each is drawn as the whole frame
    // draws it, draw by draw in the frame's order.
    for (const Rect& region : regions_) {
        target_.Limit(&region);
        for (const DrawOp& op : drawing_) {
            if (!Rect::Intersect(op.area, region).IsEmpty()) target_.Draw(op);
        }
        AddDamage(unshown_, region);
    }
    if (!regions_.empty()) target_.Limit(nullptr);
    drawn_.swap(drawing_);
    drawing_.clear();
    drawnKnown_ = true;
    savedAt_ = kNoSave;
}

void DrawRecord::PutBack(const Rect& area) {
    AddDamage(unshown_, Rect::Intersect(area, kFrame));
    // What was saved returns: the draws made since are undone, if all of them lay within it.
    const bool undone =
        savedAt_ != kNoSave && std::all_of(drawn_.begin() + static_cast<std::ptrdiff_t>(savedAt_), drawn_.end(),
                                          [&area](const DrawOp& op) { return Rect::Intersect(op.area, area) == op.area; });
    if (undone) {
        drawn_.resize(savedAt_);
        return;
    }
    drawnKnown_ = false;
    drawn_.clear();
    savedAt_ = kNoSave;
}

void DrawRecord::LetGo(std::unique_ptr<Image> image) {
    const Image* going = image.get();
    if (going && std::any_of(drawing_.begin(), drawing_.end(), [going](const DrawOp& op) { return op.image == going; })) {
        Close();
    }
}

void DrawRecord::Forget() {
    drawn_.clear();
    drawnKnown_ = false;
    drawing_.clear();
    keeping_ = false;
    savedAt_ = kNoSave;
    unshown_.assign(1, kFrame);
}
