#include "platform/SdlWindowBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EnvironmentGuard.h"
#include "ScratchFolder.h"
#include "platform/CrashHandler.h"
#include "platform/DisplayLoss.h"
#include "platform/SdlPictureBox.h"
#include "platform/StartSdlVideo.h"
#include "platform/VideoDriverOrder.h"
#include "platform/WindowMessages.h"
#include "platform/X11ErrorHandlers.h"
#include "platform/X11NativeWindow.h"
#include "platform/X11WindowManager.h"
#include "platform/X11WindowSize.h"

// Xlib's macros would clash with the names above.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Polls `done` until it holds, for at most half a minute.
bool Eventually(const std::function<bool()>& done) {
  for (int waited = 0; waited < 30000 && !done(); waited += 10) usleep(10000);
  return done();
}

// Ends a program of the test's, which leads a process group of its own, with whatever it started:
// continued (a held one takes no other signal), asked to end, and killed when it has not ended
// within a second (a manager can hang in its own handler). True once it is reaped, which is then
// waited for no longer than a second more.
bool End(pid_t id) {
  // Looked at without reaping it, so that its group stays its own until the rest is killed.
  const auto ended = [id] {
    for (int waited = 0; waited < 1000; waited += 10) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == id)
        return true;
      usleep(10000);
    }
    return false;
  };
  // The program itself too: it may not have made its group yet.
  const auto send = [id](int signal) {
    kill(-id, signal);
    kill(id, signal);
  };
  send(SIGCONT);
  send(SIGTERM);
  if (!ended()) {
    send(SIGKILL);
    if (!ended()) return false;
  }
  kill(-id, SIGKILL);
  return waitpid(id, nullptr, 0) == id;
}

// An X server of its own on a free display, in a process group of its own, ended with the test
// however the test ends.
class XServer {
public:
  XServer() {
    pipe_ = popen("echo $$; exec setsid Xvfb -displayfd 1 -noreset -screen 0 1024x768x24 -nolisten tcp 2>/dev/null",
                  "r");
    if (pipe_ != nullptr && std::fscanf(pipe_, "%d %d", &id_, &number_) != 2) {
      if (id_ <= 0 || End(id_)) pclose(pipe_);
      pipe_ = nullptr;
    }
  }
  ~XServer() {
    if (pipe_ != nullptr && End(id_)) pclose(pipe_);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Started() const { return pipe_ != nullptr; }
  pid_t Id() const { return id_; }
  // The value of DISPLAY that names it.
  std::string Display() const { return ":" + std::to_string(number_); }

private:
  FILE* pipe_ = nullptr;
  pid_t id_ = -1;
  int number_ = -1;
};

// The backend's window on an X server of the test's own, with no window manager: the server is
// the display of SDL's X video while it lasts.
struct BareXWindow {
  // False when there is no server or no window.
  bool Make() {
    if (!server.Started()) return false;
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    backend.emplace();
    return backend->CreateMainWindow("Quillomar", 800, 600, false);
  }

  XServer server;
  EnvironmentGuard display{"DISPLAY"}, driver{"SDL_VIDEODRIVER"};
  std::optional<SdlWindowBackend> backend;
};

// A private X server with a window manager on it (as the real-window test starts them), whose
// settings go to a home of its own.
class ManagedDisplay {
public:
  explicit ManagedDisplay(const std::string& manager) : manager_(manager) {
    // Each program's shell writes its own process id, which the program then takes over.
    server_ = popen("echo $$; exec setsid Xvfb -displayfd 1 -noreset -screen 0 1280x800x24 -nolisten tcp 2>/dev/null",
                    "r");
    int number = -1;
    if (server_ == nullptr || std::fscanf(server_, "%d %d", &serverId_, &number) != 2) return;
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    echo_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, echo_, PropertyChangeMask);
    ready_ = StartManager();
  }
  ~ManagedDisplay() {
    if (display_) XCloseDisplay(display_);
    // The stream's close waits for its program, so it is closed only once the program is reaped.
    for (const auto& [id, program] : {std::pair{managerId_, managerProgram_}, std::pair{serverId_, server_}}) {
      if (program && (id <= 0 || End(id))) pclose(program);
    }
  }
  ManagedDisplay(const ManagedDisplay&) = delete;
  ManagedDisplay& operator=(const ManagedDisplay&) = delete;

  bool Ready() const { return ready_; }
  // Starts the window manager; true once it is ready. A manager may name itself before it handles
  // the windows that come, and drop what came meanwhile, or frame them before it names itself
  // (and SDL, finding no name, takes the server for a bare one): it is ready once it has done both.
  bool StartManager() {
    managerProgram_ =
        popen(("echo $$; HOME='" + home_.Path() + "' exec setsid " + manager_ + " >/dev/null 2>&1").c_str(), "r");
    if (managerProgram_ == nullptr || std::fscanf(managerProgram_, "%d", &managerId_) != 1) return false;
    const ::Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    const bool ready = Eventually([&] {
      XMapWindow(display_, probe);
      ::Window root = 0, frame = 0, *children = nullptr;
      unsigned count = 0;
      XQueryTree(display_, probe, &root, &frame, &children, &count);
      if (children) XFree(children);
      Atom type = 0;
      int format = 0;
      unsigned long named = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(display_, root, Intern("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, AnyPropertyType, &type,
                         &format, &named, &after, &data);
      if (data) XFree(data);
      return frame != root && named == 1;
    });
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return ready;
  }
  // Ends the window manager, as its user or a crash does, and the requests it had not handled
  // go with it.
  void EndManager() {
    if (managerProgram_ && End(managerId_)) pclose(managerProgram_);
    managerProgram_ = nullptr;
    managerId_ = -1;
  }
  ::Display* X() const { return display_; }
  // A held manager answers nothing, as one on a loaded machine may not for a while. A manager
  // grabs the X server for moments, and one held in a grab would hold every other client with it,
  // the game and the test among them: it is held only where the server answers while it stands.
  void HoldManager(bool held) {
    if (managerId_ <= 0) return;
    if (!held) {
      kill(managerId_, SIGCONT);
      return;
    }
    const bool holding = Eventually([&] {
      kill(managerId_, SIGSTOP);
      if (Stopped() && ServerAnswers(1000)) return true;
      kill(managerId_, SIGCONT);
      ServerAnswers(30000);
      return false;
    });
    EXPECT_TRUE(holding) << manager_ << " was never held outside a grab of the X server";
  }
  Atom Intern(const char* name) const { return XInternAtom(display_, name, False); }

private:
  // Whether the window manager stands still (a stop signal takes effect on its own time).
  bool Stopped() const {
    return Eventually([&] {
      std::ifstream stat("/proc/" + std::to_string(managerId_) + "/stat");
      const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const size_t name = line.rfind(')');
      return name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'T';
    });
  }
  // Whether the X server answers the test within `milliseconds`: a change of a property of the
  // test's own window comes back as an event, read without a wait that could last for ever. An
  // answer that comes late is counted by the next look.
  bool ServerAnswers(int milliseconds) {
    XChangeProperty(display_, echo_, XA_CARDINAL, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&echoesAsked_), 1);
    XFlush(display_);
    ++echoesAsked_;
    for (int waited = 0;; waited += 10) {
      for (XEvent event; XCheckTypedWindowEvent(display_, echo_, PropertyNotify, &event);) ++echoesHeard_;
      if (echoesHeard_ == echoesAsked_) return true;
      if (waited >= milliseconds) return false;
      usleep(10000);
    }
  }

  // Put back once the programs have ended.
  EnvironmentGuard displayVariable_{"DISPLAY"}, driverVariable_{"SDL_VIDEODRIVER"};
  ScratchFolder home_;
  const std::string manager_;
  FILE* server_ = nullptr;
  FILE* managerProgram_ = nullptr;
  pid_t serverId_ = -1;
  pid_t managerId_ = -1;
  ::Display* display_ = nullptr;
  ::Window echo_ = 0;
  long echoesAsked_ = 0;
  long echoesHeard_ = 0;
  bool ready_ = false;
};

// The dummy video driver needs no display; it is SDL's own, so the real backend runs.
class SdlWindowBackendTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(SdlWindowBackendTest, WindowHasTheExactClientSize) {
  SdlWindowBackend backend;
  ASSERT_TRUE(backend.HasVideo());
  ASSERT_TRUE(backend.CreateMainWindow("Quillomar \xE9", 800, 600, false));
  EXPECT_FALSE(backend.CreateMainWindow("again", 800, 600, false));
  int32_t w = 0, h = 0;
  backend.GetClientSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_STREQ(SDL_GetWindowTitle(backend.NativeWindow()), "Quillomar \xC3\xA9");
  // Not an X window: the full screen SDL reports is the one there is.
  EXPECT_TRUE(backend.SetFullScreen(true, 0, 0));
  EXPECT_TRUE(backend.IsFullScreen());
  backend.ShowWindow();
  backend.DestroyMainWindow();
  EXPECT_FALSE(backend.HasWindow());
}

TEST_F(SdlWindowBackendTest, QuitAndPostedMessagesComeThroughTheWait) {
  SdlWindowBackend backend;
  backend.PostMessage(WindowMessage{WM_CHAR, 'q', 0});
  backend.PostQuit(7);
  WindowMessage m;
  backend.WaitMessage(m);
  EXPECT_EQ(m.message, WM_CHAR);
  backend.WaitMessage(m);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(SdlWindowBackendTest, FrameTimerWakesTheWait) {
  SdlWindowBackend backend;
  backend.SetTimer(36211, 5);
  WindowMessage m;
  backend.WaitMessage(m);
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 36211u);
}

TEST_F(SdlWindowBackendTest, MessageBoxWithoutADisplayAnswersTheFirstButton) {
  SdlWindowBackend backend;
  setenv("QUILLOMAR_TEST", "1", 1);
  EXPECT_EQ(backend.MessageBox("text", "Quillomar", MB_OK | MB_ICONHAND), IDOK);
  EXPECT_EQ(backend.MessageBox("keep?", "Quillomar", MB_YESNO), IDYES);
}

// Started where there is no display at all (a remote shell), SDL's own pick would end at its
// offscreen driver and the game would run where no one sees it.
TEST(StartSdlVideo, WithNoDisplayAnywhereNoDriverThatShowsNothingStarts) {
  EnvironmentGuard display{"DISPLAY"}, wayland{"WAYLAND_DISPLAY"}, driver{"SDL_VIDEODRIVER"}, runtime{"XDG_RUNTIME_DIR"};
  ScratchFolder emptyRuntime;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  setenv("XDG_RUNTIME_DIR", emptyRuntime.Path().c_str(), 1);
  if (StartSdlVideo()) {
    // A machine whose console SDL can draw on has a driver that shows the game.
    const std::string started = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_NE(started, "offscreen");
    EXPECT_NE(started, "dummy");
  }
}

TEST_F(SdlWindowBackendTest, CursorsAreMadeAndCheckedForSize) {
  SdlWindowBackend backend;
  ASSERT_TRUE(backend.CreateMainWindow("Quillomar", 800, 600, false));
  std::vector<uint8_t> pixels(32 * 32 * 4, 0xFF);
  EXPECT_EQ(backend.CreateColorCursor(pixels.data(), 32, 32, 32, 0), 0u);
  EXPECT_EQ(backend.CreateColorCursor(pixels.data(), 0, 32, 0, 0), 0u);
  const CursorId made = backend.CreateColorCursor(pixels.data(), 32, 32, 3, 4);
  backend.SetCursor(made);
  backend.SetCursor(0);
}

// SDL's own order without a wish; a wish for one desktop driver falls back on the other, named
// as SDL takes names (any case, a list), and a wish for neither stands alone.
TEST(VideoDriverOrder, TheOtherDesktopDriverComesBehindTheOneAskedFor) {
  using Order = std::vector<std::string>;
  EXPECT_EQ(VideoDriverOrder(""), (Order{"x11", "wayland", ""}));
  EXPECT_EQ(VideoDriverOrder("Wayland"), (Order{"wayland", "x11"}));
  EXPECT_EQ(VideoDriverOrder("kmsdrm,,X11"), (Order{"kmsdrm", "x11", "wayland"}));
  EXPECT_EQ(VideoDriverOrder("wayland,x11"), (Order{"wayland", "x11"}));
  EXPECT_EQ(VideoDriverOrder("dummy"), (Order{"dummy"}));
}

// Xlib ends a process whose display is lost through exit(), whose destructors then wait for ever
// on the dead connection (the game's backend is a static's). Instead the process ends at once,
// with what its keeper keeps kept and one line said.
TEST(SdlWindowBackendOnX, ALostDisplayEndsTheProcessWithWhatItKeeps) {
  ScratchFolder folder;
  const XServer server;
  ASSERT_TRUE(server.Started()) << "Xvfb is needed";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  ChildProcess game;
  if (game.InChild()) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const int said = open((folder / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
    if (said < 0 || dup2(said, STDERR_FILENO) < 0) _exit(102);
    static SdlWindowBackend backend;
    if (!backend.CreateMainWindow("Quillomar", 800, 600, false)) _exit(100);
    backend.SetDisplayLostKeeper([&] { std::ofstream(folder / "kept") << "kept"; });
    backend.ShowWindow();
    if (write(ready[1], "r", 1) != 1) _exit(101);
    for (WindowMessage m;;) backend.WaitMessage(m);
  }
  close(ready[1]);
  pollfd shown{ready[0], POLLIN, 0};
  char answer = 0;
  EXPECT_TRUE(poll(&shown, 1, 60000) == 1 && read(ready[0], &answer, 1) == 1);
  close(ready[0]);
  kill(server.Id(), SIGKILL);
  const int status = game.Wait(std::chrono::seconds(30));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == DisplayLoss::kStatus) << status;
  EXPECT_TRUE(std::ifstream(folder / "kept").good());
  std::ifstream said(folder / "stderr");
  const std::string told((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  EXPECT_NE(told.find("was lost"), std::string::npos) << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
}

// SDL puts back the error handler it found as its X video ends, and the connection's close then
// hears the server's answers to what was sent before: an error among them, as a request about a
// window already gone, is written and the process ends as it chose.
TEST(SdlWindowBackendOnX, AnErrorHeardAsTheVideoEndsLeavesTheExitStatusAlone) {
  ScratchFolder folder;
  const XServer server;
  ASSERT_TRUE(server.Started()) << "Xvfb is needed";
  ChildProcess game;
  if (game.InChild()) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const int said = open((folder / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
    if (said < 0 || dup2(said, STDERR_FILENO) < 0) _exit(102);
    {
      SdlWindowBackend backend;
      if (!backend.CreateMainWindow("Quillomar", 800, 600, false)) _exit(100);
      backend.ShowWindow();
      X11NativeWindow native;
      if (!X11NativeWindowOf(backend.NativeWindow(), native)) _exit(101);
      backend.DestroyMainWindow();
      XDeleteProperty(native.display, native.window, XA_WM_NAME);
    }
    _exit(0);
  }
  const int status = game.Wait(std::chrono::seconds(30));
  std::ifstream said(folder / "stderr");
  const std::string told((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << told;
  EXPECT_NE(told.find("X error ignored"), std::string::npos) << told;
}

// SDL makes a new X window when a renderer needs one of another kind, and shows it at once in
// place of a shown one. A crash at any moment after that names the new window to its box, which
// takes it out of the way.
TEST(SdlWindowBackendOnX, ACrashNamesTheWindowSdlMadeAnewToItsBox) {
  ScratchFolder folder;
  BareXWindow bare;
  ASSERT_TRUE(bare.Make()) << "Xvfb is needed";
  SdlWindowBackend& backend = *bare.backend;
  backend.ShowWindow();
  X11NativeWindow first, made;
  ASSERT_TRUE(X11NativeWindowOf(backend.NativeWindow(), first));
#ifdef __SANITIZE_ADDRESS__
  // The OpenGL driver keeps state it makes once in its own globals, which the end of the video
  // unmaps with the driver: what it held would then be reported as leaked.
  __lsan_disable();
#endif
  SDL_Renderer* renderer = SDL_CreateRenderer(backend.NativeWindow(), -1, SDL_RENDERER_ACCELERATED);
#ifdef __SANITIZE_ADDRESS__
  __lsan_enable();
#endif
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  ASSERT_TRUE(X11NativeWindowOf(backend.NativeWindow(), made));
  EXPECT_NE(made.window, first.window);
  const std::string said = folder / "window";
  ChildProcess crashed;
  if (crashed.InChild()) {
    CrashHandler::Install();
    const std::string script = "printf %s \"$2\" > '" + said + "'";
    const char* box[] = {"/bin/sh", "-c", script.c_str()};
    if (!CrashHandler::SetBoxCommand(box, 3)) _exit(90);
    raise(SIGSEGV);
    _exit(91);
  }
  const int status = crashed.Wait(std::chrono::seconds(30));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  char hex[24];
  std::snprintf(hex, sizeof hex, "%lX", made.window);
  std::ifstream window(said);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(window)), std::istreambuf_iterator<char>()), hex);
  SDL_DestroyRenderer(renderer);
}

// The window manager's lists are read whole, however many atoms come before the one looked for.
TEST(SdlWindowBackendOnX, TheWindowManagersListsAreReadWhole) {
  BareXWindow bare;
  ASSERT_TRUE(bare.Make()) << "Xvfb is needed";
  SDL_Window* window = bare.backend->NativeWindow();
  X11NativeWindow native;
  ASSERT_TRUE(X11NativeWindowOf(window, native));
  const auto write = [&](const char* list, const char* last) {
    std::vector<Atom> atoms;
    for (int i = 0; i < 300; ++i)
      atoms.push_back(XInternAtom(native.display, ("_QUILLOMAR_OTHER_" + std::to_string(i)).c_str(), False));
    atoms.push_back(XInternAtom(native.display, last, False));
    XChangeProperty(native.display, native.window, XInternAtom(native.display, list, False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  };
  write("_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
  write("_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE");
  XSync(native.display, False);
  EXPECT_TRUE(X11WindowManagerState(window, "_NET_WM_STATE_FULLSCREEN"));
  EXPECT_TRUE(X11WindowManagerOffers(window, "_NET_WM_ACTION_RESIZE"));
  EXPECT_FALSE(X11WindowManagerOffers(window, "_NET_WM_ACTION_MAXIMIZE_VERT"));
}

// The backend's window, shown under a window manager, with the means a desktop has to act on it
// (its keys, a tiling layout) and a watch on what the backend makes of it.
class ManagedWindow : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_TRUE(display.Ready()) << "Xvfb and " << GetParam() << " are needed: ./dev installs them";
    ASSERT_TRUE(backend.CreateMainWindow("Quillomar", 800, 600, false)) << SDL_GetError();
    backend.ShowWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(backend.NativeWindow(), &info));
    window = info.info.x11.window;
    gameConnection = info.info.x11.display;
  }

  // Asks the window manager, as a desktop's key or a tiling layout does, to add (or remove, or
  // toggle) states.
  void Ask(const char* state, const char* other = nullptr, long action = 1) {
    XEvent request{};
    request.xclient = {ClientMessage, 0, False, display.X(), window, display.Intern("_NET_WM_STATE"), 32, {}};
    request.xclient.data.l[0] = action;
    request.xclient.data.l[1] = static_cast<long>(display.Intern(state));
    request.xclient.data.l[2] = other ? static_cast<long>(display.Intern(other)) : 0;
    XSendEvent(display.X(), DefaultRootWindow(display.X()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(display.X());
  }
  bool Lists(const char* state) const { return X11WindowManagerState(backend.NativeWindow(), state); }
  bool Listed() const { return Lists("_NET_WM_STATE_FULLSCREEN"); }
  // Handles the window's events until the message has come (any, when 0) and `settled` holds,
  // and counts the maximise and restore commands on the way.
  bool Handle(const std::function<bool()>& settled, uint32_t message = 0, uint64_t wParam = 0, int64_t lParam = 0) {
    bool seen = message == 0;
    return Eventually([&] {
      for (WindowMessage m; backend.PeekMessage(m);) {
        seen = seen || (m.message == message && m.wParam == wParam && m.lParam == lParam);
        maximised += m.message == WM_SYSCOMMAND && m.wParam == SC_MAXIMIZE;
        restored += m.message == WM_SYSCOMMAND && m.wParam == SC_RESTORE;
      }
      return seen && settled();
    });
  }
  // Once the window manager has carried out states asked after the game's requests, it has
  // answered them all: it answers in order. The states asked are ones no manager ties to its
  // full screen (fluxbox lists ABOVE with it, so a look at that one between its answers could
  // take its toggle for none), and every manager here carries out one of them at least.
  bool AnsweredAll(const std::function<bool()>& settled) {
    const auto marks = [&] { return std::pair{Lists("_NET_WM_STATE_STICKY"), Lists("_NET_WM_STATE_SKIP_PAGER")}; };
    const auto before = marks();
    Ask("_NET_WM_STATE_STICKY", nullptr, 2);
    Ask("_NET_WM_STATE_SKIP_PAGER", nullptr, 2);
    return Handle([&] { return marks() != before && settled(); });
  }
  // SDL records the size the window really has, which the window surface and the picture's place
  // are made from.
  bool SizeRecorded() const {
    int32_t width = 0, height = 0, recordedWidth = 0, recordedHeight = 0;
    backend.GetClientSize(recordedWidth, recordedHeight);
    return X11WindowSize(backend.NativeWindow(), width, height) &&
           MakeCoordParam(width, height) == MakeCoordParam(recordedWidth, recordedHeight);
  }
  // Two switches of the game's with the window manager held over both (a loaded desktop's is), so
  // that it answers both late; a full screen it has not carried out leaves no size of its in SDL's
  // record.
  void SwitchTwiceHeld(bool last) {
    display.HoldManager(true);
    ASSERT_TRUE(backend.SetFullScreen(!last, 0, 0));
    ASSERT_TRUE(backend.SetFullScreen(last, 0, 0));
    EXPECT_TRUE(last || SizeRecorded());
    const uint32_t heldUntil = SDL_GetTicks() + 500;
    Handle([&] { return SDL_GetTicks() >= heldUntil; });
    display.HoldManager(false);
  }

  ManagedDisplay display{GetParam()};
  SdlWindowBackend backend;
  ::Window window = 0;
  ::Display* gameConnection = nullptr;
  int maximised = 0, restored = 0;
  const std::function<bool()> inFullScreen = [this] { return backend.IsFullScreen() && Listed(); };
};

// A window of one fixed size is offered no maximise by the window manager. Ours is: the request
// comes as the system command (which the game turns into full screen), and the window stays
// 800x600 through it and through resizes. The window manager's own full screen is the command too,
// and its taking full screen away is the restore command; its late answers to the game's own
// switches are neither. Light window managers list their state at other moments of a switch.
class UnderAWindowManager : public ManagedWindow {};

TEST_P(UnderAWindowManager, AMaximiseComesAsTheCommandAndTheWindowKeepsItsSize) {
  // A request of the game's own connection on another client's window that is gone (SDL asks
  // about its frame, which a manager may have remade by then), or one the server refuses about
  // the game's own window, is written once for each kind, and the game goes on.
  const ::Window gone = XCreateSimpleWindow(display.X(), DefaultRootWindow(display.X()), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display.X(), gone);
  XSync(display.X(), False);
  testing::internal::CaptureStderr();
  for (int again = 0; again < 2; ++again) {
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    EXPECT_FALSE(XTranslateCoordinates(gameConnection, gone, DefaultRootWindow(display.X()), 0, 0, &x, &y,
                                       &child));
    EXPECT_FALSE(XGetGeometry(gameConnection, gone, &root, &x, &y, &w, &h, &border, &depth));
    XDeleteProperty(gameConnection, window, 0x7FFFFFF);
    XSync(gameConnection, False);
  }
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 3) << told;
  for (const char* request : {"X_TranslateCoords", "X_GetGeometry", "X_DeleteProperty"})
    EXPECT_NE(told.find(request), std::string::npos) << request << " in " << told;
  // The window manager holds the window unmaximised at the size: a resize sent before its restore
  // could be undone by it.
  const auto atSize = [&](int32_t w, int32_t h) {
    int32_t width = 0, height = 0;
    return X11WindowSize(backend.NativeWindow(), width, height) && width == w && height == h &&
           !X11WindowManagerState(backend.NativeWindow(), "_NET_WM_STATE_MAXIMIZED_VERT");
  };
  const auto came = [&](uint32_t message, uint64_t wParam, int64_t lParam, int32_t w = 800, int32_t h = 600) {
    return Handle([&] { return atSize(w, h); }, message, wParam, lParam);
  };
  const auto windowed = [&] { return Handle([&] { return !Listed() && atSize(800, 600); }); };

  Ask("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  EXPECT_TRUE(came(WM_SYSCOMMAND, SC_MAXIMIZE, 0));
  // So is one of a window manager that publishes none of the actions it offers, as the X servers
  // of Wayland compositors and tiling managers do, once it gives the window back its size.
  const Atom actions = display.Intern("_NET_WM_ALLOWED_ACTIONS");
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* offered = nullptr;
  ASSERT_EQ(XGetWindowProperty(display.X(), window, actions, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                               &offered),
            Success);
  XDeleteProperty(display.X(), window, actions);
  Ask("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  EXPECT_TRUE(came(WM_SYSCOMMAND, SC_MAXIMIZE, 0));
  XChangeProperty(display.X(), window, actions, XA_ATOM, 32, PropModeReplace, offered, static_cast<int>(count));
  if (offered) XFree(offered);
  for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{1000, 600}}) {
    XResizeWindow(display.X(), window, w, h);
    XFlush(display.X());
    EXPECT_TRUE(came(WM_SIZE, SIZE_RESTORED, MakeCoordParam(w, h))) << w << "x" << h;
  }
  // Its own full screen, listed after another state, fills the screen and is the game's too.
  const int32_t screenWidth = DisplayWidth(display.X(), 0), screenHeight = DisplayHeight(display.X(), 0);
  Ask("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SKIP_TASKBAR");
  EXPECT_TRUE(came(WM_SYSCOMMAND, SC_MAXIMIZE, 0, screenWidth, screenHeight));
  // Nor is the window sent back to its windowed size meanwhile, which SDL would record as its own.
  int32_t clientWidth = 0, clientHeight = 0;
  backend.GetClientSize(clientWidth, clientHeight);
  EXPECT_EQ(MakeCoordParam(clientWidth, clientHeight), MakeCoordParam(screenWidth, screenHeight));
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  EXPECT_TRUE(Handle(inFullScreen));
  // Its taking it away, also before the game handles another event (the key pressed twice in
  // quick order), and after each of many switches of the game's own.
  maximised = restored = 0;
  for (int cycle = 0; cycle < 20; ++cycle) {
    if (cycle > 0) {
      ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
      EXPECT_TRUE(Handle(inFullScreen)) << cycle;
    }
    Ask("_NET_WM_STATE_FULLSCREEN", nullptr, 0);
    if (cycle == 0) {
      EXPECT_TRUE(Eventually([&] { return !Listed(); }));
    }
    EXPECT_TRUE(came(WM_SYSCOMMAND, SC_RESTORE, 0)) << cycle;
    ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
    EXPECT_TRUE(windowed()) << cycle;
  }
  EXPECT_EQ(restored, 20);
  // The game's own switches are none of its own, also while the window manager is held (as a
  // loaded or animating desktop's is) until the wait has run out, or around the game's leave;
  // nor is SDL's taking full screen away from a minimised window. After each, its key is.
  maximised = restored = 0;
  const auto leaveByTheKey = [&] {
    Ask("_NET_WM_STATE_FULLSCREEN", nullptr, 0);
    EXPECT_TRUE(came(WM_SYSCOMMAND, SC_RESTORE, 0));
    ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
    EXPECT_TRUE(windowed());
  };
  for (const bool held : {false, true}) {
    display.HoldManager(held);
    ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
    display.HoldManager(false);
    EXPECT_TRUE(Handle(inFullScreen)) << held;
    leaveByTheKey();
    ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
    EXPECT_TRUE(Handle(inFullScreen)) << held;
    display.HoldManager(held);
    ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
    const uint32_t heldUntil = SDL_GetTicks() + 500;
    Handle([&] { return SDL_GetTicks() >= heldUntil; });
    display.HoldManager(false);
    EXPECT_TRUE(windowed()) << held;
  }
  // A request the window manager never hears (it ended as the game asked, and another came in its
  // place) is asked again until it is carried out.
  display.EndManager();
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  ASSERT_TRUE(display.StartManager());
  EXPECT_TRUE(Handle(inFullScreen));
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  EXPECT_TRUE(windowed());
  // Two switches with it held over both, either way: its late answer to the first is none of its
  // own, and the window ends as the game last asked.
  for (const bool last : {false, true}) {
    if (last) {
      ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
      EXPECT_TRUE(Handle(inFullScreen));
    }
    SwitchTwiceHeld(last);
    EXPECT_TRUE(AnsweredAll([&] { return last ? inFullScreen() : !Listed() && atSize(800, 600); })) << last;
  }
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  EXPECT_TRUE(Handle(inFullScreen));
  XIconifyWindow(display.X(), window, 0);
  XFlush(display.X());
  EXPECT_TRUE(Handle([&] { return backend.IsMinimized(); }));
  backend.Raise();
  EXPECT_TRUE(Handle(inFullScreen));
  leaveByTheKey();
  EXPECT_EQ(maximised, 0);
  EXPECT_EQ(restored, 3);
  // Its key right after it carried out the game's full screen, before the game read its word of
  // that (a game held up on a loaded machine: here it asks while the manager is held, and looks
  // at nothing until the manager has done both), is its own too.
  display.HoldManager(true);
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  display.HoldManager(false);
  EXPECT_TRUE(Eventually([&] {
    int32_t width = 0, height = 0;
    return Listed() && X11WindowSize(backend.NativeWindow(), width, height) && width == screenWidth &&
           height == screenHeight;
  }));
  Ask("_NET_WM_STATE_FULLSCREEN", nullptr, 0);
  EXPECT_TRUE(Eventually([&] { return !Listed(); }));
  EXPECT_TRUE(came(WM_SYSCOMMAND, SC_RESTORE, 0));
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  EXPECT_TRUE(windowed());

  // The bell rings on the window's server, also once the window is gone.
  int opcode = 0, xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  ASSERT_TRUE(XkbQueryExtension(display.X(), &opcode, &xkbEvent, &error, &major, &minor));
  XkbSelectEvents(display.X(), XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  XSync(display.X(), False);
  backend.DestroyMainWindow();
  backend.Beep();
  bool rang = false;
  EXPECT_TRUE(Eventually([&] {
    for (XEvent event; XPending(display.X());) {
      XNextEvent(display.X(), &event);
      rang = rang || (event.type == xkbEvent && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify);
    }
    return rang;
  }));
}

// The crash's box takes the keyboard, and answers Return, Enter, Escape, a click on its button and
// its close through the window manager; an X error its end hears (here one of a request about a
// window gone, sent as it takes a key) changes nothing of its answer.
TEST(PictureBoxUnderAWindowManager, AnswersItsKeysItsButtonAndItsClose) {
  ManagedDisplay display("openbox");
  ASSERT_TRUE(display.Ready()) << "Xvfb and openbox are needed: ./dev installs them";
  const std::vector<uint8_t> picture(200 * 100 * 4, 0x80);
  for (const std::string answer : {"key Return", "key KP_Enter", "key Escape", "click", "close"}) {
    ChildProcess box;
    if (box.InChild()) {
      SDL_AddEventWatch(
          [](void*, SDL_Event* event) {
            X11NativeWindow native;
            if (event->type == SDL_KEYDOWN && X11NativeWindowOf(SDL_GetWindowFromID(event->key.windowID), native))
              XDeleteProperty(native.display, 0x7FFFFFF, XA_WM_NAME);
            return 1;
          },
          nullptr);
      _exit(ShowPictureBox(picture.data(), 200, 100, "Answer me", {60, 60, 140, 90}, false) ? 0 : 1);
    }
    // Until the box has the keyboard (xdotool's search fails when a window goes as it looks).
    const std::string focused = "for _ in $(seq 300); do id=$(xdotool search --onlyvisible --pid " + std::to_string(box.Pid()) +
                                " --name '^Answer me$' 2>/dev/null | head -n 1); [ -n \"$id\" ] && [ \"$(xdotool "
                                "getwindowfocus 2>/dev/null)\" = \"$id\" ] && break; sleep 0.1; done; [ -n \"$id\" ] && ";
    const std::string give = answer == "close"   ? "wmctrl -i -c \"$id\""
                             : answer == "click" ? "xdotool mousemove --window \"$id\" 100 75 click 1"
                                                 : "xdotool " + answer;
    EXPECT_EQ(std::system((focused + give).c_str()), 0) << answer;
    const int status = box.Wait(std::chrono::seconds(30));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << answer << " " << status;
  }
}

INSTANTIATE_TEST_SUITE_P(LightManagers, UnderAWindowManager,
                         ::testing::Values("openbox", "fluxbox", "icewm", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A tiling window manager gives the window the size of its tile, which the window keeps and SDL
// records (the window surface and the picture's place are made from that record), before and
// after full screen, the game's and the manager's. A layout's maximise (a compositor's window
// manager marks its tiled windows so) is none of the player's; the manager's full screen is, both
// ways; and two switches with it held end as the game last asked.
class UnderATilingManager : public ManagedWindow {};

TEST_P(UnderATilingManager, TheWindowFillsItsTileAndTheLayoutsMaximiseIsNoneOfThePlayers) {
  const int64_t screen = MakeCoordParam(DisplayWidth(display.X(), 0), DisplayHeight(display.X(), 0));
  const std::function<bool()> tiled = [&] {
    int32_t width = 0, height = 0;
    if (Listed() || !SizeRecorded() || !X11WindowSize(backend.NativeWindow(), width, height)) return false;
    const int64_t size = MakeCoordParam(width, height);
    return size != MakeCoordParam(800, 600) && size != screen;
  };
  EXPECT_TRUE(Handle(tiled));
  const Atom layoutStates[] = {display.Intern("_NET_WM_STATE_MAXIMIZED_VERT"),
                               display.Intern("_NET_WM_STATE_MAXIMIZED_HORZ")};
  XChangeProperty(display.X(), window, display.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(layoutStates), 2);
  XFlush(display.X());
  EXPECT_TRUE(Handle([&] { return (SDL_GetWindowFlags(backend.NativeWindow()) & SDL_WINDOW_MAXIMIZED) != 0; }));
  EXPECT_EQ(maximised, 0);
  EXPECT_TRUE(tiled());

  Ask("_NET_WM_STATE_FULLSCREEN");
  EXPECT_TRUE(Handle([&] { return Listed(); }, WM_SYSCOMMAND, SC_MAXIMIZE, 0));
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  EXPECT_TRUE(Handle(inFullScreen));
  Ask("_NET_WM_STATE_FULLSCREEN", nullptr, 0);
  EXPECT_TRUE(Handle([&] { return !Listed(); }, WM_SYSCOMMAND, SC_RESTORE, 0));
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  EXPECT_TRUE(Handle(tiled));
  for (const bool last : {false, true}) {
    if (last) {
      ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
      EXPECT_TRUE(Handle(inFullScreen));
    }
    SwitchTwiceHeld(last);
    EXPECT_TRUE(AnsweredAll(last ? inFullScreen : tiled)) << last;
  }
  // The manager's answer to the first of two switches is none of its own however late it comes,
  // also once that switch alone would have waited long enough: written here as the manager
  // writes it, while it is held after the second. The window's close button, pressed after it,
  // comes to the game once the answer has.
  display.HoldManager(true);
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  const uint32_t heldUntil = SDL_GetTicks() + 3500;
  Handle([&] { return SDL_GetTicks() >= heldUntil; });
  XChangeProperty(display.X(), window, display.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace, nullptr, 0);
  XEvent close{};
  close.xclient = {ClientMessage, 0, False, display.X(), window, display.Intern("WM_PROTOCOLS"), 32, {}};
  close.xclient.data.l[0] = static_cast<long>(display.Intern("WM_DELETE_WINDOW"));
  XSendEvent(display.X(), window, False, NoEventMask, &close);
  XFlush(display.X());
  EXPECT_TRUE(Handle([] { return true; }, WM_SYSCOMMAND, SC_CLOSE, 0));
  display.HoldManager(false);
  EXPECT_TRUE(AnsweredAll(inFullScreen));
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  EXPECT_TRUE(Handle(tiled));
  EXPECT_EQ(maximised, 1);
  EXPECT_EQ(restored, 1);
  // Once its wait has run out (a manager that hangs), what the window manager lists is the
  // truth, and the game is told.
  display.HoldManager(true);
  ASSERT_TRUE(backend.SetFullScreen(true, 0, 0));
  EXPECT_TRUE(Handle([] { return true; }, WM_SYSCOMMAND, SC_RESTORE, 0));
  ASSERT_TRUE(backend.SetFullScreen(false, 0, 0));
  display.HoldManager(false);
  EXPECT_TRUE(AnsweredAll(tiled));
}

INSTANTIATE_TEST_SUITE_P(TilingManagers, UnderATilingManager, ::testing::Values("i3 -c /dev/null"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string command = info.param;
                           return command.substr(0, command.find(' '));
                         });

}  // namespace
