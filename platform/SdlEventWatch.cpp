#include "platform/SdlEventWatch.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Watches {
  std::mutex registering;     // orders SDL's own watch being added and removed
  std::recursive_mutex list;  // held while the watches are called; a watch may push an event
  std::vector<std::pair<SDL_EventFilter, void*>> watches;
};

// Never destroyed: SDL may push an event while the process ends.
Watches& TheWatches() {
  static Watches& watches = *new Watches;
  return watches;
}

int CallWatches(void*, SDL_Event* event) {
  Watches& all = TheWatches();
  std::lock_guard lock(all.list);
  for (size_t i = 0; i < all.watches.size(); ++i) all.watches[i].first(all.watches[i].second, event);
  return 1;
}

}  // namespace

void SdlEventWatch::Add(SDL_EventFilter watch, void* user) {
  Watches& all = TheWatches();
  std::lock_guard registering(all.registering);
  bool first = false;
  {
    std::lock_guard lock(all.list);
    first = all.watches.empty();
    all.watches.emplace_back(watch, user);
  }
  if (first) SDL_AddEventWatch(CallWatches, nullptr);
}

void SdlEventWatch::Remove(SDL_EventFilter watch, void* user) {
  Watches& all = TheWatches();
  std::lock_guard registering(all.registering);
  bool last = false;
  {
    // Taken once no other thread calls the watches.
    std::lock_guard lock(all.list);
    auto found = std::find(all.watches.begin(), all.watches.end(), std::make_pair(watch, user));
    if (found == all.watches.end()) return;
    all.watches.erase(found);
    last = all.watches.empty();
  }
  // SDL's own watch is then the only one in its list: removing it loses no other.
  if (last) SDL_DelEventWatch(CallWatches, nullptr);
}
