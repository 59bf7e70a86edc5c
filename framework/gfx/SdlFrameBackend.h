#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "framework/gfx/FrameOnlyBackend.h"
#include "framework/gfx/FrameStretch.h"
#include "framework/gfx/SdlWindowCanvas.h"
#include "framework/gfx/WorkerPool.h"

// The drawing device of the software path on an SDL window. It shows the 800x600 frame in a
// picture of the window's size that it keeps between presents. A present scales only the parts of
// the frame said to have changed, grown by the filter's reach, and sends only those; with nothing
// changed it sends nothing, unless the window lost its picture, which is then sent whole.
// When the window's size or the picture's place changes, the picture and the black around it are
// drawn whole. Large scalings are shared with a few threads.
class SdlFrameBackend : public FrameOnlyBackend {
public:
    // Null when the window can show no picture.
    static std::unique_ptr<SdlFrameBackend> Create(SDL_Window* window,
                                                   SdlWindowCanvas::Kind kind = SdlWindowCanvas::Kind::Any);

    bool PresentFrame(const uint8_t* frame, int32_t pitch, const Rect& dest, const std::vector<Rect>& changed,
                      bool exposed) override;
    bool SetVSync(bool on) override { return canvas_->SetVSync(on); }

    // A scaling of at least this many pixels is shared with the threads, in bands of rows.
    static constexpr int64_t kSharedFrom = 1 << 18;
    static constexpr int32_t kBandRows = 64;

private:
    explicit SdlFrameBackend(std::unique_ptr<SdlWindowCanvas> canvas);
    // Writes `areas` of the picture (picture pixels) from the frame.
    void Scale(const uint8_t* frame, int32_t pitch, const std::vector<Rect>& areas, const PictureTarget& target);

    std::unique_ptr<SdlWindowCanvas> canvas_;
    FrameStretch stretch_;
    WorkerPool pool_;
    std::vector<FrameStretch::Rows> rows_;
    Rect view_;  // the picture's place in the window
    bool pictured_ = false;  // the picture was drawn whole since the device was made
    std::vector<Rect> areas_;
    std::vector<Rect> bands_;
};
