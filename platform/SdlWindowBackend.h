#pragma once
// The window backend on SDL2: one window, SDL events translated into window messages.
#include <SDL.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/SdlEventTranslator.h"
#include "platform/WindowBackend.h"
#include "platform/X11Bell.h"

class SdlWindowBackend : public WindowBackend {
public:
  SdlWindowBackend();
  ~SdlWindowBackend() override;
  SdlWindowBackend(const SdlWindowBackend&) = delete;
  SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

  // False when SDL has no video driver; the backend still keeps time and answers message boxes
  // on the standard error stream.
  bool HasVideo() const { return video_; }
  // The SDL window, for the display device; null without one.
  SDL_Window* NativeWindow() const { return window_; }

  uint32_t Ticks() override;
  void Sleep(uint32_t milliseconds) override;

  bool CreateMainWindow(std::string_view title, int32_t width, int32_t height, bool fullScreen) override;
  void DestroyMainWindow() override;
  bool HasWindow() const override { return window_ != nullptr; }
  void ShowWindow() override;
  void HideWindow() override;
  void Raise() override;
  bool IsMinimized() const override;
  bool SetFullScreen(bool on, int32_t width, int32_t height) override;
  bool IsFullScreen() const override;
  void GetClientSize(int32_t& width, int32_t& height) const override;
  bool GetDesktopMode(int32_t& width, int32_t& height, int32_t& bitsPerPixel) const override;

  bool PeekMessage(WindowMessage& message) override;
  void WaitMessage(WindowMessage& message) override;
  void WaitForMessage(uint32_t milliseconds) override;
  void PostMessage(const WindowMessage& message) override { queue_.Post(message); }
  void PostQuit(int32_t exitCode) override { queue_.PostQuit(exitCode); }
  void SetTimer(uint32_t id, uint32_t intervalMs) override { queue_.SetTimer(id, intervalMs, Ticks()); }
  void KillTimer(uint32_t id) override { queue_.KillTimer(id); }

  void GetCursorPos(int32_t& x, int32_t& y) const override;
  bool IsPointerInWindow() const override;
  uint32_t GetKeyState() const override;
  bool IsKeyDown(uint32_t virtualKey) const override;
  void SetCapture(bool on) override;

  CursorId LoadSystemCursor(SystemCursor shape) override;
  CursorId CreateColorCursor(const uint8_t* pixels, int32_t width, int32_t height, int32_t hotX,
                             int32_t hotY) override;
  void SetCursor(CursorId cursor) override;
  void SetWindowIcon(const uint8_t* pixels, int32_t width, int32_t height) override;

  int32_t MessageBox(std::string_view text, std::string_view caption, uint32_t type) override;
  void Beep() override { bell_.Ring(); }

  bool GetClipboardText(std::string& text) override;
  bool SetClipboardText(std::string_view text) override;
  bool OpenLink(std::string_view url) override;
  // Kept for the X and Wayland video drivers, whose connection can be lost.
  void SetDisplayLostKeeper(std::function<void()> keeper) override;

private:
  void Pump();
  // The size the window really has, which SDL's own record of it may not be.
  void RealSize(int32_t& width, int32_t& height) const;
  void Translate(const SDL_Event& event);
  // SDL records a full screen it asked for as the screen's size at once, and keeps the record once
  // full screen is left, whatever the window manager made of the request: the record is put right
  // by the window's real size, which the window surface and the picture's place are made from.
  void FollowRealSize();
  // Whether the window manager offers the player a resize or a maximise of the window out of full
  // screen; one that offers neither gives the window a size of its own, which is then the
  // window's.
  bool ManagerOffersSizes() const;
  // Whether the window manager lays the window out itself, as a tiling one does: it publishes the
  // actions it offers, and they hold neither a resize nor a maximise. Its maximise is only the
  // size of the window in the layout.
  bool ManagerLaysOut() const;
  // A window not in full screen keeps its windowed size, whatever a window manager that lets it
  // be resized made of it, unless the window manager holds it in full screen or maximised.
  void KeepWindowedSize();
  // Follows a change of the window's state or size; false when the game is not to hear of it (a
  // layout's maximise).
  bool FollowWindowManager(const SDL_WindowEvent& event);
  // A window manager that publishes no actions may lay the window out and list it maximised, as a
  // compositor's does: its maximise is the player's only once, asked to take it away, it gives the
  // window back its windowed size, which a layout keeps from it. Looked at as the window changes.
  void FollowMaximiseTakenAway();
  // Whether the window manager lists full screen for the window now.
  bool ManagerFullScreen() const;
  // Makes the game's full-screen request the one to wait for, superseding any before it, unless
  // the window manager lists what it asks with nothing else waiting. On X11 only.
  void AskManager(bool fullScreen);
  // Asks the window manager again for what the request of the game's that waits asks, once a
  // part of its wait has run out unanswered.
  void AskManagerAgain();
  // Whether the wait of the request of the game's that waits for the window manager has run out:
  // asked for the last time, it has waited a part more.
  bool RequestWaitedOut() const;
  // The window manager's full screen, followed as its state changes (`serial`: the number of the
  // last request the X server had taken when it did). While a request of the game's waits, a
  // change is the manager's answer to it or to one before, however slow; with none waiting, a
  // change is the manager's own (its key, a tiling layout).
  void FollowManagerState(unsigned long serial);
  // Once a request's wait has run out, what the window manager lists is the truth. Looked at
  // whenever the game looks for messages.
  void FollowManagerOnceUnanswered();
  // A full screen listed other than the game's own goes to the game as a maximise or a leave.
  void FollowManagerListing(bool listed);

  bool video_ = false;
  // SDL's video runs on an X server, with our handlers of its errors in force.
  bool x11_ = false;
  // SDL's video runs on a Wayland compositor, whose loss SDL tells as a quit.
  bool wayland_ = false;
  SDL_Window* window_ = nullptr;
  // Kept from the window, so it rings after the window is gone.
  X11Bell bell_;
  int32_t windowedWidth_ = 0;
  int32_t windowedHeight_ = 0;
  // Full screen as the window manager listed it at its state's last change.
  bool managerListed_ = false;
  // The game's last full-screen request while it waits for the window manager to list it.
  struct ManagerRequest {
    bool fullScreen;
    unsigned long serial;  // the number of its first request to the X server
    uint32_t askedAt;      // when the window manager was last asked
    int asksLeft;          // how many times more it is asked
  };
  std::optional<ManagerRequest> managerRequest_;
  // Until when a maximise that the window manager was asked to take away waits for the window's
  // windowed size.
  std::optional<uint32_t> maximiseTakenAwayUntil_;
  MessageQueue queue_;
  SdlEventTranslator translator_;
  std::vector<WindowMessage> translated_;
  std::map<CursorId, SDL_Cursor*> cursors_;
  CursorId nextCursor_ = 1;
};
