#pragma once
// The display device as the game uses it, drawing each frame only where it changed, with a twin
// that is handed every frame too and draws it whole: after each frame the two must hold the same
// picture, pixel for pixel. Both draw the images of the first one's caches. The twin presents
// only when the test asks it to.
#include <cstdint>
#include <string>

#include "framework/gfx/DisplaySettings.h"
#include "framework/gfx/SdlDisplayDevice.h"

// Settings the devices refer to, made before them.
struct TwinSettings {
    DisplaySettings settings;
    DisplaySettings twinSettings;
};

class TwinDisplay : private TwinSettings, public SdlDisplayDevice {
public:
    // `factory` makes the backends of the device that draws by regions, `twinFactory` those of
    // the twin; `accelerated` picks the path of both.
    TwinDisplay(BackendFactory factory, BackendFactory twinFactory, bool accelerated, Environment environment = {});

    SdlDisplayDevice& Twin() { return twin_; }
    // The twin's frames are shown only when asked: shown, each is sent whole.
    int32_t PresentTwin() { return twin_.Present(); }
    // Where the two frames differ first ("" when nowhere): position and both pixels.
    std::string Difference();

    int32_t SetMode(bool fullScreen, bool keepDesktopDepth) override;
    bool BeginFrame() override;
    void EndFrame() override;
    void DrawImage(int32_t x, int32_t y, Image* image, const Rect* source, int32_t scaleX, int32_t scaleY,
                   int32_t alpha, Rect& covered) override;
    void DrawImageKeyed(int32_t x, int32_t y, Image* image, uint32_t colourKey, const Rect* source,
                        int32_t scaleX, int32_t scaleY, int32_t alpha, Rect& covered) override;
    void FillFrameRect(const Rect* rect, uint32_t colour) override;
    void BlendFrameRect(const Rect* rect, int32_t alpha, uint32_t colour) override;
    void SaveUnderCursor(Rect& rect) override;
    void RestoreUnderCursor() override;

private:
    SdlDisplayDevice twin_;
};
