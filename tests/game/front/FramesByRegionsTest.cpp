// The game's own pages, pictures and fonts, played at random from a fixed seed: selections,
// pairs, hints, undo, shuffles, every button of every box and page, pointer moves, changes of
// place and switches between a window and full screen. The display device draws each frame only
// where it changed; a twin handed the same frames draws them whole. After every frame the two
// frames, and the two windows' pictures, must be the same to the last bit, with each build of
// the image primitives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/ExeResources.h"
#include "framework/app/AppGlobals.h"
#include "framework/core/PackFile.h"
#include "framework/core/ResourceModules.h"
#include "framework/gfx/ImageOpsBinding.h"
#include "framework/gfx/SdlFrameBackend.h"
#include "framework/ui/Button.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/RadioButton.h"
#include "framework/ui/ScreenManager.h"
#include "game/front/GameFlow.h"
#include "game/front/LayoutSelectScreen.h"
#include "game/front/TileSetDialog.h"
#include "game/model/PlayerList.h"
#include "game/model/PlayerProfile.h"
#include "game/model/Tile.h"
#include "game/model/TileKind.h"
#include "game/play/Board.h"
#include "game/play/PlayFlow.h"
#include "game/play/PlayScreen.h"
#include "platform/TickCount.h"
#include "tests/framework/gfx/SdlVideo.h"
#include "tests/framework/gfx/TwinDisplay.h"
#include "tests/framework/ui/FakeClock.h"
#include "tests/framework/ui/FakeUiHost.h"
#include "tests/framework/ui/RecordingSound.h"
#include "tests/framework/ui/ScriptedWindow.h"
#include "tests/framework/ui/WidgetsOf.h"
#include "tests/game/model/ScratchPlayerFolder.h"

namespace {

uint32_t gTicks = 0;

}  // namespace

// The game reseeds its generator from the tick count whenever it makes a widget or a stream, and
// a deal's time budget and a shuffle's seed read it too. Here it moves on a millisecond at each
// reading, so every run plays the same, on an idle machine as on a loaded one.
uint32_t TickCount() { return ++gTicks; }

namespace {

// The screen in full screen: as tall as the frame, so the picture is stretched along its width
// alone.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 600;

// The test's own choices, from a fixed seed.
class Choices {
public:
    int Below(int n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<uint64_t>(n));
    }
    bool OneIn(int n) { return Below(n) == 0; }

private:
    uint64_t state_ = 20261213;
};

// Whether the two windows show the same picture (the padding byte aside).
bool SamePicture(SDL_Window* a, SDL_Window* b) {
    SDL_Surface* sa = SDL_GetWindowSurface(a);
    SDL_Surface* sb = SDL_GetWindowSurface(b);
    if (!sa || !sb || sa->w != sb->w || sa->h != sb->h || sa->format->BytesPerPixel != 4) return false;
    for (int y = 0; y < sa->h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sa->pixels) + y * sa->pitch);
        const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sb->pixels) + y * sb->pitch);
        if (std::memcmp(ra, rb, static_cast<size_t>(sa->w) * 4) == 0) continue;
        for (int x = 0; x < sa->w; ++x) {
            if ((ra[x] ^ rb[x]) & 0xFFFFFF) return false;
        }
    }
    return true;
}

class FramesByRegions : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        saved_ = gImageOpsDispatchTable;
        ASSERT_EQ(FillDispatchSlots(GetParam()), 1);
        ASSERT_TRUE(pack_.Open(QM_BINARY_DIR "/resource.pak"));
        SetAssetModule(&pack_);
        SetExeModule(&ExeResources());
    }
    void TearDown() override {
        SetAssetModule(nullptr);
        SetExeModule(nullptr);
        gImageOpsDispatchTable = saved_;
    }

    ImageOpsDispatchTable saved_;
    PackFile pack_;
};

TEST_P(FramesByRegions, EveryFrameOfRandomPlayIsTheFrameAWholeRedrawMakes) {
    gTicks = 0;
    FakeUiHost host;
    ScratchPlayerFolder players("qm_regions");
    host.folder = players.Folder();
    const String sharedFolder = Globals().sharedDataFolder;
    Globals().sharedDataFolder = players.Folder();
    ThePlayerList().SetCurrentId(ThePlayerList().Add("Annabel Whitfield"));
    CurrentProfile().Load(ThePlayerList().CurrentId(), "Annabel Whitfield");

    SdlVideo video("dummy");
    ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
    SDL_Window* twinWindow = SDL_CreateWindow("whole", 0, 0, kScreenWidth, kScreenHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(twinWindow, nullptr) << SDL_GetError();
    SDL_SetWindowSize(video.Window(), kScreenWidth, kScreenHeight);
    SdlDisplayDevice::Environment environment;
    environment.screenWidth = kScreenWidth;
    environment.screenHeight = kScreenHeight;
    {
        TwinDisplay display([&](bool) { return SdlFrameBackend::Create(video.Window()); },
                            [&](bool) { return SdlFrameBackend::Create(twinWindow); }, false, environment);
        FakeClock clock;
        ScriptedWindow window;
        RecordingSound sound;
        ScreenManager manager(display, clock, &sound);
        ASSERT_TRUE(manager.Start(&window, false, 25));

        Choices choose;
        std::string doing = "start";
        int frames = 0;
        // Runs `count` frames of 25 ms and compares each.
        auto run = [&](int count) {
            for (int i = 0; i < count; ++i) {
                clock.now += 25;
                manager.OnFrameTimer();
                ++frames;
                const std::string difference = display.Difference();
                ASSERT_EQ(difference, "") << "frame " << frames << " after " << doing;
                ASSERT_TRUE(SamePicture(video.Window(), twinWindow))
                    << "the window's picture, frame " << frames << " after " << doing;
            }
        };
        // The pointer at a frame position, as the window reports it.
        auto windowPoint = [&](int32_t& x, int32_t& y) {
            if (!display.IsFullScreen()) return;
            x = x * kScreenWidth / 800;
            y = y * kScreenHeight / 600;
        };
        auto moveTo = [&](int32_t x, int32_t y) {
            windowPoint(x, y);
            window.cursorX = x;
            window.cursorY = y;
            manager.OnMouseMove(0, x, y);
        };
        auto click = [&](int32_t x, int32_t y) {
            moveTo(x, y);
            windowPoint(x, y);
            manager.OnLButtonDown(kKeyLButton, x, y);
            run(1 + choose.Below(3));
            manager.OnLButtonUp(0, x, y);
        };
        auto clickTile = [&](Board* board, const Tile* tile) {
            int32_t x = 0, y = 0;
            board->GetAbsolutePosition(x, y);
            click(x + tile->screenRect.left + board->OffsetX() + 24, y + tile->screenRect.top + board->OffsetY() + 28);
        };
        auto newPlay = [&] {
            FreePlayChoice choice;
            choice.index = choose.Below(PlayScreen::kFreeLayouts);
            choice.layoutId = PlayScreen::kFirstFreeLayoutResource + choice.index;
            choice.name = "Layout";
            manager.BeginTransition(GameFlow::NewFreePlayScreen(choice));
        };

        newPlay();
        run(90);
        for (int step = 0; step < 110 && !HasFatalFailure(); ++step) {
            Screen* top = manager.GetTopScreen();
            auto* play = dynamic_cast<PlayScreen*>(top);
            const bool settled = manager.GetTransitionState() == ScreenManager::kTransitionNone;
            Board* board = play && settled ? play->GetBoard() : nullptr;
            std::vector<Tile*> free(400);
            int freeCount = 0;
            if (board) freeCount = std::min<int>(board->Layout().CollectFree(free), static_cast<int>(free.size()));
            const int roll = choose.Below(100);
            if (board && freeCount > 0 && roll < 35) {
                doing = "a pair";
                Tile* first = free[static_cast<size_t>(choose.Below(freeCount))];
                Tile* second = nullptr;
                for (int i = 0; i < freeCount && !second; ++i) {
                    Tile* other = free[static_cast<size_t>(i)];
                    if (other != first && SameKind(first->kind, other->kind)) second = other;
                }
                clickTile(board, first);
                if (second) clickTile(board, second);
            } else if (board && freeCount > 0 && roll < 50) {
                doing = "a tile";
                clickTile(board, free[static_cast<size_t>(choose.Below(freeCount))]);
            } else if (board && roll < 62) {
                static constexpr int kBar[] = {Board::kCmdHintFree, Board::kCmdHintFree, Board::kCmdUndoFree,
                                               Board::kCmdShuffleFree};
                const int command = kBar[choose.Below(4)];
                doing = "command " + std::to_string(command);
                top->SendCommand(command);
            } else if (roll < 85) {
                std::vector<Widget*> buttons;
                for (Widget* widget : WidgetsOf<Widget>(top)) {
                    const bool button = dynamic_cast<Button*>(widget) || dynamic_cast<RadioButton*>(widget) ||
                                        dynamic_cast<CheckBox*>(widget);
                    if (button && widget->IsShownAndEnabled() && !widget->GetDrawnBounds().IsEmpty()) {
                        buttons.push_back(widget);
                    }
                }
                if (!buttons.empty()) {
                    const Rect bounds = buttons[static_cast<size_t>(choose.Below(static_cast<int>(buttons.size())))]
                                            ->GetDrawnBounds();
                    doing = "a button at " + std::to_string(bounds.left) + "," + std::to_string(bounds.top);
                    click((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
                }
            } else if (roll < 89 && play && settled) {
                doing = "the tile sets";
                manager.PushScreen(new TileSetDialog(false), true, true, true);
            } else if (roll < 93) {
                doing = "a pointer move";
                moveTo(choose.Below(800), choose.Below(600));
            } else if (roll < 96) {
                doing = "a switch of the screen";
                manager.SetFullscreen(!display.IsFullScreen(), true);
            } else if (roll < 97 && play && settled) {
                doing = "no moves";
                GameFlow::Flow()->ShowNoMoves(play);
            } else {
                doing = "a change of place";
                switch (choose.Below(4)) {
                    case 0: GameFlow::GoToLayoutSelect(&manager); break;
                    case 1: GameFlow::GoToMainMenu(&manager); break;
                    default: newPlay(); break;
                }
            }
            run(1 + choose.Below(24));
        }
        EXPECT_GT(frames, 1000);
        manager.ClearScreens(false);
        manager.Stop();
    }
    SDL_DestroyWindow(twinWindow);
    Globals().sharedDataFolder = sharedFolder;
}

std::string BuildName(const ::testing::TestParamInfo<int32_t>& info) {
    static const char* const kNames[] = {"Plain", "Sse", "Sse2", "Sse3"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, FramesByRegions, ::testing::Values(0, 1, 2, 3), BuildName);

}  // namespace
