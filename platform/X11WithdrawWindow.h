#pragma once
// Takes another client's top-level window off the screen, through a connection of its own:
// the crash box's way past a game window that holds full screen (and the grabs it may hold go
// with it). False when there was no window to take or no X display to take it from; a window
// gone already changes nothing.
bool X11WithdrawWindow(unsigned long window);
