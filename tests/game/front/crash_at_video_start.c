/* Preloaded into the game: SDL's video faults as it starts, as a display library can (SDL 2.26
 * does under a compositor without a seat). The box that the crash starts runs without it. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

__attribute__((constructor)) static void ForgetThePreload(void) { unsetenv("LD_PRELOAD"); }

int SDL_InitSubSystem(Uint32 flags) {
  /* Hidden from the compiler, which would make a known null access a trap of its own. */
  volatile int *volatile nowhere = NULL;
  if (flags & SDL_INIT_VIDEO) *nowhere = 0;
  int (*real)(Uint32) = (int (*)(Uint32))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
  return real(flags);
}
