#include "framework/gfx/SdlFrameBackend.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "framework/gfx/FrameDamage.h"
#include "framework/gfx/FrameSize.h"

namespace {

// Threads beside the calling one: the scaling of a whole large picture is memory-bound beyond
// a few.
int32_t HelperThreads() {
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 3);
}

// Black, opaque, in the target's format.
void FillBlack(const PictureTarget& target, const Rect& area) {
    if (area.IsEmpty()) return;
    static const uint8_t kBlack[4] = {0, 0, 0, 0xFF};
    uint8_t pixel[4] = {0, 0, 0, 0xFF};
    ConvertFrame(target.mode, target.shifts, kBlack, 4, pixel, 4, 1, 1);
    const int32_t bytes = target.bytesPerPixel;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t* row = target.pixels + static_cast<int64_t>(y) * target.pitch + static_cast<int64_t>(area.left) * bytes;
        for (int32_t x = area.left; x < area.right; ++x, row += bytes) std::memcpy(row, pixel, static_cast<size_t>(bytes));
    }
}

}  // namespace

std::unique_ptr<SdlFrameBackend> SdlFrameBackend::Create(SDL_Window* window, SdlWindowCanvas::Kind kind) {
    std::unique_ptr<SdlWindowCanvas> canvas = SdlWindowCanvas::Create(window, kind);
    if (!canvas) return nullptr;
    return std::unique_ptr<SdlFrameBackend>(new SdlFrameBackend(std::move(canvas)));
}

SdlFrameBackend::SdlFrameBackend(std::unique_ptr<SdlWindowCanvas> canvas)
    : canvas_(std::move(canvas)), pool_(HelperThreads()), rows_(static_cast<size_t>(pool_.Parts())) {}

void SdlFrameBackend::Scale(const uint8_t* frame, int32_t pitch, const std::vector<Rect>& areas,
                            const PictureTarget& target) {
    int64_t pixels = 0;
    for (const Rect& r : areas) pixels += static_cast<int64_t>(r.Width()) * r.Height();
    const bool shared = pixels >= kSharedFrom;
    // Shared, the areas go in bands of rows to whichever thread is free next, so a thread the
    // system keeps waiting holds up one band rather than a fixed share of the picture.
    bands_.clear();
    for (const Rect& r : areas) {
        const int32_t rows = shared ? kBandRows : r.Height();
        for (int32_t top = r.top; top < r.bottom; top += rows) {
            bands_.push_back(Rect{r.left, top, r.right, std::min(top + rows, r.bottom)});
        }
    }
    const int32_t parts = shared ? std::min(pool_.Parts(), static_cast<int32_t>(bands_.size())) : 1;
    std::atomic<size_t> next{0};
    pool_.Run(parts, [&](int32_t part) {
        for (size_t band = next++; band < bands_.size(); band = next++) {
            stretch_.Scale(frame, pitch, bands_[band], target, rows_[static_cast<size_t>(part)]);
        }
    });
}

bool SdlFrameBackend::PresentFrame(const uint8_t* frame, int32_t pitch, const Rect& dest,
                                   const std::vector<Rect>& changed, bool exposed) {
    if (!frame || pitch < kFrameWidth * 4) return false;
    SdlWindowCanvas::Pixels window;
    if (!canvas_->GetPixels(window)) return false;
    PictureTarget target;
    target.pixels = window.data;
    target.pitch = window.pitch;
    target.mode = ChooseConversionMode(window.format);
    target.shifts = ComputeChannelShifts(window.format);
    target.bytesPerPixel = window.format.bitsPerPixel / 8;
    if (target.bytesPerPixel < 2 || target.bytesPerPixel > 4) return false;
    const Rect whole{0, 0, window.width, window.height};

    if (window.fresh || dest != view_ || !pictured_) {
        view_ = dest;
        if (stretch_.Width() != dest.Width() || stretch_.Height() != dest.Height()) {
            stretch_.SetSize(dest.Width(), dest.Height());
        }
        // The black around the picture: above, below, left and right of it.
        const Rect view = Rect::Intersect(dest, whole);
        const int32_t top = view.IsEmpty() ? whole.bottom : view.top;
        const int32_t bottom = view.IsEmpty() ? whole.bottom : view.bottom;
        FillBlack(target, Rect{0, 0, whole.right, top});
        FillBlack(target, Rect{0, bottom, whole.right, whole.bottom});
        FillBlack(target, Rect{0, top, view.left, bottom});
        FillBlack(target, Rect{view.right, top, whole.right, bottom});
        if (!view.IsEmpty()) {
            target.x = dest.left;
            target.y = dest.top;
            areas_.assign(1, view.Offset(-dest.left, -dest.top));
            Scale(frame, pitch, areas_, target);
        }
        pictured_ = true;
        return canvas_->ShowAll();
    }
    const Rect visible = Rect::Intersect(view_, whole).Offset(-view_.left, -view_.top);
    areas_.clear();
    for (const Rect& r : changed) AddDamage(areas_, Rect::Intersect(stretch_.Reach(r), visible));
    target.x = view_.left;
    target.y = view_.top;
    if (!areas_.empty()) Scale(frame, pitch, areas_, target);
    if (exposed) return canvas_->ShowAll();
    for (Rect& area : areas_) area = area.Offset(view_.left, view_.top);
    return canvas_->Show(areas_);
}
