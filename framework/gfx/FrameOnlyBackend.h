#pragma once

#include "framework/gfx/RenderBackend.h"

// A drawing device that draws no quads, so the display device takes the software path on it:
// it only shows the 800x600 frame, however its kind does that.
class FrameOnlyBackend : public RenderBackend {
public:
    // It has no video memory of its own to tell of; plenty is taken.
    bool FreeVideoMemory(uint64_t& bytes, bool& known) override {
        bytes = 0;
        known = false;
        return true;
    }
    Caps GetCaps() override { return Caps{}; }
    Texture* CreateTexture(int32_t, int32_t, TextureFormat, bool) override { return nullptr; }
    void DestroyTexture(Texture*) override {}
    bool UpdateTexture(Texture*, const uint8_t*, int32_t) override { return false; }
    bool SetTarget(Texture*) override { return false; }
    bool BeginScene() override { return true; }
    bool EndScene() override { return true; }
    bool Clear(const Rect*, uint32_t) override { return false; }
    bool SetClip(const Rect*) override { return true; }
    bool SetBlending(bool) override { return true; }
    bool DrawQuad(Texture*, const Vertex (&)[4]) override { return false; }
    bool ReadPixels(const Rect&, uint8_t*, int32_t) override { return false; }
    bool PresentTarget(Texture*, const Rect&) override { return false; }
    bool SetVSync(bool) override { return true; }
    bool IsLost() override { return false; }
};
