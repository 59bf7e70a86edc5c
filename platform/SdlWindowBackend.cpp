#include "platform/SdlWindowBackend.h"

#include <cstdio>
#include <string>

#include "platform/BoxProcessGuard.h"
#include "platform/CodePage.h"
#include "platform/CrashBoxWindowNote.h"
#include "platform/DisplayLoss.h"
#include "platform/LinkOpener.h"
#include "platform/StartSdlVideo.h"
#include "platform/TestRunner.h"
#include "platform/VirtualKeys.h"
#include "platform/WaylandDisplay.h"
#include "platform/WindowMessages.h"
#include "platform/X11ErrorHandlers.h"
#include "platform/X11PaintWindow.h"
#include "platform/X11WindowManager.h"

namespace {

// Not every step of the answer is an SDL event: the window's real size is looked at this often.
constexpr uint32_t kFullScreenLookMs = 10;

std::string ToUtf8(std::string_view text) { return Cp1252ToUtf8(text); }

}  // namespace

SdlWindowBackend::SdlWindowBackend() : handshake_(queue_), size_(queue_) {
  // The window's close button is a message to the game, never a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL puts the pointer back where it was after each switch of full screen. A Wayland client
  // cannot move the pointer, and while the game draws its own cursor SDL would hold the pointer
  // in the window instead: the player could not take it out, and the compositor, showing its
  // pointer again where it held it, would send the next click there.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
  // Before SDL's X video starts too, which puts back the handlers it found as it ends.
  X11ErrorHandlers::Install();
  video_ = StartSdlVideo();
  // The X server's word of each change of the window manager's state comes only as a
  // window-system event.
  if (video_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  const std::string_view driver = video_ ? SDL_GetCurrentVideoDriver() : "";
  x11_ = driver == "x11";
  wayland_ = driver == "wayland";
  if (x11_) X11ErrorHandlers::Install();
  else X11ErrorHandlers::Remove();
  // Once, before the first box.
  BoxProcessGuard::Prepare();
}

SdlWindowBackend::~SdlWindowBackend() {
  if (x11_ || wayland_) DisplayLoss::SetKeeper(nullptr);
  DestroyMainWindow();
  for (auto& [id, cursor] : cursors_) SDL_FreeCursor(cursor);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Only now: SDL's end is made of X requests too.
  if (x11_) X11ErrorHandlers::Remove();
}

void SdlWindowBackend::SetDisplayLostKeeper(std::function<void()> keeper) {
  if (x11_ || wayland_) DisplayLoss::SetKeeper(std::move(keeper));
}

uint32_t SdlWindowBackend::Ticks() { return SDL_GetTicks(); }

void SdlWindowBackend::Sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

bool SdlWindowBackend::CreateMainWindow(std::string_view title, int32_t width, int32_t height,
                                        bool fullScreen) {
  if (!video_ || window_ != nullptr || width < 1 || height < 1) return false;
  // SDL's window size is the client area: the frame the desktop adds lies outside it. A window
  // of one fixed size is offered no maximise by the window manager, so it may be resized; it
  // keeps its size all the same, and a maximise (or the window manager's own full screen) is the
  // game's to carry out (WindowSizeFollower).
  window_ = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | WaylandWindowFlags());
  if (window_ == nullptr) return false;
  handshake_.Attach(window_, x11_, wayland_);
  size_.Attach(window_, x11_, wayland_, width, height);
  bell_.Attach(window_);
  FollowWindowForCrashBox(window_);
  translator_.SetClientSize(width, height);
  SDL_StartTextInput();
  if (fullScreen) SetFullScreen(true, 0, 0);
  return true;
}

void SdlWindowBackend::DestroyMainWindow() {
  if (window_ == nullptr) return;
  ForgetWindowForCrashBox(window_);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  handshake_.Detach();
  size_.Detach();
}

void SdlWindowBackend::ShowWindow() {
  if (window_ == nullptr) return;
  NoteWindowForCrashBox(window_);
  SDL_ShowWindow(window_);
}

void SdlWindowBackend::HideWindow() {
  if (window_ != nullptr) SDL_HideWindow(window_);
}

void SdlWindowBackend::Raise() {
  if (window_ == nullptr) return;
  if (IsMinimized()) SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
}

bool SdlWindowBackend::IsMinimized() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindowBackend::SetFullScreen(bool on, int32_t width, int32_t height) {
  if (window_ == nullptr) return false;
  handshake_.Ask(on);
  if (!on) {
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
    // The window manager gives the window back the size and place it had; one that lays it out
    // gives it its tile.
    size_.FollowRealSize();
    size_.KeepWindowedSize();
    int32_t w = 0;
    int32_t h = 0;
    GetClientSize(w, h);
    translator_.SetClientSize(w, h);
    return true;
  }
  // The window manager carries out full screen only for a window on the screen, which under a
  // compositor's X server is one that shows something.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) {
    SDL_ShowWindow(window_);
    X11PaintWindowBlack(window_);
  }
  if (width > 0 && height > 0) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) == nullptr) return false;
    if (SDL_SetWindowDisplayMode(window_, &closest) != 0) return false;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) return false;
  } else if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return false;
  }
  // The window manager answers by resizing the window; without one the window keeps its size.
  // Events that come meanwhile are kept for the game.
  const bool answerCanCome = !X11WithoutWindowManager(window_);
  const uint32_t start = SDL_GetTicks();
  while (answerCanCome && !IsFullScreen() && SDL_GetTicks() - start < kFullScreenWaitMs) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kFullScreenLookMs) == 1) Translate(event);
  }
  int32_t w = 0;
  int32_t h = 0;
  size_.RealSize(w, h);
  translator_.SetClientSize(w, h);
  return true;
}

bool SdlWindowBackend::IsFullScreen() const {
  if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) return false;
  SDL_Rect screen{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) != 0) return false;
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return false;
    screen.w = mode.w;
    screen.h = mode.h;
  }
  int32_t w = 0;
  int32_t h = 0;
  size_.RealSize(w, h);
  return w >= screen.w && h >= screen.h;
}

void SdlWindowBackend::GetClientSize(int32_t& width, int32_t& height) const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &w, &h);
  width = w;
  height = h;
}

bool SdlWindowBackend::GetDesktopMode(int32_t& width, int32_t& height, int32_t& bitsPerPixel) const {
  SDL_DisplayMode mode{};
  if (!video_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  // Formats with a padding byte report 24 bits; the desktop's pixels take 32.
  bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
  return true;
}

void SdlWindowBackend::Translate(const SDL_Event& event) {
  if (event.type == SDL_QUIT && wayland_ && WaylandConnectionLost(window_)) DisplayLoss::End(WaylandDisplayName());
  if (event.type == SDL_WINDOWEVENT && window_ != nullptr && event.window.windowID == SDL_GetWindowID(window_)) {
    handshake_.FollowCompositor();
    if (!size_.FollowWindowManager(event.window)) return;
  } else if (unsigned long serial = 0; X11WindowManagerStateChanged(event, window_, serial)) {
    size_.FollowMaximiseTakenAway();
    handshake_.FollowState(serial);
  } else if (int width = 0, height = 0; X11WindowResized(event, window_, width, height, serial)) {
    handshake_.FollowSize(width, height, serial);
  }
  translated_.clear();
  translator_.Translate(event, translated_);
  for (const WindowMessage& message : translated_) queue_.Post(message);
}

void SdlWindowBackend::Pump() {
  if (!video_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  // Only after the window manager's words that waited: one may answer the request.
  handshake_.AskAgain();
  handshake_.FollowOnceUnanswered();
}

bool SdlWindowBackend::PeekMessage(WindowMessage& message) {
  if (!queue_.HasPosted()) Pump();
  return queue_.Take(Ticks(), message);
}

void SdlWindowBackend::WaitMessage(WindowMessage& message) {
  for (;;) {
    if (PeekMessage(message)) return;
    const int64_t wait = queue_.TimeToTimer(Ticks());
    if (!video_) {
      if (wait < 0) {
        message = WindowMessage{WM_QUIT, 0, 0};
        return;
      }
      SDL_Delay(static_cast<uint32_t>(wait));
      continue;
    }
    SDL_Event event;
    const int got = wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(wait));
    if (got == 1) Translate(event);
  }
}

void SdlWindowBackend::WaitForMessage(uint32_t milliseconds) {
  if (!queue_.HasPosted()) Pump();
  if (queue_.HasPosted()) return;
  if (!video_) {
    SDL_Delay(milliseconds);
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds)) == 1) Translate(event);
}

// Over the window, the position its own motion events left is exact; the global position less
// the window's origin is only as good as the origin the window manager reported (without one,
// as under a bare X server, it can be far off).
void SdlWindowBackend::GetCursorPos(int32_t& x, int32_t& y) const {
  int px = 0;
  int py = 0;
  if (window_ != nullptr && SDL_GetMouseFocus() == window_) {
    SDL_GetMouseState(&px, &py);
  } else {
    int wx = 0;
    int wy = 0;
    SDL_GetGlobalMouseState(&px, &py);
    if (window_ != nullptr) SDL_GetWindowPosition(window_, &wx, &wy);
    px -= wx;
    py -= wy;
  }
  x = px;
  y = py;
}

bool SdlWindowBackend::IsPointerInWindow() const {
  return window_ != nullptr && SDL_GetMouseFocus() == window_;
}

uint32_t SdlWindowBackend::GetKeyState() const {
  const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  const SDL_Keymod modifiers = SDL_GetModState();
  uint32_t state = 0;
  if (buttons & SDL_BUTTON_LMASK) state |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) state |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) state |= MK_MBUTTON;
  if (modifiers & KMOD_SHIFT) state |= MK_SHIFT;
  if (modifiers & KMOD_CTRL) state |= MK_CONTROL;
  return state;
}

bool SdlWindowBackend::IsKeyDown(uint32_t virtualKey) const {
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!keys[scancode]) continue;
    const auto code = static_cast<SDL_Scancode>(scancode);
    if (VirtualKeyFromSdl(SDL_GetKeyFromScancode(code), code) == virtualKey) return true;
  }
  return false;
}

void SdlWindowBackend::SetCapture(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

CursorId SdlWindowBackend::LoadSystemCursor(SystemCursor shape) {
  if (!video_) return 0;
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (shape) {
    case SystemCursor::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
    case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
  }
  SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
  if (cursor == nullptr) return 0;
  cursors_[nextCursor_] = cursor;
  return nextCursor_++;
}

CursorId SdlWindowBackend::CreateColorCursor(const uint8_t* pixels, int32_t width, int32_t height,
                                             int32_t hotX, int32_t hotY) {
  if (!video_ || pixels == nullptr || width < 1 || height < 1 || width > 256 || height > 256 ||
      hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
    return 0;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_BGRA32);
  if (surface == nullptr) return 0;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  if (cursor == nullptr) return 0;
  cursors_[nextCursor_] = cursor;
  return nextCursor_++;
}

void SdlWindowBackend::SetCursor(CursorId cursor) {
  if (!video_) return;
  const auto found = cursors_.find(cursor);
  if (found == cursors_.end()) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(found->second);
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlWindowBackend::SetWindowIcon(const uint8_t* pixels, int32_t width, int32_t height) {
  if (window_ == nullptr || pixels == nullptr || width < 1 || height < 1 || width > 256 || height > 256) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_BGRA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

int32_t SdlWindowBackend::MessageBox(std::string_view text, std::string_view caption, uint32_t type) {
  const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
  const std::string utf8Text = ToUtf8(text);
  const std::string utf8Caption = ToUtf8(caption);
  if (!UnderTestRunner()) {
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
    uint32_t flags = SDL_MESSAGEBOX_INFORMATION;
    const uint32_t icon = type & MB_ICONMASK;
    if (icon == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData data{};
    data.flags = flags;
    data.window = nullptr;
    data.title = utf8Caption.c_str();
    data.message = utf8Text.c_str();
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : okButtons;
    int answer = 0;
    const BoxProcessGuard guard;
    if (SDL_ShowMessageBox(&data, &answer) == 0 && answer > 0) return answer;
  }
  // No way to ask: say it on the standard error stream and take the first button.
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  return yesNo ? IDYES : IDOK;
}

bool SdlWindowBackend::GetClipboardText(std::string& text) {
  if (!video_ || !SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (utf8 == nullptr) return false;
  text.clear();
  Utf8ToCp1252(utf8, &text);
  SDL_free(utf8);
  return true;
}

bool SdlWindowBackend::SetClipboardText(std::string_view text) {
  return video_ && SDL_SetClipboardText(ToUtf8(text).c_str()) == 0;
}

bool SdlWindowBackend::OpenLink(std::string_view url) { return OpenLinkInBrowser(url); }
