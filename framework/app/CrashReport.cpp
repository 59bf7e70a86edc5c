#include "framework/app/CrashReport.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "framework/app/CrashBoxPicture.h"
#include "platform/CodePage.h"
#include "platform/CrashBoxRequest.h"
#include "platform/CrashHandler.h"
#include "platform/SdlPictureBox.h"
#include "platform/TestRunner.h"
#include "platform/X11WithdrawWindow.h"

namespace {

constexpr const char* kApology =
    "We are sorry: an unexpected error has occurred and the game must close.\n"
    "Please run the game again. Should the problem persist,\n"
    "updating your graphics drivers may help.";
constexpr const char* kSupport =
    "If problems continue, please send the file Error.txt below to our support\n"
    "together with a short description of what you were doing.";
constexpr const char* kSupportWithoutFile =
    "If problems continue, please send the report below to our support\n"
    "together with a short description of what you were doing.";
constexpr const char* kNotSaved =
    "The report could not be saved in a file: it went to the standard error\n"
    "stream, and as much of it as fits is shown here.";
constexpr const char* kRestInFile = "(The whole report is in the file named above.)";
constexpr const char* kRestOnStream = "(The rest of the report went to the standard error stream only.)";
// The box does not wrap, so no line may be wider than a small screen.
constexpr size_t kLineLimit = 76;
// The report's opening lines: its date, the fault and where it happened.
constexpr int kReportHeadLines = 8;
// Nor does it scroll: the lines an 800x600 screen shows of a box, with its button and caption.
constexpr size_t kBoxLines = 32;

// Appends `line` cut into pieces of at most kLineLimit characters.
void AppendWrapped(std::string& text, std::string_view line) {
  do {
    text.append(line.substr(0, kLineLimit));
    text += '\n';
    line.remove_prefix(std::min(line.size(), kLineLimit));
  } while (!line.empty());
}

// The next line of `rest` without its line end, which is taken off `rest` as well.
std::string_view TakeLine(std::string_view& rest) {
  const size_t end = rest.find_first_of("\r\n");
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  if (rest.substr(0, 2) == "\r\n") rest.remove_prefix(2);
  else if (!rest.empty()) rest.remove_prefix(1);
  return line;
}

size_t LineCount(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

std::string FatalErrorText(const char* report, const char* savedPath) {
  // Paths and symbols come as the system's UTF-8; the box's text is in the framework's code page.
  std::string path;
  std::string body;
  Utf8ToCp1252(savedPath == nullptr ? "" : savedPath, &path);
  Utf8ToCp1252(report == nullptr ? "" : report, &body);
  const bool saved = !path.empty();
  std::string text = kApology;
  text += "\n\n";
  text += saved ? kSupport : kSupportWithoutFile;
  text += '\n';
  if (saved) {
    AppendWrapped(text, path);
  } else {
    text += kNotSaved;
    text += '\n';
  }
  std::string_view rest = body;
  if (rest.empty()) return text;
  text += '\n';
  if (saved) {
    for (int line = 0; line < kReportHeadLines && !rest.empty(); ++line) {
      text.append(TakeLine(rest).substr(0, kLineLimit));
      text += '\n';
    }
    if (!rest.empty()) text += kRestInFile;
    return text;
  }
  // Only the stream has the rest: every line is shown whole while the box has room, one line
  // kept for the note that follows.
  while (!rest.empty()) {
    std::string_view next = rest;
    const std::string_view line = TakeLine(next);
    const size_t pieces = std::max<size_t>(1, (line.size() + kLineLimit - 1) / kLineLimit);
    if (LineCount(text) + pieces + 1 > kBoxLines) break;
    AppendWrapped(text, line);
    rest = next;
  }
  if (!rest.empty()) text += kRestOnStream;
  return text;
}

void InstallCrashReport(bool boxFromThisProgram) {
  CrashHandler::Install();
  if (boxFromThisProgram) CrashHandler::SetBoxCommandToThisProgram();
}

int ShowCrashBox(const ResourceModule& exe, int argc, char** argv) {
  CrashBoxRequest request;
  if (!ReadCrashBoxRequest(argc, argv, request)) return 1;
  const std::string text = FatalErrorText(request.report.c_str(), request.savedPath.c_str());
  // A game window in full screen would hide the box. Where none could be taken away (a Wayland
  // window, which no other program may touch, or none yet) the box covers the screen itself.
  const bool withdrawn = X11WithdrawWindow(request.window);
  if (!UnderTestRunner()) {
    const CrashBoxPicture picture = DrawCrashBox(text, exe);
    const Rect& ok = picture.okButton;
    if (picture.width > 0 && ShowPictureBox(picture.pixels.data(), picture.width, picture.height, "Fatal Error!",
                                            PictureBoxButton{ok.left, ok.top, ok.right, ok.bottom}, !withdrawn))
      return 0;
  }
  // No way to show it: the text goes where the report went too.
  std::fprintf(stderr, "Fatal Error!: %s\n", Cp1252ToUtf8(text).c_str());
  return 0;
}
