#include "platform/SdlWindowBackend.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/BoxProcessGuard.h"
#include "platform/CodePage.h"
#include "platform/CrashHandler.h"
#include "platform/DisplayLoss.h"
#include "platform/LinkOpener.h"
#include "platform/VideoDriverOrder.h"
#include "platform/VirtualKeys.h"
#include "platform/WaylandDisplay.h"
#include "platform/WindowMessages.h"
#include "platform/X11ErrorHandlers.h"
#include "platform/X11NativeWindow.h"
#include "platform/X11WindowManager.h"
#include "platform/X11WindowSize.h"

namespace {

// How long a full-screen request may take the window manager: on a loaded machine its answer
// can take seconds, and a window manager that refuses gives none.
constexpr uint32_t kFullScreenWaitMs = 3000;
// How long the game's last full-screen request waits for the window manager to list it: on a
// loaded machine its answers to the switches before it may come seconds late. Past it, what the
// window manager lists is the truth. It is asked again as each part of the wait runs out, for a
// request can be lost (one sent as a window manager starts, or to one that ends meanwhile);
// asking again what it has carried out already changes nothing.
constexpr uint32_t kAnswerWaitMs = 2 * kFullScreenWaitMs;
constexpr uint32_t kAskAgainMs = 1000;
constexpr int kAsks = kAnswerWaitMs / kAskAgainMs;
// Not every step of the answer is an SDL event: the window's real size is looked at this often.
constexpr uint32_t kFullScreenLookMs = 10;

std::string ToUtf8(std::string_view text) { return Cp1252ToUtf8(text); }

// Under the test runner a modal box would wait for a click that never comes.
bool BoxesSuppressed() {
  const char* test = std::getenv("QUILLOMAR_TEST");
  return test != nullptr && test[0] != '\0' && test[0] != '0';
}

// A crash's box, drawn by a process of its own, takes the window out of its way. SDL makes a new X
// window for it when a renderer needs one of another kind: before it is first shown, or once it
// is (a renderer made after the switch to full screen, or acceleration switched on in a running
// game), when SDL shows the new one at once.
void NoteWindowForCrashBox(SDL_Window* window) {
  X11NativeWindow native;
  if (X11NativeWindowOf(window, native)) CrashHandler::SetWindow(native.window);
}

// Starts SDL's video on the first driver in VideoDriverOrder that starts. When none does, says on
// the standard error stream why each failed, for the player's box says only that none did.
bool StartVideo() {
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string failures;
  bool waylandUnusable = false;
  bool started = false;
  for (const std::string& driver : VideoDriverOrder(requested != nullptr ? requested : "")) {
    if (driver == "wayland") waylandUnusable = ProbeWaylandCompositor() == WaylandCompositor::kUnusable;
    // SDL's own pick would come to that compositor too.
    if (waylandUnusable && (driver == "wayland" || driver.empty())) {
      if (driver == "wayland") {
        failures += "\n  wayland: the compositor ";
        failures += WaylandDisplayName();
        failures += " offers no seat, or did not answer";
      }
      continue;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (started) break;
    failures += "\n  ";
    failures += driver.empty() ? "any other" : driver;
    failures += ": ";
    failures += SDL_GetError();
  }
  // The next start reads the variable afresh.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) std::fprintf(stderr, "%s: no video driver started:%s\n", program_invocation_short_name, failures.c_str());
  return started;
}

// Notes the new window as SDL shows it, inside the call that made it: the next event the game
// handles may come only after a crash.
int NoteShownWindow(void* window, SDL_Event* event) {
  auto* shown = static_cast<SDL_Window*>(window);
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN &&
      event->window.windowID == SDL_GetWindowID(shown))
    NoteWindowForCrashBox(shown);
  return 1;
}

}  // namespace

SdlWindowBackend::SdlWindowBackend() {
  // The window's close button is a message to the game, never a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Before SDL's X video starts too, which puts back the handlers it found as it ends.
  X11ErrorHandlers::Install();
  video_ = StartVideo();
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
  // game's to carry out (Translate).
  window_ = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) return false;
  windowedWidth_ = width;
  windowedHeight_ = height;
  bell_.Attach(window_);
  NoteWindowForCrashBox(window_);
  SDL_AddEventWatch(NoteShownWindow, window_);
  translator_.SetClientSize(width, height);
  SDL_StartTextInput();
  if (fullScreen) SetFullScreen(true, 0, 0);
  return true;
}

void SdlWindowBackend::DestroyMainWindow() {
  if (window_ == nullptr) return;
  CrashHandler::SetWindow(0);
  SDL_DelEventWatch(NoteShownWindow, window_);
  SDL_DestroyWindow(window_);
  window_ = nullptr;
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
  AskManager(on);
  if (!on) {
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
    // The window manager gives the window back the size and place it had; one that lays it out
    // gives it its tile.
    FollowRealSize();
    KeepWindowedSize();
    int32_t w = 0;
    int32_t h = 0;
    GetClientSize(w, h);
    translator_.SetClientSize(w, h);
    return true;
  }
  // The window manager carries out full screen only for a window on the screen.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) SDL_ShowWindow(window_);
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
  RealSize(w, h);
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
  RealSize(w, h);
  return w >= screen.w && h >= screen.h;
}

void SdlWindowBackend::RealSize(int32_t& width, int32_t& height) const {
  if (X11WindowSize(window_, width, height)) return;
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  width = w;
  height = h;
}

void SdlWindowBackend::FollowRealSize() {
  int32_t real = 0;
  int32_t realHeight = 0;
  RealSize(real, realHeight);
  int recorded = 0;
  int recordedHeight = 0;
  SDL_GetWindowSize(window_, &recorded, &recordedHeight);
  if (real > 0 && realHeight > 0 && (real != recorded || realHeight != recordedHeight))
    SDL_SetWindowSize(window_, real, realHeight);
}

bool SdlWindowBackend::ManagerOffersSizes() const {
  return !x11_ || X11WindowManagerOffers(window_, "_NET_WM_ACTION_RESIZE") ||
         X11WindowManagerOffers(window_, "_NET_WM_ACTION_MAXIMIZE_VERT");
}

bool SdlWindowBackend::ManagerLaysOut() const {
  return x11_ && X11WindowManagerTellsActions(window_) && !ManagerOffersSizes();
}

void SdlWindowBackend::KeepWindowedSize() {
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int32_t w = 0;
  int32_t h = 0;
  RealSize(w, h);
  if ((w == windowedWidth_ && h == windowedHeight_) || ManagerFullScreen() || !ManagerOffersSizes()) return;
  if (!X11AskWindowSize(window_, windowedWidth_, windowedHeight_))
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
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
    if (!FollowWindowManager(event.window)) return;
  } else if (unsigned long serial = 0; X11WindowManagerStateChanged(event, window_, serial)) {
    FollowManagerState(serial);
  }
  translated_.clear();
  translator_.Translate(event, translated_);
  for (const WindowMessage& message : translated_) queue_.Post(message);
}

bool SdlWindowBackend::FollowWindowManager(const SDL_WindowEvent& event) {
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

void SdlWindowBackend::FollowMaximiseTakenAway() {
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

bool SdlWindowBackend::RequestWaitedOut() const {
  return managerRequest_ && managerRequest_->asksLeft == 0 && SDL_GetTicks() - managerRequest_->askedAt >= kAskAgainMs;
}

void SdlWindowBackend::AskManager(bool fullScreen) {
  // Only an X window manager lists the window's state. A Wayland compositor lists nothing, and a
  // wait for it to would run out and take the game out of the full screen it was given.
  if (!x11_) return;
  // With nothing of the game's waiting, what the window manager lists already needs no answer.
  if ((!managerRequest_ || RequestWaitedOut()) && fullScreen == ManagerFullScreen()) {
    managerRequest_.reset();
    return;
  }
  managerRequest_ = ManagerRequest{fullScreen, X11NextRequestNumber(window_), SDL_GetTicks(), kAsks - 1};
}

void SdlWindowBackend::AskManagerAgain() {
  if (!managerRequest_ || managerRequest_->asksLeft == 0 || SDL_GetTicks() - managerRequest_->askedAt < kAskAgainMs)
    return;
  X11AskWindowManagerState(window_, "_NET_WM_STATE_FULLSCREEN", managerRequest_->fullScreen);
  managerRequest_->askedAt = SDL_GetTicks();
  --managerRequest_->asksLeft;
}

void SdlWindowBackend::FollowManagerState(unsigned long serial) {
  const bool listed = ManagerFullScreen();
  const bool changed = listed != managerListed_;
  managerListed_ = listed;
  FollowMaximiseTakenAway();
  if (managerRequest_) {
    // Listing, at a change that came after the game's last request, what that asked: the window
    // manager has answered it. Anything else meanwhile is its late answer to a request before,
    // however late, as it answers in order.
    if (listed == managerRequest_->fullScreen && serial >= managerRequest_->serial) managerRequest_.reset();
  } else if (changed) {
    FollowManagerListing(listed);
  }
}

void SdlWindowBackend::FollowManagerOnceUnanswered() {
  if (!RequestWaitedOut()) return;
  managerRequest_.reset();
  managerListed_ = ManagerFullScreen();
  FollowManagerListing(managerListed_);
}

void SdlWindowBackend::FollowManagerListing(bool listed) {
  // SDL takes full screen away from a minimised window and asks for it again as the window comes
  // back: neither is the player's.
  const bool game = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (listed == game || IsMinimized()) return;
  queue_.Post(WindowMessage{WM_SYSCOMMAND, listed ? SC_MAXIMIZE : SC_RESTORE, 0});
}

bool SdlWindowBackend::ManagerFullScreen() const {
  return X11WindowManagerState(window_, "_NET_WM_STATE_FULLSCREEN");
}

void SdlWindowBackend::Pump() {
  if (!video_) return;
  AskManagerAgain();
  FollowManagerOnceUnanswered();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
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
  if (!BoxesSuppressed()) {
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
