#pragma once
// The size an SDL window really has, and the windowed size the game keeps for it, followed
// through what the window manager makes of the window. SDL records a full screen it asked for as
// the screen's size at once, and keeps the record once full screen is left, whatever the window
// manager made of the request; a maximise the window manager carries out is the game's to carry
// out instead.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "platform/MessageQueue.h"

class WindowSizeFollower {
public:
  // Posts the player's maximise to `queue`.
  explicit WindowSizeFollower(MessageQueue& queue) : queue_(queue) {}

  // The window followed (`x11`: on an X server; `wayland`: on a Wayland compositor), whose
  // windowed size is `width` x `height`.
  void Attach(SDL_Window* window, bool x11, bool wayland, int32_t width, int32_t height);
  void Detach() { window_ = nullptr; }

  // The size the window really has, which SDL's own record of it may not be.
  void RealSize(int32_t& width, int32_t& height) const;
  // SDL's record is put right by the window's real size, which the window surface and the
  // picture's place are made from.
  void FollowRealSize();
  // A window not in full screen keeps its windowed size, whatever a window manager that lets it
  // be resized made of it, unless the window manager holds it in full screen or maximised. On
  // Wayland the compositor's size is the window's.
  void KeepWindowedSize();
  // Follows a change of the window's state or size; false when the game is not to hear of it (a
  // layout's maximise).
  bool FollowWindowManager(const SDL_WindowEvent& event);
  // A window manager that publishes no actions may lay the window out and list it maximised, as a
  // compositor's does: its maximise is the player's only once, asked to take it away, it gives the
  // window back its windowed size, which a layout keeps from it. Looked at as the window changes.
  void FollowMaximiseTakenAway();

private:
  // Whether the window manager offers the player a resize or a maximise of the window out of full
  // screen; one that offers neither gives the window a size of its own, which is then the
  // window's. A Wayland compositor tells only the size it gives the window, its layout's (a tiling
  // one's tile, which shows a larger surface cut) or the player's: the window takes it, and the
  // picture fills it 4:3 as in a tiling X window manager's tile.
  bool ManagerOffersSizes() const;
  // Whether the window manager lays the window out itself, as a tiling one does: it publishes the
  // actions it offers, and they hold neither a resize nor a maximise. Its maximise is only the
  // size of the window in the layout.
  bool ManagerLaysOut() const;

  MessageQueue& queue_;
  SDL_Window* window_ = nullptr;
  bool x11_ = false;
  bool wayland_ = false;
  int32_t windowedWidth_ = 0;
  int32_t windowedHeight_ = 0;
  // Until when a maximise that the window manager was asked to take away waits for the window's
  // windowed size.
  std::optional<uint32_t> maximiseTakenAwayUntil_;
};
