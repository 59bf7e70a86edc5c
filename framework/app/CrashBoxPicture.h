#pragma once
// The "Fatal Error!" box as a crashed game's box process draws it itself (no outside program and
// no asset pack, which the crash may have gone with): its text in the executable's fixed-width
// font, dark on a light ground, above its one button, "OK", drawn as the default button.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/gfx/Rect.h"

class ResourceModule;

struct CrashBoxPicture {
  int32_t width = 0;  // 0 when the executable has no font for it
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // top-down rows without padding: blue, green, red, 255
  Rect okButton;
};

// `text` is lines of Windows-1252 (FatalErrorText), each drawn whole: the picture is as wide as
// the widest line.
CrashBoxPicture DrawCrashBox(std::string_view text, const ResourceModule& exe);
