#include "platform/SdlPictureBox.h"

#include <SDL.h>

#include <cstring>

#include "platform/WaylandDisplay.h"
#include "platform/X11ErrorHandlers.h"

namespace {

class PictureWindow {
public:
  PictureWindow(const uint8_t* pixels, int32_t width, int32_t height, const char* title, bool fullScreen) {
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height, 32, width * 4,
                                                  SDL_PIXELFORMAT_BGRA32);
    if (picture_ == nullptr) return;
    SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) | WaylandWindowFlags());
  }
  ~PictureWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (picture_ != nullptr) SDL_FreeSurface(picture_);
  }
  PictureWindow(const PictureWindow&) = delete;
  PictureWindow& operator=(const PictureWindow&) = delete;

  bool Open() const { return window_ != nullptr; }

  // The picture centred in the window as it is now; false when the window has no surface.
  bool Draw() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x20, 0x20, 0x20));
    at_ = SDL_Rect{(surface->w - picture_->w) / 2, (surface->h - picture_->h) / 2, picture_->w, picture_->h};
    SDL_Rect target = at_;
    return SDL_BlitSurface(picture_, nullptr, surface, &target) == 0 && SDL_UpdateWindowSurface(window_) == 0;
  }

  bool OnButton(const PictureBoxButton& button, int32_t x, int32_t y) const {
    x -= at_.x;
    y -= at_.y;
    return x >= button.left && x < button.right && y >= button.top && y < button.bottom;
  }

  // Asks the desktop for the keyboard, so that Return answers at once.
  void Raise() { SDL_RaiseWindow(window_); }

private:
  SDL_Surface* picture_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Rect at_{};
};

// Waits until the box is answered: true, or false when the window cannot be drawn.
bool Answer(PictureWindow& window, const PictureBoxButton& button) {
  if (!window.Draw()) return false;
  window.Raise();
  bool pressed = false;
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        // The window's close: SDL makes it a quit, the box being its only window.
        return true;
      case SDL_WINDOWEVENT:
        // A window shown, uncovered or resized (full screen comes at the compositor's word) has
        // lost what was drawn.
        if ((event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_SHOWN) &&
            !window.Draw())
          return false;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) return true;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) pressed = window.OnButton(button, event.button.x, event.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        // A click is a press and a release on the button.
        if (event.button.button == SDL_BUTTON_LEFT && pressed &&
            window.OnButton(button, event.button.x, event.button.y))
          return true;
        pressed = false;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

bool ShowPictureBox(const uint8_t* pixels, int32_t width, int32_t height, const char* title,
                    const PictureBoxButton& button, bool fullScreen) {
  if (pixels == nullptr || width < 1 || height < 1) return false;
  // An X error (SDL's requests race the window manager's and the box's own end) is no reason to
  // end the box's process before it answers.
  X11ErrorHandlers::Install();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    X11ErrorHandlers::Remove();
    return false;
  }
  // On X11 the window surface is then the X server's own image, not a 3D texture: the box needs
  // no graphics driver, which may be what crashed. Wayland has no other surface.
  const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (x11) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    X11ErrorHandlers::Install();
  } else {
    X11ErrorHandlers::Remove();
  }
  bool answered = false;
  {
    PictureWindow window(pixels, width, height, title, fullScreen);
    answered = window.Open() && Answer(window, button);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  X11ErrorHandlers::Remove();
  return answered;
}
