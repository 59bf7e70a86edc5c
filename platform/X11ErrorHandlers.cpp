#include "platform/X11ErrorHandlers.h"

#include <X11/Xlib.h>
#include <errno.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/DisplayLoss.h"

namespace {

// None of these has a destructor: an error can come while exit's destructors run.
bool g_installed = false;
XErrorHandler g_previousError = nullptr;
XIOErrorHandler g_previousLost = nullptr;
std::mutex g_seenLock;
bool g_seen[256][256];

int OnError(Display* display, XErrorEvent* error) {
  {
    const std::lock_guard<std::mutex> lock(g_seenLock);
    bool& seen = g_seen[error->error_code][error->request_code];
    if (seen) return 0;
    seen = true;
  }
  char what[160] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  // Core requests are named in Xlib's database; an extension's are known by number only.
  char request[80] = "";
  if (error->request_code < 128)
    XGetErrorDatabaseText(display, "XRequest", std::to_string(error->request_code).c_str(), "", request,
                          sizeof request);
  std::fprintf(stderr, "%s: X error ignored, further ones of its kind unshown: %s, request %d.%d %s, resource 0x%lx\n",
               program_invocation_short_name, what, error->request_code, error->minor_code, request,
               error->resourceid);
  return 0;
}

// Never returns into Xlib, which would call exit().
int OnLost(Display* display) { DisplayLoss::End(DisplayString(display)); }

}  // namespace

void X11ErrorHandlers::Install() {
  {
    const std::lock_guard<std::mutex> lock(g_seenLock);
    for (auto& kinds : g_seen)
      for (bool& seen : kinds) seen = false;
  }
  const XErrorHandler previousError = XSetErrorHandler(OnError);
  const XIOErrorHandler previousLost = XSetIOErrorHandler(OnLost);
  // Again, ours takes the place of SDL's, which is not the one to put back.
  if (g_installed) return;
  g_installed = true;
  g_previousError = previousError;
  g_previousLost = previousLost;
}

void X11ErrorHandlers::Remove() {
  if (!g_installed) return;
  XSetErrorHandler(g_previousError);
  XSetIOErrorHandler(g_previousLost);
  g_installed = false;
  g_previousError = nullptr;
  g_previousLost = nullptr;
}
