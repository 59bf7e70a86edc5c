#pragma once
// Environment variables for one call only. A sound server's client library reads the settings of
// the stream it opens from the environment, and the programs the game starts must not inherit
// them. For the call's length the process's environment is swapped for a copy that adds them, and
// swapped back after: nothing is set in or removed from the environment itself, so a thread that
// reads it meanwhile walks one whole list or the other, and each copy outlives the swap after it.
// Whatever hands the environment on to a program holds `Lock()` while it does.
#include <functional>
#include <mutex>
#include <span>

namespace ConnectionEnvironment {

// Held while a copy is in place.
std::mutex& Lock();

// Runs `call` with the environment holding `entries` ("NAME=value", kept alive by the caller for
// the whole run) besides its own; a name the environment has already keeps its own value.
void Run(std::span<const char* const> entries, const std::function<void()>& call);

}  // namespace ConnectionEnvironment
