#include "platform/WindowSizeFollower.h"

#include "platform/FullScreenHandshake.h"
#include "platform/WindowMessages.h"
#include "platform/X11WindowManager.h"
#include "platform/X11WindowSize.h"

void WindowSizeFollower::Attach(SDL_Window* window, bool x11, bool wayland, int32_t width, int32_t height) {
  window_ = window;
  x11_ = x11;
  wayland_ = wayland;
  windowedWidth_ = width;
  windowedHeight_ = height;
}

void WindowSizeFollower::RealSize(int32_t& width, int32_t& height) const {
  if (X11WindowSize(window_, width, height)) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  width = w;
  height = h;
}

void WindowSizeFollower::FollowRealSize() {
  int32_t real = 0;
  int32_t realHeight = 0;
  RealSize(real, realHeight);
  int recorded = 0;
  int recordedHeight = 0;
  SDL_GetWindowSize(window_, &recorded, &recordedHeight);
  if (real > 0 && realHeight > 0 && (real != recorded || realHeight != recordedHeight))
    SDL_SetWindowSize(window_, real, realHeight);
}

bool WindowSizeFollower::ManagerOffersSizes() const {
  if (!x11_) return !wayland_;
  return X11WindowManagerOffers(window_, "_NET_WM_ACTION_RESIZE") ||
         X11WindowManagerOffers(window_, "_NET_WM_ACTION_MAXIMIZE_VERT");
}

bool WindowSizeFollower::ManagerLaysOut() const {
  return x11_ && X11WindowManagerTellsActions(window_) && !ManagerOffersSizes();
}

void WindowSizeFollower::KeepWindowedSize() {
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int32_t w = 0;
  int32_t h = 0;
  RealSize(w, h);
  if ((w == windowedWidth_ && h == windowedHeight_) || X11WindowManagerState(window_, "_NET_WM_STATE_FULLSCREEN") ||
      !ManagerOffersSizes())
    return;
  if (!X11AskWindowSize(window_, windowedWidth_, windowedHeight_))
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool WindowSizeFollower::FollowWindowManager(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_MAXIMIZED) {
    // A layout's maximise is only the size of the window in it, which the picture fills; it is
    // listed again as the window manager takes its full screen away, before the game has left its
    // own.
    if (ManagerLaysOut()) return false;
    // The player's comes to the game as the system command; the window itself stays as it was.
    const bool windowed = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
    if (x11_ && !X11WindowManagerTellsActions(window_)) {
      // Asked without SDL, which would record the window as restored before the window manager
      // has answered.
      if (windowed && X11AskWindowManagerState(window_, "_NET_WM_STATE_MAXIMIZED_VERT", false,
                                               "_NET_WM_STATE_MAXIMIZED_HORZ"))
        maximiseTakenAwayUntil_ = SDL_GetTicks() + kFullScreenWaitMs;
      return false;
    }
    if (windowed) SDL_RestoreWindow(window_);
  } else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    KeepWindowedSize();
    FollowMaximiseTakenAway();
  }
  return true;
}

void WindowSizeFollower::FollowMaximiseTakenAway() {
  if (!maximiseTakenAwayUntil_) return;
  if (static_cast<int32_t>(*maximiseTakenAwayUntil_ - SDL_GetTicks()) <= 0) {
    maximiseTakenAwayUntil_.reset();
    return;
  }
  int32_t w = 0;
  int32_t h = 0;
  RealSize(w, h);
  if (w != windowedWidth_ || h != windowedHeight_ || X11WindowManagerState(window_, "_NET_WM_STATE_MAXIMIZED_VERT") ||
      X11WindowManagerState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ"))
    return;
  maximiseTakenAwayUntil_.reset();
  queue_.Post(WindowMessage{WM_SYSCOMMAND, SC_MAXIMIZE, 0});
}
