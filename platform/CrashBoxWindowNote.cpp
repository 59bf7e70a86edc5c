#include "platform/CrashBoxWindowNote.h"

#include "platform/CrashHandler.h"
#include "platform/SdlEventWatch.h"
#include "platform/X11NativeWindow.h"

namespace {

int NoteShownWindow(void* window, SDL_Event* event) {
  auto* shown = static_cast<SDL_Window*>(window);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN &&
      event->window.windowID == SDL_GetWindowID(shown))
    NoteWindowForCrashBox(shown);
  return 1;
}

}  // namespace

void NoteWindowForCrashBox(SDL_Window* window) {
  X11NativeWindow native;
  if (X11NativeWindowOf(window, native)) CrashHandler::SetWindow(native.window);
}

void FollowWindowForCrashBox(SDL_Window* window) {
  NoteWindowForCrashBox(window);
  SdlEventWatch::Add(NoteShownWindow, window);
}

void ForgetWindowForCrashBox(SDL_Window* window) {
  CrashHandler::SetWindow(0);
  SdlEventWatch::Remove(NoteShownWindow, window);
}
