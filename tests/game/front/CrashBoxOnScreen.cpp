// crash_box_on_screen <report file>: exits 0, with the box's X window id on standard output, when
// the X display shows a viewable top-level window titled "Fatal Error!" whose place on the screen
// holds exactly the box that the report in the file (saved at that path) makes; else 1, with what
// differs on standard error. The screen is read, not the window: a box that something covers
// fails.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/ExeResources.h"
#include "framework/app/CrashBoxPicture.h"
#include "framework/app/CrashReport.h"

namespace {

// The first window below `parent` titled `title`, depth first, or 0.
Window FindTitled(Display* display, Window parent, const char* title) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = count; i-- > 0 && found == 0;) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindTitled(display, children[i], title);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: crash_box_on_screen <report file>");
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream report;
  report << file.rdbuf();
  const CrashBoxPicture picture = DrawCrashBox(FatalErrorText(report.str().c_str(), argv[1]), ExeResources());
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("no display");
  const Window root = DefaultRootWindow(display);
  const Window box = FindTitled(display, root, "Fatal Error!");
  XWindowAttributes attributes;
  if (box == 0 || XGetWindowAttributes(display, box, &attributes) == 0) return Fail("no window titled Fatal Error!");
  if (attributes.map_state != IsViewable) return Fail("the box is not viewable");
  if (attributes.width != picture.width || attributes.height != picture.height) return Fail("the box has another size");
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, box, root, 0, 0, &x, &y, &child);
  XImage* screen = XGetImage(display, root, x, y, picture.width, picture.height, AllPlanes, ZPixmap);
  if (screen == nullptr) return Fail("the box's place cannot be read");
  int differing = 0;
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const uint8_t* drawn = &picture.pixels[(static_cast<size_t>(row) * picture.width + column) * 4];
      const unsigned long shown = XGetPixel(screen, column, row);
      differing += shown != (static_cast<unsigned long>(drawn[2]) << 16 | drawn[1] << 8 | drawn[0]);
    }
  }
  XDestroyImage(screen);
  XCloseDisplay(display);
  if (differing > 0) {
    std::fprintf(stderr, "%d pixels of the screen at the box differ from its picture\n", differing);
    return 1;
  }
  std::printf("%lu\n", box);
  return 0;
}
