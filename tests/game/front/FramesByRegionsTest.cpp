// The game's own pages, pictures and fonts, played at random from a fixed seed: selections,
// pairs, hints, undo, shuffles, every button of every box and page, pointer moves, changes of
// place and switches between a window and full screen. The display device draws each frame only
// where it changed; a twin handed the same frames draws them whole. After every frame the two
// frames, and after every third the two windows' pictures, must be the same to the last bit,
// with each build of the image primitives. A shorter play on an X server of its own reads the
// window back from the server after every present.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/ExeResources.h"
#include "framework/app/AppGlobals.h"
#include "framework/core/PackFile.h"
#include "framework/core/ResourceModules.h"
#include "framework/gfx/FrameStretch.h"
#include "framework/gfx/ImageOpsBinding.h"
#include "framework/gfx/NullRenderBackend.h"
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
#include "tests/framework/gfx/XWindowPicture.h"
#include "tests/framework/ui/FakeClock.h"
#include "tests/framework/ui/FakeUiHost.h"
#include "tests/framework/ui/RecordingSound.h"
#include "tests/framework/ui/ScriptedWindow.h"
#include "tests/framework/ui/WidgetsOf.h"
#include "tests/game/model/ScratchPlayerFolder.h"
#include "tests/platform/EnvironmentGuard.h"
#include "tests/platform/PrivateXServer.h"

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

// The game's packed pages, pictures and fonts.
class PackedGame : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gImageOpsDispatchTable;
        ASSERT_TRUE(pack_.Open(QM_BINARY_DIR "/resource.pak"));
        SetAssetModule(&pack_);
        SetExeModule(&ExeResources());
    }
    void TearDown() override {
        SetAssetModule(nullptr);
        SetExeModule(nullptr);
        gImageOpsDispatchTable = saved_;
    }

    // Plays a new player's game at random, from the fixed seed, for `stepCount` steps after its
    // first game has begun, on `display` with the screen's size. `check` is called after every
    // frame, with its number and the step that led to it.
    void PlayAtRandom(TwinDisplay& display, int stepCount, const std::function<void(int, const std::string&)>& check) {
        gTicks = 0;
        FakeUiHost host;
        ScratchPlayerFolder players("qm_regions");
        host.folder = players.Folder();
        const String sharedFolder = Globals().sharedDataFolder;
        Globals().sharedDataFolder = players.Folder();
        ThePlayerList().SetCurrentId(ThePlayerList().Add("Annabel Whitfield"));
        CurrentProfile().Load(ThePlayerList().CurrentId(), "Annabel Whitfield");
        Play(display, stepCount, check);
        Globals().sharedDataFolder = sharedFolder;
    }

    ImageOpsDispatchTable saved_;
    PackFile pack_;
    // How often each kind of step was taken.
    std::map<std::string, int> taken_;

private:
    void Play(TwinDisplay& display, int stepCount, const std::function<void(int, const std::string&)>& check) {
        FakeClock clock;
        ScriptedWindow window;
        RecordingSound sound;
        ScreenManager manager(display, clock, &sound);
        ASSERT_TRUE(manager.Start(&window, false, 25));

        Choices choose;
        std::string doing = "start";
        int frames = 0;
        // Runs `count` frames of 25 ms and checks each.
        auto run = [&](int count) {
            for (int i = 0; i < count && !HasFatalFailure(); ++i) {
                clock.now += 25;
                manager.OnFrameTimer();
                ++frames;
                check(frames, doing);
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
        auto clickTile = [&](Board* on, const Tile* tile) {
            int32_t x = 0, y = 0;
            on->GetAbsolutePosition(x, y);
            click(x + tile->screenRect.left + on->OffsetX() + 24, y + tile->screenRect.top + on->OffsetY() + 28);
        };
        auto newPlay = [&] {
            FreePlayChoice choice;
            choice.index = choose.Below(PlayScreen::kFreeLayouts);
            choice.layoutId = PlayScreen::kFirstFreeLayoutResource + choice.index;
            choice.name = "Layout";
            manager.BeginTransition(GameFlow::NewFreePlayScreen(choice));
        };

        // Steps of each kind, each taken when it can be; false when it cannot be now.
        using Step = std::function<bool()>;
        Board* board = nullptr;
        PlayScreen* play = nullptr;
        std::vector<Tile*> free;
        // A free tile, then one that matches it when there is one.
        auto takePair = [&] {
            if (!board || free.empty()) return false;
            Tile* first = free[static_cast<size_t>(choose.Below(static_cast<int>(free.size())))];
            clickTile(board, first);
            for (Tile* other : free) {
                if (other == first || !SameKind(first->kind, other->kind)) continue;
                clickTile(board, other);
                break;
            }
            return true;
        };
        auto command = [&](int id) {
            return Step([&, id] {
                if (!board) return false;
                play->SendCommand(id);
                return true;
            });
        };
        const std::map<std::string, Step> steps = {
            {"pairs", takePair},
            {"tiles",
             [&] {
                 if (!board || free.empty()) return false;
                 clickTile(board, free[static_cast<size_t>(choose.Below(static_cast<int>(free.size())))]);
                 return true;
             }},
            {"hints", command(Board::kCmdHintFree)},
            {"undos", command(Board::kCmdUndoFree)},
            {"shuffles", command(Board::kCmdShuffleFree)},
            {"buttons",
             [&] {
                 std::vector<Widget*> buttons;
                 for (Widget* widget : WidgetsOf<Widget>(manager.GetTopScreen())) {
                     const bool button = dynamic_cast<Button*>(widget) || dynamic_cast<RadioButton*>(widget) ||
                                         dynamic_cast<CheckBox*>(widget);
                     if (button && widget->IsShownAndEnabled() && !widget->GetDrawnBounds().IsEmpty()) {
                         buttons.push_back(widget);
                     }
                 }
                 if (buttons.empty()) return false;
                 const Rect bounds =
                     buttons[static_cast<size_t>(choose.Below(static_cast<int>(buttons.size())))]->GetDrawnBounds();
                 click((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
                 return true;
             }},
            {"tile sets",
             [&] {
                 if (!board) return false;
                 manager.PushScreen(new TileSetDialog(false), true, true, true);
                 return true;
             }},
            {"no moves",
             [&] {
                 if (!board) return false;
                 GameFlow::Flow()->ShowNoMoves(play);
                 return true;
             }},
            {"pointer moves",
             [&] {
                 moveTo(choose.Below(800), choose.Below(600));
                 return true;
             }},
            {"switches of the screen", [&] { return manager.SetFullscreen(!display.IsFullScreen(), true); }},
            {"changes of place",
             [&] {
                 if (manager.GetTransitionState() != ScreenManager::kTransitionNone) return false;
                 switch (choose.Below(4)) {
                     case 0: GameFlow::GoToLayoutSelect(&manager); break;
                     case 1: GameFlow::GoToMainMenu(&manager); break;
                     default: newPlay(); break;
                 }
                 return true;
             }},
            {"closing a box",
             [&] {
                 // Only a box that is not closing yet: closing again would close the page beneath.
                 const auto& stack = manager.GetScreens();
                 if (manager.GetTransitionState() != ScreenManager::kTransitionNone || stack.size() < 2 ||
                     stack.back()->IsFadingOut()) {
                     return false;
                 }
                 manager.PopScreens(choose.OneIn(2), 1);
                 return true;
             }},
        };
        taken_.clear();
        for (const auto& kind : steps) taken_[kind.first] = 0;
        // Each kind once, in this order, then at random; a step that cannot be taken yet makes
        // way for one that leads back to a game. The screen switches first, so that even a short
        // play shows frames both stretched and as they are.
        std::vector<std::string> firsts = {"switches of the screen", "pairs", "hints", "tiles", "undos", "shuffles",
                                           "pairs", "tile sets", "buttons", "no moves", "pointer moves",
                                           "closing a box", "changes of place"};
        static const std::pair<int, const char*> kOnBoard[] = {
            {30, "pairs"}, {12, "tiles"}, {10, "hints"}, {4, "undos"}, {4, "shuffles"}, {15, "buttons"},
            {5, "tile sets"}, {6, "pointer moves"}, {5, "switches of the screen"}, {4, "no moves"}, {5, "changes of place"}};
        static const std::pair<int, const char*> kElsewhere[] = {
            {45, "buttons"}, {10, "pointer moves"}, {5, "switches of the screen"}, {30, "closing a box"},
            {10, "changes of place"}};
        auto pick = [&](const auto& weights) {
            int roll = choose.Below(100);
            for (const auto& [weight, kind] : weights) {
                if (roll < weight) return std::string(kind);
                roll -= weight;
            }
            return std::string(weights[0].second);
        };

        newPlay();
        run(90);
        for (int step = 0; step < stepCount && !HasFatalFailure(); ++step) {
            play = dynamic_cast<PlayScreen*>(manager.GetTopScreen());
            const bool settled = manager.GetTransitionState() == ScreenManager::kTransitionNone;
            board = play && settled ? play->GetBoard() : nullptr;
            free.assign(400, nullptr);
            free.resize(board ? std::min<size_t>(static_cast<size_t>(board->Layout().CollectFree(free)), free.size()) : 0);
            std::string kind = !firsts.empty() ? firsts.front() : board ? pick(kOnBoard) : pick(kElsewhere);
            if (steps.at(kind)()) {
                if (!firsts.empty()) firsts.erase(firsts.begin());
                ++taken_[kind];
            } else {
                kind = manager.GetScreens().size() > 1 ? "closing a box" : "changes of place";
                if (steps.at(kind)()) ++taken_[kind];
            }
            doing = kind;
            run(1 + choose.Below(24));
        }
        if (!HasFatalFailure()) {
            EXPECT_GT(frames, 90 + stepCount * 7);
        }
        manager.ClearScreens(false);
        manager.Stop();
    }
};

class FramesByRegions : public PackedGame, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FramesByRegions, EveryFrameOfRandomPlayIsTheFrameAWholeRedrawMakes) {
    ASSERT_EQ(FillDispatchSlots(GetParam()), 1);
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
        PlayAtRandom(display, 80, [&](int frame, const std::string& doing) {
            ASSERT_EQ(display.Difference(), "") << "frame " << frame << " after " << doing;
            // The window's picture, mended by regions frame after frame, against the frame sent
            // whole now and then: a part left unmended stays wrong until it is compared.
            if (frame % 3 != 0) return;
            ASSERT_EQ(display.PresentTwin(), 0);
            ASSERT_TRUE(SamePicture(video.Window(), twinWindow)) << "the window's picture, frame " << frame << " after "
                                                                  << doing;
        });
    }
    for (const auto& [kind, count] : taken_) EXPECT_GT(count, 0) << kind;
    SDL_DestroyWindow(twinWindow);
}

// Where `shown` differs first from `expected` ("" when nowhere), both 0x00RRGGBB.
std::string FirstDifference(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected) {
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == (expected[i] & 0xFFFFFF)) continue;
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: %06X, the frame %06X", static_cast<int>(i % kScreenWidth),
                      static_cast<int>(i / kScreenWidth), shown[i], expected[i] & 0xFFFFFF);
        return text;
    }
    return "";
}

// What reaches the X server: after every present of random play, in full screen (the frame
// stretched) and in a window (the frame as it is), the server holds the window's picture of the
// frame, the black beside it included. SDL waits for the server to take each picture sent, so the
// picture read back is the one the present sent.
class FramesOnAnXServer : public PackedGame {};

TEST_F(FramesOnAnXServer, WhatTheServerHoldsAfterEachPresentIsTheFrame) {
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "no X server told its display within a minute";
    EnvironmentGuard keptDisplay("DISPLAY");
    setenv("DISPLAY", server.Display().c_str(), 1);
    SdlVideo video("x11", kScreenWidth, kScreenHeight, SDL_WINDOW_SHOWN);
    ASSERT_NE(video.Window(), nullptr) << SDL_GetError();
    XWindowPicture picture(server.Display().c_str());
    ASSERT_TRUE(picture.Connected());
    SdlDisplayDevice::Environment environment;
    environment.screenWidth = kScreenWidth;
    environment.screenHeight = kScreenHeight;
    TwinDisplay display([&](bool) { return SdlFrameBackend::Create(video.Window()); },
                        [](bool) { return std::make_unique<NullRenderBackend>(); }, false, environment);
    std::vector<uint32_t> expected(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    std::vector<uint32_t> shown;
    FrameStretch stretch;
    FrameStretch::Rows rows;
    std::map<bool, int> compared;
    PlayAtRandom(display, 12, [&](int frame, const std::string& doing) {
        Rect view;
        const bool stretched = display.GetStretchedViewport(view);
        if (!stretched) view = Rect{0, 0, 800, 600};
        std::fill(expected.begin(), expected.end(), 0u);
        ASSERT_TRUE(stretch.SetSize(view.Width(), view.Height()));
        PictureTarget target;
        target.pixels = reinterpret_cast<uint8_t*>(expected.data());
        target.x = view.left;
        target.y = view.top;
        target.pitch = kScreenWidth * 4;
        stretch.Scale(display.Frame(), display.FramePitch(), Rect{0, 0, view.Width(), view.Height()}, target, rows);
        ASSERT_TRUE(picture.Read(video.Window(), kScreenWidth, kScreenHeight, shown));
        ASSERT_EQ(FirstDifference(shown, expected), "")
            << "frame " << frame << " after " << doing << (stretched ? ", stretched" : ", as it is");
        ++compared[stretched];
    });
    if (HasFatalFailure()) return;
    EXPECT_GT(compared[true], 0) << "no frame stretched";
    EXPECT_GT(compared[false], 0) << "no frame as it is";
}

std::string BuildName(const ::testing::TestParamInfo<int32_t>& info) {
    static const char* const kNames[] = {"Plain", "Sse", "Sse2", "Sse3"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryBuild, FramesByRegions, ::testing::Values(0, 1, 2, 3), BuildName);

}  // namespace
