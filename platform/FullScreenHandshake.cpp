#include "platform/FullScreenHandshake.h"

#include "platform/WindowMessages.h"
#include "platform/X11WindowManager.h"

namespace {

// How long the game's last full-screen request waits for the window manager to list it: on a
// loaded machine its answers to the switches before it may come seconds late. Past it, what the
// window manager lists is the truth. It is asked again as each part of the wait runs out, for a
// request can be lost (one sent as a window manager starts, or to one that ends meanwhile);
// asking again what it has carried out already changes nothing.
constexpr uint32_t kAnswerWaitMs = 2 * kFullScreenWaitMs;
constexpr uint32_t kAskAgainMs = 1000;
constexpr int kAsks = kAnswerWaitMs / kAskAgainMs;
// A request asked no time would never wait out, and a window manager that does not answer would
// never be followed.
static_assert(kAsks >= 1, "the answer's wait must hold at least one ask");

}  // namespace

bool FullScreenHandshake::RequestWaitedOut() const {
  return managerRequest_ && managerRequest_->asksLeft == 0 && SDL_GetTicks() - managerRequest_->askedAt >= kAskAgainMs;
}

void FullScreenHandshake::Ask(bool fullScreen) {
  asked_ = fullScreen;
  // Only an X window manager lists the window's state. A Wayland compositor lists nothing, and a
  // wait for it to would run out and take the game out of the full screen it was given.
  if (!x11_) return;
  // With nothing of the game's waiting, what the window manager lists already needs no answer.
  if ((!managerRequest_ || RequestWaitedOut()) && fullScreen == ManagerFullScreen()) {
    managerRequest_.reset();
    return;
  }
  managerRequest_ = ManagerRequest{fullScreen, X11NextRequestNumber(window_), SDL_GetTicks(), kAsks - 1, false};
}

void FullScreenHandshake::AskAgain() {
  if (!managerRequest_ || managerRequest_->asksLeft == 0 || SDL_GetTicks() - managerRequest_->askedAt < kAskAgainMs)
    return;
  X11AskWindowManagerState(window_, "_NET_WM_STATE_FULLSCREEN", managerRequest_->fullScreen);
  managerRequest_->askedAt = SDL_GetTicks();
  --managerRequest_->asksLeft;
}

void FullScreenHandshake::FollowState(unsigned long serial) {
  const bool listed = ManagerFullScreen();
  const bool changed = listed != managerListed_;
  managerListed_ = listed;
  if (managerRequest_) {
    // Listing, at a change that came after the game's last request, what that asked: the window
    // manager has answered it. Anything else meanwhile is its late answer to a request before,
    // however late, as it answers in order; but once it has carried the request out, a leave read
    // is one it made after (its key, pressed before the game read its word of the full screen).
    if (serial < managerRequest_->serial || (listed != managerRequest_->fullScreen && !managerRequest_->carriedOut))
      return;
    const bool own = listed != managerRequest_->fullScreen;
    managerRequest_.reset();
    if (own) FollowListing(listed);
  } else if (changed) {
    FollowListing(listed);
  }
}

void FullScreenHandshake::FollowSize(int32_t width, int32_t height, unsigned long serial) {
  SDL_Rect screen{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return;
  const bool whole = width >= screen.w && height >= screen.h;
  // Only a window that comes to the screen: a manager may tell a full-screen window its size again
  // before it carries out a leave asked ahead of the request.
  if (whole && !wholeScreen_ && managerRequest_ && managerRequest_->fullScreen && serial >= managerRequest_->serial)
    managerRequest_->carriedOut = true;
  wholeScreen_ = whole;
}

void FullScreenHandshake::FollowOnceUnanswered() {
  if (!RequestWaitedOut()) return;
  managerRequest_.reset();
  managerListed_ = ManagerFullScreen();
  FollowListing(managerListed_);
}

void FullScreenHandshake::FollowListing(bool listed) {
  // SDL takes full screen away from a minimised window and asks for it again as the window comes
  // back: neither is the player's.
  const bool game = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  const bool minimized = window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
  if (listed == game || minimized) return;
  queue_.Post(WindowMessage{WM_SYSCOMMAND, listed ? SC_MAXIMIZE : SC_RESTORE, 0});
}

void FullScreenHandshake::FollowCompositor() {
  if (!wayland_ || window_ == nullptr) return;
  const bool given = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (given == asked_) return;
  // Told once: the game's answer asks what it was given.
  asked_ = given;
  queue_.Post(WindowMessage{WM_SYSCOMMAND, given ? SC_MAXIMIZE : SC_RESTORE, 0});
}

bool FullScreenHandshake::ManagerFullScreen() const {
  return X11WindowManagerState(window_, "_NET_WM_STATE_FULLSCREEN");
}
