#include "framework/app/CrashReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

#include "assets/ExeResources.h"
#include "framework/app/CrashBoxPicture.h"
#include "framework/core/MemoryResources.h"
#include "framework/gfx/BitmapFont.h"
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
