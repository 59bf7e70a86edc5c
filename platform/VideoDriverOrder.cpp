#include "platform/VideoDriverOrder.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kDesktopDrivers[2] = {"x11", "wayland"};

// SDL compares the names without regard to case.
std::string Lower(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

}  // namespace

std::vector<std::string> VideoDriverOrder(std::string_view requested) {
  std::vector<std::string> order;
  while (!requested.empty()) {
    const size_t comma = requested.find(',');
    const std::string_view name = requested.substr(0, comma);
    if (!name.empty()) order.push_back(Lower(name));
    requested.remove_prefix(comma == std::string_view::npos ? requested.size() : comma + 1);
  }
  if (order.empty()) return {kDesktopDrivers[0], kDesktopDrivers[1], ""};
  const auto named = [&](const char* driver) { return std::find(order.begin(), order.end(), driver) != order.end(); };
  const bool x11 = named(kDesktopDrivers[0]);
  const bool wayland = named(kDesktopDrivers[1]);
  if (x11 != wayland) order.push_back(x11 ? kDesktopDrivers[1] : kDesktopDrivers[0]);
  return order;
}
