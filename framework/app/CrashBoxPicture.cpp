#include "framework/app/CrashBoxPicture.h"

#include <algorithm>
#include <string>

#include "framework/gfx/BitmapFont.h"
#include "framework/gfx/GlyphCanvas.h"
#include "framework/gfx/Image.h"
#include "framework/gfx/TopDownPixels.h"

namespace {

constexpr int32_t kFontGlyphs = 90;
constexpr int32_t kFontMetrics = 89;
constexpr int32_t kMargin = 16;
constexpr int32_t kButtonWidth = 88;
constexpr int32_t kButtonHeight = 26;
// Colours as blue, green, red.
constexpr uint8_t kGround[3] = {0xF0, 0xF0, 0xF0};
constexpr uint8_t kButtonFace[3] = {0xE1, 0xE1, 0xE1};
constexpr uint8_t kButtonEdge[3] = {0x70, 0x70, 0x70};
// The default button's frame, which says that Return answers it.
constexpr uint8_t kDefaultFrame[3] = {0xD7, 0x78, 0x00};

// Draws glyphs of the font's sheet onto the picture with their coverage as alpha.
class PictureCanvas : public GlyphCanvas {
 public:
  PictureCanvas(CrashBoxPicture& picture, const std::vector<uint8_t>& sheet, int32_t sheetWidth)
      : picture_(picture), sheet_(sheet), sheetWidth_(sheetWidth) {}

  void DrawGlyph(int32_t x, int32_t y, int32_t, const Rect& source, int32_t, int32_t, int32_t) override {
    const int32_t sheetHeight = static_cast<int32_t>(sheet_.size() / 4) / std::max(sheetWidth_, 1);
    for (int32_t row = 0; row < source.Height(); ++row) {
      const int32_t sy = source.top + row;
      const int32_t ty = y + row;
      if (sy < 0 || sy >= sheetHeight || ty < 0 || ty >= picture_.height) continue;
      for (int32_t column = 0; column < source.Width(); ++column) {
        const int32_t sx = source.left + column;
        const int32_t tx = x + column;
        if (sx < 0 || sx >= sheetWidth_ || tx < 0 || tx >= picture_.width) continue;
        const uint8_t* from = &sheet_[(static_cast<size_t>(sy) * sheetWidth_ + sx) * 4];
        uint8_t* to = &picture_.pixels[(static_cast<size_t>(ty) * picture_.width + tx) * 4];
        const int alpha = from[3];
        for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((from[c] * alpha + to[c] * (255 - alpha) + 127) / 255);
      }
    }
  }
  void DrawGlyphKeyed(int32_t x, int32_t y, int32_t id, uint32_t, const Rect& source, int32_t scaleX, int32_t scaleY,
                      int32_t alpha) override {
    DrawGlyph(x, y, id, source, scaleX, scaleY, alpha);
  }

 private:
  CrashBoxPicture& picture_;
  const std::vector<uint8_t>& sheet_;
  int32_t sheetWidth_;
};

void Fill(CrashBoxPicture& picture, const Rect& area, const uint8_t colour[3]) {
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      std::copy(colour, colour + 3, pixel);
      pixel[3] = 0xFF;
    }
  }
}

// A frame `thickness` pixels wide along the inside of `area`.
void Frame(CrashBoxPicture& picture, const Rect& area, int32_t thickness, const uint8_t colour[3]) {
  Fill(picture, Rect{area.left, area.top, area.right, area.top + thickness}, colour);
  Fill(picture, Rect{area.left, area.bottom - thickness, area.right, area.bottom}, colour);
  Fill(picture, Rect{area.left, area.top, area.left + thickness, area.bottom}, colour);
  Fill(picture, Rect{area.right - thickness, area.top, area.right, area.bottom}, colour);
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

CrashBoxPicture DrawCrashBox(std::string_view text, const ResourceModule& exe) {
  CrashBoxPicture picture;
  BitmapFont font;
  Image glyphs;
  if (!font.Load(kFontGlyphs, kFontMetrics, &exe) || !glyphs.LoadFromResource(kFontGlyphs, &exe)) return picture;
  const std::vector<uint8_t> sheet = TopDownPixels(glyphs);
  const FontMetrics& metrics = font.Metrics();
  const std::vector<std::string> lines = Lines(text);
  int32_t textWidth = kButtonWidth;
  for (const std::string& line : lines) textWidth = std::max(textWidth, font.TextWidth(line.c_str()));
  const int32_t textHeight = static_cast<int32_t>(lines.size()) * metrics.rowHeight;
  picture.width = textWidth + 2 * kMargin;
  picture.height = textHeight + 3 * kMargin + kButtonHeight;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  Fill(picture, Rect{0, 0, picture.width, picture.height}, kGround);

  PictureCanvas canvas(picture, sheet, glyphs.width);
  int32_t baseline = kMargin + metrics.baselineOffset;
  for (const std::string& line : lines) {
    font.DrawText(&canvas, kMargin, baseline, line.c_str(), -1, 100, 100, 255);
    baseline += metrics.rowHeight;
  }

  const int32_t left = (picture.width - kButtonWidth) / 2;
  const int32_t top = kMargin * 2 + textHeight;
  picture.okButton = Rect{left, top, left + kButtonWidth, top + kButtonHeight};
  Fill(picture, picture.okButton, kButtonFace);
  Frame(picture, picture.okButton, 2, kDefaultFrame);
  Frame(picture, Rect{left + 2, top + 2, left + kButtonWidth - 2, top + kButtonHeight - 2}, 1, kButtonEdge);
  font.DrawCentered(&canvas, left, top + (kButtonHeight - metrics.rowHeight) / 2 + metrics.baselineOffset, "OK",
                    kButtonWidth, 100, 100, 255);
  return picture;
}
