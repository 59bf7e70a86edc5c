#include "framework/app/CrashReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <sstream>
#include <string>

#include "assets/ExeResources.h"
#include "framework/app/CrashBoxPicture.h"
#include "framework/core/MemoryResources.h"
#include "framework/gfx/BitmapFont.h"
#include "framework/gfx/Image.h"
#include "framework/gfx/TopDownPixels.h"
#include "platform/CodePage.h"
#include "platform/CrashHandler.h"

namespace {

constexpr const char* kSavedPath = "/home/player/.local/share/Fennlow/Quillomar/Error.txt";

TEST(CrashReportTest, ApologyAdvisesDriversAndNamesNoWebSite) {
  const std::string text = FatalErrorText("REPORT BODY", kSavedPath);
  EXPECT_NE(text.find("graphics drivers"), std::string::npos);
  EXPECT_NE(text.find("Error.txt"), std::string::npos);
  EXPECT_NE(text.find("\nREPORT BODY\n"), std::string::npos);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* web : {"http", "www.", ".com", ".net", ".org", "microsoft", "directx"})
    EXPECT_EQ(lower.find(web), std::string::npos) << web;
  EXPECT_EQ(FatalErrorText(nullptr, kSavedPath).find("(null)"), std::string::npos);
  // The system's UTF-8 comes out in the code page the box draws; what it lacks, as '?'.
  const std::string foreign = FatalErrorText("Jörg \xE2\x86\x92 \xFF", "/home/j\xC3\xB6rg/Error.txt");
  EXPECT_NE(foreign.find("/home/j\xF6rg/Error.txt\n"), std::string::npos);
  EXPECT_NE(foreign.find("\nJ\xF6rg ? ?\n"), std::string::npos);
}

// The box neither wraps nor scrolls: an 800x600 screen shows 32 lines of a box beside its button,
// each of about 100 characters. Of a report no file took, the box shows more than the head, its
// lines whole.
TEST(CrashReportTest, BoxShowsAsMuchOfAFullReportAsFitsTheScreen) {
  std::string report;
  for (int line = 0; report.size() + 200 < CrashHandler::kReportCapacity; ++line)
    report += "Line " + std::to_string(line) + " " + std::string(line % 3 == 0 ? 150 : 20, 'x') + "\r\n";
  const std::string texts[] = {FatalErrorText(report.c_str(), kSavedPath), FatalErrorText(report.c_str(), nullptr)};
  EXPECT_NE(texts[0].find("Line 0 xxx"), std::string::npos);
  EXPECT_EQ(texts[0].find("Line 60 "), std::string::npos);
  std::string unsaved = texts[1];
  EXPECT_EQ(FatalErrorText(report.c_str(), ""), unsaved);
  EXPECT_EQ(unsaved.find("Error.txt"), std::string::npos);
  EXPECT_NE(unsaved.find("standard error stream"), std::string::npos);
  size_t reportLines[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    std::istringstream lines(texts[i]);
    size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_LE(line.size(), 100u) << line;
      reportLines[i] += line.rfind("Line ", 0) == 0;
    }
    EXPECT_LE(count, 32u);
  }
  EXPECT_GT(reportLines[1], reportLines[0]);
  unsaved.erase(std::remove(unsaved.begin(), unsaved.end(), '\n'), unsaved.end());
  EXPECT_NE(unsaved.find("Line 0 " + std::string(150, 'x') + "Line 1 "), std::string::npos);
}

// The fullest box fits the smallest screen the game runs on, with its caption, and shows every
// character of it (a changed one changes the picture: the first, the last of the widest line and
// the last), nothing cut at its edges and its text above its button, in a font with every
// character of the code page.
TEST(CrashReportTest, TheFullestBoxFitsTheScreenAndShowsEveryCharacter) {
  BitmapFont font;
  ASSERT_TRUE(font.Load(90, 89, &ExeResources()));
  std::string all;
  for (int code = 0x21; code < 0x100; ++code) {
    if (code == 0x7F || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D) continue;
    EXPECT_TRUE(font.HasGlyph(code)) << code;
    all += static_cast<char>(code);
  }
  std::string report;
  for (int line = 0; line < 40; ++line) report += Cp1252ToUtf8(all.substr(line % 3)) + "\r\n";
  const std::string text = FatalErrorText(report.c_str(), nullptr);
  const CrashBoxPicture picture = DrawCrashBox(text, ExeResources());
  EXPECT_LE(picture.width, 800);
  EXPECT_LE(picture.height + 30, 600);
  ASSERT_EQ(picture.pixels.size(), size_t(picture.width) * picture.height * 4);
  const Rect& ok = picture.okButton;
  ASSERT_TRUE(ok.left >= 0 && ok.right <= picture.width && ok.bottom <= picture.height && !ok.IsEmpty());
  // Nothing is cut at an edge: a border of ground all round, and below the text only the button.
  constexpr int32_t kBorder = 4;
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const bool edge = x < kBorder || y < kBorder || x >= picture.width - kBorder || y >= picture.height - kBorder;
      if ((edge || y >= ok.top) && !ok.Contains(x, y)) {
        ASSERT_EQ(picture.pixels[(size_t(y) * picture.width + x) * 4], picture.pixels[0]) << x << "," << y;
      }
    }
  }
  size_t widestEnd = 0, widest = 0, start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end - start > widest) widest = end - start, widestEnd = end - 1;
  }
  for (const size_t at : {size_t{0}, widestEnd, text.size() - 1}) {
    std::string changed = text;
    changed[at] = changed[at] == '#' ? '%' : '#';
    EXPECT_TRUE(DrawCrashBox(changed, ExeResources()).pixels != picture.pixels) << at;
  }
}

// A letter of the crash box's font as its bitmap has it: the glyph's cell in the font's image, and
// the part of the cell its ink covers.
struct FontGlyph {
  std::vector<uint8_t> sheet;  // the font's image: blue, green, red, alpha
  int32_t sheetWidth = 0;
  Rect cell;
  Rect ink;

  const uint8_t* At(int32_t x, int32_t y) const {
    return &sheet[(size_t(cell.top + y) * sheetWidth + cell.left + x) * 4];
  }
};

FontGlyph LoadGlyph(char c) {
  BitmapFont font;
  Image image;
  FontGlyph glyph;
  GlyphHit hit;
  if (!font.Load(90, 89, &ExeResources()) || !image.LoadFromResource(90, &ExeResources()) ||
      !font.Metrics().glyphs->Lookup(static_cast<unsigned char>(c), 0, hit))
    return glyph;
  glyph.sheet = TopDownPixels(image);
  glyph.sheetWidth = image.width;
  const int32_t top = hit.run * font.Metrics().rowHeight;
  glyph.cell = Rect{hit.xOffset, top, hit.xOffset + hit.width, top + font.Metrics().rowHeight};
  for (int32_t y = 0; y < glyph.cell.Height(); ++y) {
    for (int32_t x = 0; x < glyph.cell.Width(); ++x) {
      if (glyph.At(x, y)[3] != 0) glyph.ink = Rect::Union(glyph.ink, Rect{x, y, x + 1, y + 1});
    }
  }
  return glyph;
}

const uint8_t* PixelAt(const CrashBoxPicture& picture, int32_t x, int32_t y) {
  return &picture.pixels[(size_t(y) * picture.width + x) * 4];
}

bool IsGround(const CrashBoxPicture& picture, int32_t x, int32_t y) {
  return std::equal(PixelAt(picture, x, y), PixelAt(picture, x, y) + 3, picture.pixels.data());
}

// What is drawn on the ground in rows [top, bottom) of the box.
Rect DrawnIn(const CrashBoxPicture& picture, int32_t top, int32_t bottom) {
  Rect drawn;
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      if (!IsGround(picture, x, y)) drawn = Rect::Union(drawn, Rect{x, y, x + 1, y + 1});
    }
  }
  return drawn;
}

// Each letter has its shape in the font's bitmap: ground where the bitmap is clear, the bitmap's
// colour where it covers the pixel, and between the two at its edges; a hole or a descender too.
TEST(CrashReportTest, TheBoxDrawsEachLetterInTheShapeOfItsBitmap) {
  for (const char c : {'@', 'g', 'W', '%'}) {
    const FontGlyph glyph = LoadGlyph(c);
    ASSERT_FALSE(glyph.ink.IsEmpty()) << c;
    const CrashBoxPicture picture = DrawCrashBox(std::string(1, c), ExeResources());
    ASSERT_GT(picture.width, 0);
    const Rect drawn = DrawnIn(picture, 0, picture.okButton.top);
    ASSERT_EQ(drawn.Width(), glyph.ink.Width()) << c;
    ASSERT_EQ(drawn.Height(), glyph.ink.Height()) << c;
    int covered = 0;
    for (int32_t y = 0; y < drawn.Height(); ++y) {
      for (int32_t x = 0; x < drawn.Width(); ++x) {
        const uint8_t* bitmap = glyph.At(glyph.ink.left + x, glyph.ink.top + y);
        const uint8_t* pixel = PixelAt(picture, drawn.left + x, drawn.top + y);
        for (int channel = 0; channel < 3; ++channel) {
          const int ground = picture.pixels[channel];
          const int expected = bitmap[3] == 0 ? ground : bitmap[channel];
          if (bitmap[3] == 0 || bitmap[3] == 255) {
            ASSERT_EQ(pixel[channel], expected) << c << " at " << x << "," << y;
          } else {
            ASSERT_GE(pixel[channel], std::min(ground, int(bitmap[channel]))) << c << " at " << x << "," << y;
            ASSERT_LE(pixel[channel], std::max(ground, int(bitmap[channel]))) << c << " at " << x << "," << y;
          }
        }
        covered += bitmap[3] != 0;
      }
    }
    EXPECT_GT(covered, glyph.ink.Width()) << c;
  }
}

// The text keeps the same margin from the box's top as the button keeps below it and above the
// box's bottom edge; the button is centred, and it is drawn where a click answers it.
TEST(CrashReportTest, TheBoxKeepsOneMarginAboveItsTextAroundItsButton) {
  BitmapFont font;
  ASSERT_TRUE(font.Load(90, 89, &ExeResources()));
  // Each line starts with the letter whose ink places the text.
  const CrashBoxPicture picture = DrawCrashBox("@\n@ The last of two lines", ExeResources());
  const Rect& ok = picture.okButton;
  ASSERT_FALSE(ok.IsEmpty());
  const Rect ink = DrawnIn(picture, 0, ok.top), glyph = LoadGlyph('@').ink;
  const int32_t margin = ink.top - glyph.top;
  EXPECT_EQ(ink.left - glyph.left, margin);
  EXPECT_EQ(ok.top - 2 * font.Metrics().rowHeight, 2 * margin);
  EXPECT_EQ(picture.height - ok.bottom, margin);
  EXPECT_LE(std::abs(ok.left - (picture.width - ok.right)), 1);
  // Below the text nothing is drawn but the button, and all of the button's place is drawn on.
  EXPECT_TRUE(DrawnIn(picture, ok.top - margin, picture.height) == ok);
}

// The box's process, started by a crashed one that is its parent, shows the report it was
// handed; one whose report no file took names no file. A command line not from a crash shows none.
enum class Box { Saved, Unsaved, Orphan };

// Runs as a box's process handed a short report, and ends with its exit code.
[[noreturn]] void RunBoxProcess(Box box) {
  setenv("QUILLOMAR_TEST", "1", 1);
  int report[2];
  if (pipe(report) != 0 || write(report[1], "REPORT BODY\r\n", 13) != 13) _exit(90);
  close(report[1]);
  dup2(report[0], STDIN_FILENO);
  // The crashed process is the box's parent; here the test's runner, or this process.
  std::string crashed = std::to_string(box == Box::Orphan ? getpid() : getppid());
  char program[] = "quillomar";
  char word[] = "--crash-box";
  char window[] = "0";
  std::string path = box == Box::Saved ? kSavedPath : "";
  char* argv[] = {program, word, crashed.data(), window, path.data(), nullptr};
  _exit(ShowCrashBox(MemoryResources(), 5, argv));
}

TEST(CrashReportTest, TheBoxProcessShowsTheReportItWasHanded) {
  EXPECT_EXIT(RunBoxProcess(Box::Saved), ::testing::ExitedWithCode(0), "Error.txt below(.|\n)*REPORT BODY");
  EXPECT_EXIT(RunBoxProcess(Box::Unsaved), ::testing::ExitedWithCode(0), "could not be saved(.|\n)*REPORT BODY");
  EXPECT_EXIT(RunBoxProcess(Box::Orphan), ::testing::ExitedWithCode(1), "");
  char program[] = "quillomar";
  char word[] = "--crash-box";
  char* argv[] = {program, word, nullptr};
  EXPECT_NE(ShowCrashBox(MemoryResources(), 2, argv), 0);
}

}  // namespace
