#include "tests/framework/gfx/TwinDisplay.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Pixel (x, y) of the device's frame, or of its back buffer on the accelerated path.
uint32_t PixelOf(SdlDisplayDevice& device, int32_t x, int32_t y) {
    uint32_t pixel = 0;
    if (device.IsDirect3DInUse()) {
        device.ReadBackBuffer(Rect{x, y, x + 1, y + 1}, reinterpret_cast<uint8_t*>(&pixel), 4);
    } else {
        std::memcpy(&pixel, device.Frame() + static_cast<int64_t>(y) * device.FramePitch() + x * 4, 4);
    }
    return pixel;
}

// The first row on which the two frames differ, or -1.
int32_t FirstDifferentRow(SdlDisplayDevice& a, SdlDisplayDevice& b) {
    if (a.IsDirect3DInUse()) {
        std::vector<uint8_t> rowsA(800 * 600 * 4), rowsB(800 * 600 * 4);
        if (!a.ReadBackBuffer(Rect{0, 0, 800, 600}, rowsA.data(), 800 * 4) ||
            !b.ReadBackBuffer(Rect{0, 0, 800, 600}, rowsB.data(), 800 * 4)) {
            return 0;
        }
        for (int32_t y = 0; y < 600; ++y) {
            if (std::memcmp(rowsA.data() + y * 800 * 4, rowsB.data() + y * 800 * 4, 800 * 4) != 0) return y;
        }
        return -1;
    }
    for (int32_t y = 0; y < 600; ++y) {
        if (std::memcmp(a.Frame() + static_cast<int64_t>(y) * a.FramePitch(),
                        b.Frame() + static_cast<int64_t>(y) * b.FramePitch(), 800 * 4) != 0) {
            return y;
        }
    }
    return -1;
}

}  // namespace

TwinDisplay::TwinDisplay(BackendFactory factory, BackendFactory twinFactory, bool accelerated,
                         Environment environment)
    : SdlDisplayDevice(std::move(factory), settings, environment, nullptr, nullptr),
      twin_(std::move(twinFactory), twinSettings, environment, nullptr, nullptr) {
    settings.hardwareAcceleration = accelerated;
    twinSettings.hardwareAcceleration = accelerated;
    twin_.SetDrawByRegions(false);
}

std::string TwinDisplay::Difference() {
    const bool frames = IsDirect3DInUse() ? HasDevice() && twin_.HasDevice() : Frame() && twin_.Frame();
    if (!frames || IsDirect3DInUse() != twin_.IsDirect3DInUse()) return "no frame";
    const int32_t y = FirstDifferentRow(*this, twin_);
    if (y < 0) return "";
    for (int32_t x = 0; x < 800; ++x) {
        const uint32_t mine = PixelOf(*this, x, y);
        const uint32_t whole = PixelOf(twin_, x, y);
        if (mine == whole) continue;
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: %08X, drawn whole %08X", x, y, mine, whole);
        return text;
    }
    return "";
}

int32_t TwinDisplay::SetMode(bool fullScreen, bool keepDesktopDepth) {
    twin_.SetMode(fullScreen, keepDesktopDepth);
    return SdlDisplayDevice::SetMode(fullScreen, keepDesktopDepth);
}

// This one first: a device it makes anew makes the twin anew too.
bool TwinDisplay::BeginFrame() {
    const bool mine = SdlDisplayDevice::BeginFrame();
    return twin_.BeginFrame() && mine;
}

void TwinDisplay::EndFrame() {
    SdlDisplayDevice::EndFrame();
    twin_.EndFrame();
}


void TwinDisplay::DrawImage(int32_t x, int32_t y, Image* image, const Rect* source, int32_t scaleX,
                            int32_t scaleY, int32_t alpha, Rect& covered) {
    twin_.DrawImage(x, y, image, source, scaleX, scaleY, alpha, covered);
    SdlDisplayDevice::DrawImage(x, y, image, source, scaleX, scaleY, alpha, covered);
}

void TwinDisplay::DrawImageKeyed(int32_t x, int32_t y, Image* image, uint32_t colourKey, const Rect* source,
                                 int32_t scaleX, int32_t scaleY, int32_t alpha, Rect& covered) {
    twin_.DrawImageKeyed(x, y, image, colourKey, source, scaleX, scaleY, alpha, covered);
    SdlDisplayDevice::DrawImageKeyed(x, y, image, colourKey, source, scaleX, scaleY, alpha, covered);
}

void TwinDisplay::FillFrameRect(const Rect* rect, uint32_t colour) {
    twin_.FillFrameRect(rect, colour);
    SdlDisplayDevice::FillFrameRect(rect, colour);
}

void TwinDisplay::BlendFrameRect(const Rect* rect, int32_t alpha, uint32_t colour) {
    twin_.BlendFrameRect(rect, alpha, colour);
    SdlDisplayDevice::BlendFrameRect(rect, alpha, colour);
}

void TwinDisplay::SaveUnderCursor(Rect& rect) {
    Rect twinRect = rect;
    twin_.SaveUnderCursor(twinRect);
    SdlDisplayDevice::SaveUnderCursor(rect);
}

void TwinDisplay::RestoreUnderCursor() {
    twin_.RestoreUnderCursor();
    SdlDisplayDevice::RestoreUnderCursor();
}
