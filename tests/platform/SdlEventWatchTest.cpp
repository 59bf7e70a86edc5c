#include "platform/SdlEventWatch.h"

#include <gtest/gtest.h>

namespace {

int Count(void* calls, SDL_Event*) {
  ++*static_cast<int*>(calls);
  return 1;
}

}  // namespace

// SDL 3's layer for SDL 2 loses every watch added after one removed from the middle of its list
// (the test runs on it too); here a watch removed leaves the others called.
TEST(SdlEventWatch, RemovingOneLeavesTheOthersCalled) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  int first = 0, middle = 0, last = 0;
  SdlEventWatch::Add(Count, &first);
  SdlEventWatch::Add(Count, &middle);
  SdlEventWatch::Add(Count, &last);
  SdlEventWatch::Remove(Count, &middle);
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(middle, 0);
  EXPECT_EQ(last, 1);
  SdlEventWatch::Remove(Count, &first);
  SdlEventWatch::Remove(Count, &last);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
