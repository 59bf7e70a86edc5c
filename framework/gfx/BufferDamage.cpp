#include "framework/gfx/BufferDamage.h"

namespace {

void Add(std::vector<Rect>& rects, const Rect& r) {
    rects.push_back(r);
    if (rects.size() <= BufferDamage::kMostRects) return;
    Rect all;
    for (const Rect& each : rects) all = Rect::Union(all, each);
    rects.assign(1, all);
}

}  // namespace

void BufferDamage::Reset(int32_t width, int32_t height) {
    whole_ = Rect{0, 0, width, height};
    lacks_.clear();
    undamaged_.clear();
    if (!whole_.IsEmpty()) undamaged_.push_back(whole_);
}

size_t BufferDamage::AddBuffer() {
    lacks_.emplace_back();
    if (!whole_.IsEmpty()) lacks_.back().push_back(whole_);
    return lacks_.size() - 1;
}

void BufferDamage::Change(const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
        const Rect part = Rect::Intersect(r, whole_);
        if (part.IsEmpty()) continue;
        Add(undamaged_, part);
        for (auto& lacks : lacks_) Add(lacks, part);
    }
}

std::vector<Rect> BufferDamage::Show(size_t buffer) {
    lacks_[buffer].clear();
    std::vector<Rect> damage;
    damage.swap(undamaged_);
    return damage;
}
