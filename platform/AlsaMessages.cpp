#include "platform/AlsaMessages.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

// A message that varies without end (a number in it, say) stops being said past this many.
constexpr size_t kMostMessages = 64;

std::mutex g_mutex;
std::set<std::string>* g_said = nullptr;

void SayOnce(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string message = "ALSA lib " + std::string(file != nullptr ? file : "") + ":" + std::to_string(line) + ":(" +
                        (function != nullptr ? function : "") + ") " + text;
  if (err != 0) message += std::string(": ") + snd_strerror(err);
  std::lock_guard lock(g_mutex);
  if (g_said->size() >= kMostMessages || !g_said->insert(message).second) return;
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

void SayAlsaMessagesOnce() {
  std::lock_guard lock(g_mutex);
  // Kept for the run: alsa-lib may call the handler on any thread until the very end.
  if (g_said == nullptr) g_said = new std::set<std::string>;
  snd_lib_error_set_handler(SayOnce);
}
