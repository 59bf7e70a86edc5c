#pragma once
// The order in which the game tries SDL's video drivers until one starts.
#include <string>
#include <string_view>
#include <vector>

// The drivers asked for (`requested`: SDL's video-driver hint, a comma-separated list) in their
// order, then the other desktop driver where only one of the two was asked for: a Wayland
// session usually offers X11 as well (through XWayland), and a setting made for X11 may outlive
// it on a desktop that has only Wayland.
// Nothing asked for: X11, then Wayland (SDL's own order), then an empty name, which stands for
// SDL's own pick among the rest.
std::vector<std::string> VideoDriverOrder(std::string_view requested);
