#pragma once
// The window backend on SDL2: one window, SDL events translated into window messages. What the
// window manager makes of the window's full screen and size is followed by FullScreenHandshake
// and WindowSizeFollower.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/FullScreenHandshake.h"
#include "platform/MessageQueue.h"
#include "platform/SdlEventTranslator.h"
#include "platform/WindowBackend.h"
#include "platform/WindowSizeFollower.h"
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
  void Translate(const SDL_Event& event);

  bool video_ = false;
  // SDL's video runs on an X server, with our handlers of its errors in force.
  bool x11_ = false;
  // SDL's video runs on a Wayland compositor, whose loss SDL tells as a quit.
  bool wayland_ = false;
  SDL_Window* window_ = nullptr;
  // Kept from the window, so it rings after the window is gone.
  X11Bell bell_;
  MessageQueue queue_;
  // Both post to queue_, made before them.
  FullScreenHandshake handshake_;
  WindowSizeFollower size_;
  SdlEventTranslator translator_;
  std::vector<WindowMessage> translated_;
  std::map<CursorId, SDL_Cursor*> cursors_;
  CursorId nextCursor_ = 1;
};
