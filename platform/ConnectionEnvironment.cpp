#include "platform/ConnectionEnvironment.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::mutex g_lock;
// The copy in place, or the last one, and the one before: a reader may still be walking that.
// Never destroyed: a device-opening thread the process does not wait for may still be swapping
// copies while the exit handlers run.
std::vector<char*>* const g_copies = new std::vector<char*>[2];
size_t g_newest = 0;

std::string_view NameOf(const char* entry) {
  const char* equals = std::strchr(entry, '=');
  return equals != nullptr ? std::string_view(entry, size_t(equals - entry)) : std::string_view(entry);
}

}  // namespace

std::mutex& ConnectionEnvironment::Lock() { return g_lock; }

void ConnectionEnvironment::Run(std::span<const char* const> entries, const std::function<void()>& call) {
  std::lock_guard lock(g_lock);
  char** const own = environ;
  g_newest ^= 1;
  std::vector<char*>& copy = g_copies[g_newest];
  copy.clear();
  for (char** entry = own; entry != nullptr && *entry != nullptr; ++entry) copy.push_back(*entry);
  const size_t owned = copy.size();
  std::vector<std::string> added;
  for (const char* entry : entries) {
    const std::string_view name = NameOf(entry);
    const bool named = std::any_of(copy.begin(), copy.begin() + owned, [name](const char* e) { return NameOf(e) == name; });
    if (named) continue;
    copy.push_back(const_cast<char*>(entry));
    added.emplace_back(name);
  }
  copy.push_back(nullptr);
  environ = copy.data();
  struct Restore {
    char** own;
    char** copy;
    const std::vector<std::string>& added;
    ~Restore() {
      if (environ == copy) {
        environ = own;
        return;
      }
      // Someone added a variable meanwhile, and with it a list of the C library's own that holds
      // ours too: that list stays, without ours.
      for (const std::string& name : added) unsetenv(name.c_str());
    }
  } restore{own, copy.data(), added};
  call();
}
