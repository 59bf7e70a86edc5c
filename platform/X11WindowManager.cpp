#include "platform/X11WindowManager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/X11NativeWindow.h"

// A window manager of the desktop standard names its check window on the root window. Only the
// root's record is read: asking the named window itself would end the program by X's error
// handler were it gone, and a manager that went away leaves the wait to its bound.
bool X11WithoutWindowManager(SDL_Window* window) {
  X11NativeWindow native;
  if (!X11NativeWindowOf(window, native)) return false;
  Display* display = native.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, native.window, &attributes) == 0) return false;
  const int status = XGetWindowProperty(display, attributes.root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &after, &data);
  const bool named = status == Success && type == XA_WINDOW && count == 1;
  if (data != nullptr) XFree(data);
  return !named;
}

namespace {

// Reads the window's atom list `property` into `atoms`, the whole of it: false when the window has
// none. Each read takes the list from its start in one reply, so a list the window manager
// rewrites meanwhile is never pieced together from two of its versions; a read that leaves some
// of it out is made again with room for the rest.
bool ReadAtomList(const X11NativeWindow& native, const char* property, std::vector<Atom>& atoms) {
  const Atom list = XInternAtom(native.display, property, True);
  if (list == None) return false;
  // Enough for every list a window manager was seen to write, so one read is the rule.
  long length = 64;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool present = XGetWindowProperty(native.display, native.window, list, 0, length, False, XA_ATOM, &type,
                                            &format, &count, &after, &data) == Success &&
                         type == XA_ATOM && format == 32;
    if (present && after == 0 && data != nullptr) {
      // Xlib hands 32-bit items over as longs.
      const auto* items = reinterpret_cast<const Atom*>(data);
      atoms.assign(items, items + count);
    }
    if (data != nullptr) XFree(data);
    if (!present || after == 0) return present;
    // The length is counted in 32-bit items, the rest in bytes.
    length = static_cast<long>(count + (after + 3) / 4);
  }
}

// True when the window's atom list `property` holds the atom named `name`.
bool ListsAtom(SDL_Window* window, const char* property, const char* name) {
  X11NativeWindow native;
  if (!X11NativeWindowOf(window, native)) return false;
  const Atom wanted = XInternAtom(native.display, name, True);
  std::vector<Atom> atoms;
  return wanted != None && ReadAtomList(native, property, atoms) &&
         std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

}  // namespace

bool X11WindowManagerState(SDL_Window* window, const char* state) {
  return ListsAtom(window, "_NET_WM_STATE", state);
}

bool X11AskWindowManagerState(SDL_Window* window, const char* state, bool add, const char* other) {
  X11NativeWindow native;
  if (!X11NativeWindowOf(window, native)) return false;
  Display* display = native.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, native.window, &attributes) == 0) return false;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = native.window;
  request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = add ? 1 : 0;
  request.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state, False));
  if (other != nullptr) request.xclient.data.l[2] = static_cast<long>(XInternAtom(display, other, False));
  // From an application.
  request.xclient.data.l[3] = 1;
  XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  return true;
}

bool X11WindowManagerOffers(SDL_Window* window, const char* action) {
  return ListsAtom(window, "_NET_WM_ALLOWED_ACTIONS", action);
}

bool X11WindowManagerTellsActions(SDL_Window* window) {
  X11NativeWindow native;
  std::vector<Atom> actions;
  return X11NativeWindowOf(window, native) && ReadAtomList(native, "_NET_WM_ALLOWED_ACTIONS", actions);
}

bool X11WindowManagerStateChanged(const SDL_Event& event, SDL_Window* window, unsigned long& serial) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  X11NativeWindow native;
  if (x.type != PropertyNotify || !X11NativeWindowOf(window, native) || x.xproperty.window != native.window ||
      x.xproperty.atom != XInternAtom(native.display, "_NET_WM_STATE", True))
    return false;
  serial = x.xproperty.serial;
  return true;
}

bool X11WindowResized(const SDL_Event& event, SDL_Window* window, int& width, int& height, unsigned long& serial) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  X11NativeWindow native;
  if (x.type != ConfigureNotify || !X11NativeWindowOf(window, native) || x.xconfigure.window != native.window)
    return false;
  width = x.xconfigure.width;
  height = x.xconfigure.height;
  serial = x.xconfigure.serial;
  return true;
}

unsigned long X11NextRequestNumber(SDL_Window* window) {
  X11NativeWindow native;
  return X11NativeWindowOf(window, native) ? NextRequest(native.display) : 0;
}
