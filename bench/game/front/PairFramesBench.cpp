// A pair taken with the hint on the free-play page, with the packed pictures and fonts: the hint,
// a fifth of a second of its wobble, the two clicks and the second that follows (both flights to
// the tray, the rising score, the counters), 49 frames of 25 ms, drawn on the software path and
// presented full screen at 1920x1080 and 3840x2160, by regions and whole. The figure is the
// processor time of the whole process per pair (the scaling shares its work with threads), on
// SDL's dummy video driver, so what a display server spends on showing the picture is not in
// it. Rounds are interleaved and times are medians (bench/MedianRuns.h).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/ExeResources.h"
#include "bench/MedianRuns.h"
#include "framework/core/PackFile.h"
#include "framework/core/ResourceModules.h"
#include "framework/gfx/ImageOpsBinding.h"
#include "framework/gfx/SdlDisplayDevice.h"
#include "framework/gfx/SdlFrameBackend.h"
#include "framework/ui/FrameClock.h"
#include "framework/ui/ManagerWindow.h"
#include "framework/ui/ScreenManager.h"
#include "game/front/GameFlow.h"
#include "game/front/LayoutSelectScreen.h"
#include "game/model/PlayerFolders.h"
#include "game/model/Tile.h"
#include "game/play/Board.h"
#include "game/play/PlayScreen.h"

namespace {

struct Size {
    int32_t width;
    int32_t height;
};

constexpr Size kSizes[] = {{1920, 1080}, {3840, 2160}};
constexpr uint32_t kFrameMs = 25;

// Time moves only as the frames say.
class BenchClock : public FrameClock {
public:
    uint32_t now = 100000;
    uint32_t Now() override { return now; }
    void Sleep(uint32_t milliseconds) override { now += milliseconds; }
};

// A window with the pointer resting in it.
class BenchWindow : public ManagerWindow {
public:
    bool HasHandle() const override { return true; }
    void GetCursorPos(int32_t& x, int32_t& y) const override {
        x = cursorX;
        y = cursorY;
    }
    bool IsPointerOverWindow() const override { return true; }
    uint32_t GetKeyState() const override { return 0; }
    void SetSystemCursor(int32_t) override {}
    void SetMouseCapture(bool) override {}
    void StartFrameTimer(uint32_t) override {}
    void StopFrameTimer() override {}
    void RequestQuit() override {}

    int32_t cursorX = 0;
    int32_t cursorY = 0;
};

// The free-play page of the first layout, full screen on a hidden window of the given size.
class Page {
public:
    Page(Size size, bool byRegions)
        : size_(size),
          window_(SDL_CreateWindow("bench", 0, 0, size.width, size.height, SDL_WINDOW_HIDDEN)),
          display_([this](bool quads) -> std::unique_ptr<RenderBackend> {
              if (quads || !window_) return nullptr;
              return SdlFrameBackend::Create(window_);
          },
                   settings_, ScreenOf(size), nullptr, nullptr),
          manager_(display_, clock_, nullptr) {
        display_.SetDrawByRegions(byRegions);
        if (!window_ || !manager_.Start(&pointer_, true, kFrameMs)) return;
        FreePlayChoice choice;
        choice.layoutId = PlayScreen::kFirstFreeLayoutResource;
        choice.name = "Layout";
        play_ = static_cast<PlayScreen*>(GameFlow::NewFreePlayScreen(choice));
        manager_.BeginTransition(play_);
        // The change of place and the tiles' entry.
        Frames(120);
    }
    ~Page() {
        manager_.ClearScreens(false);
        manager_.Stop();
        if (window_) SDL_DestroyWindow(window_);
    }

    bool Ready() const { return play_ != nullptr && display_.IsFullScreen(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.now += kFrameMs;
            manager_.OnFrameTimer();
        }
    }

    // The hint, a moment of its wobble, then a click on each hinted tile; false when the hint
    // finds no pair.
    bool TakeHintedPair() {
        Board* board = play_->GetBoard();
        play_->SendCommand(Board::kCmdHintFree);
        const std::vector<Tile*> tiles = board->HintTiles();
        if (tiles.size() < 2) return false;
        Frames(8);
        for (size_t i = 0; i < 2; ++i) {
            int32_t x = 0, y = 0;
            board->GetAbsolutePosition(x, y);
            x += tiles[i]->screenRect.left + board->OffsetX() + 24;
            y += tiles[i]->screenRect.top + board->OffsetY() + 28;
            // Where the pointer lies on the stretched screen.
            x = x * size_.width / 800;
            y = y * size_.height / 600;
            pointer_.cursorX = x;
            pointer_.cursorY = y;
            manager_.OnLButtonDown(1, x, y);
            manager_.OnLButtonUp(0, x, y);
        }
        return true;
    }

    // The same layout dealt anew, with any box that the end of the last deal opened closed.
    void NewDeal() {
        while (manager_.GetTopScreen() != play_ && manager_.GetScreens().size() > 1) manager_.PopScreens(false, 1);
        play_->NewDeal();
        Frames(40);
    }

private:
    static SdlDisplayDevice::Environment ScreenOf(Size size) {
        SdlDisplayDevice::Environment environment;
        environment.desktopWidth = environment.screenWidth = size.width;
        environment.desktopHeight = environment.screenHeight = size.height;
        return environment;
    }

    Size size_;
    SDL_Window* window_;
    DisplaySettings settings_;
    SdlDisplayDevice display_;
    BenchClock clock_;
    BenchWindow pointer_;
    ScreenManager manager_;
    PlayScreen* play_ = nullptr;
};

std::string Name(Size size, bool byRegions) {
    return std::string("pair/") + std::to_string(size.width) + "x" + std::to_string(size.height) +
           (byRegions ? "/regions" : "/whole");
}

void Pair(benchmark::State& state, Size size, bool byRegions) {
    Page page(size, byRegions);
    if (!page.Ready()) {
        state.SkipWithError("no full-screen page");
        return;
    }
    for (auto _ : state) {
        if (!page.TakeHintedPair()) {
            state.PauseTiming();
            page.NewDeal();
            state.ResumeTiming();
            page.TakeHintedPair();
        }
        page.Frames(41);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    PackFile pack;
    if (!pack.Open(QM_PACK_PATH)) return 1;
    SetAssetModule(&pack);
    SetExeModule(&ExeResources());
    const std::filesystem::path players = std::filesystem::temp_directory_path() /
                                          ("qm_bench_pair_" + std::to_string(getpid()));
    std::filesystem::create_directories(players);
    PlayerFolders::Set((players.string() + "/").c_str(), "/opt/quillomar/");
    InitImageOps();

    for (const Size& size : kSizes) {
        for (const bool byRegions : {true, false}) {
            benchmark::RegisterBenchmark(Name(size, byRegions).c_str(), Pair, size, byRegions)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    }
    bench::MedianReporter reporter;
    bench::RunInterleaved(argc, argv, reporter, "0.5");
    for (const Size& size : kSizes) {
        const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
        bench::PrintRow("pair with the hint " + screen + ", processor", "ms",
                        reporter.Median(Name(size, true) + "/process_time/real_time"),
                        {{"whole", reporter.Median(Name(size, false) + "/process_time/real_time")}});
    }
    SetAssetModule(nullptr);
    SetExeModule(nullptr);
    PlayerFolders::Set(String(), String());
    std::filesystem::remove_all(players);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
