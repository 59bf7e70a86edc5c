#pragma once
// The game's full screen as the window manager of an X server lists it, or as a Wayland
// compositor gives it. A request of the game's waits for the window manager to list what it asks,
// however late it answers; a change it makes of its own accord (its key, a tiling layout) goes to
// the game as a maximise or a leave.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/MessageQueue.h"

// How long a full-screen request may take the window manager: on a loaded machine its answer
// can take seconds, and a window manager that refuses gives none.
inline constexpr uint32_t kFullScreenWaitMs = 3000;

class FullScreenHandshake {
public:
  // Posts the window manager's own changes to `queue`.
  explicit FullScreenHandshake(MessageQueue& queue) : queue_(queue) {}

  // The window whose state is followed (`x11`: on an X server; `wayland`: on a Wayland
  // compositor).
  void Attach(SDL_Window* window, bool x11, bool wayland) {
    window_ = window;
    x11_ = x11;
    wayland_ = wayland;
    wholeScreen_ = false;
  }
  void Detach() { window_ = nullptr; }
  // Makes the game's full-screen request the one to wait for, superseding any before it, unless
  // the window manager lists what it asks with nothing else waiting. On X11 only.
  void Ask(bool fullScreen);
  // Asks the window manager again for what the request of the game's that waits asks, once a
  // part of its wait has run out unanswered.
  void AskAgain();
  // The window manager's full screen, followed as its state changes (`serial`: the number of the
  // last request the X server had taken when it did). While a request of the game's waits, a
  // change is the manager's answer to it or to one before, however slow; with none waiting, a
  // change is the manager's own (its key, a tiling layout).
  void FollowState(unsigned long serial);
  // The window's size as the X server gave it (`serial` as above). The whole screen given after a
  // request for full screen, to a window that had less, is the window manager carrying it out,
  // whatever it lists by the time its word of that is read: a leave read after it is its own.
  void FollowSize(int32_t width, int32_t height, unsigned long serial);
  // Once a request's wait has run out, what the window manager lists is the truth. Looked at
  // whenever the game looks for messages.
  void FollowOnceUnanswered();
  // A Wayland compositor's full screen is SDL's record of the window's: SDL takes each state the
  // compositor gives the window. One other than the game's last request is the compositor's own
  // (its key). Looked at as the window changes.
  void FollowCompositor();

private:
  // Whether the wait of the request of the game's that waits for the window manager has run out:
  // asked for the last time, it has waited a part more.
  bool RequestWaitedOut() const;
  // A full screen listed other than the game's own goes to the game as a maximise or a leave.
  void FollowListing(bool listed);
  // Whether the window manager lists full screen for the window now.
  bool ManagerFullScreen() const;

  MessageQueue& queue_;
  SDL_Window* window_ = nullptr;
  bool x11_ = false;
  bool wayland_ = false;
  // The game's last full-screen request, or the compositor's own full screen since.
  bool asked_ = false;
  // Full screen as the window manager listed it at its state's last change.
  bool managerListed_ = false;
  // Whether the window had the whole screen at the last size the X server gave it.
  bool wholeScreen_ = false;
  // The game's last full-screen request while it waits for the window manager to list it.
  struct ManagerRequest {
    bool fullScreen;
    unsigned long serial;  // the number of its first request to the X server
    uint32_t askedAt;      // when the window manager was last asked
    int asksLeft;          // how many times more it is asked
    bool carriedOut;       // the window manager gave the window the screen after it
  };
  std::optional<ManagerRequest> managerRequest_;
};
