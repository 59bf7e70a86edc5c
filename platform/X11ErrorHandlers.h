#pragma once
// The process's handlers of X errors while SDL's X video runs, in place of Xlib's. Xlib's end the
// process at any error, even one about a window another client has just destroyed (SDL asks
// about a window's parent at each ConfigureNotify, and a window manager may have taken that
// frame away by then); and at a lost connection they call exit(), whose destructors then wait on
// the dead connection for ever.
//
// An error is written once for each kind (error, request) while they are in force, and the
// program goes on: the server refused that one request, which changed nothing, and the
// connection stays sound, whereas ending would lose the player's game. A lost connection ends the
// process as DisplayLoss does.
class X11ErrorHandlers {
public:
  // Puts ours in force. SDL puts its own in as its X video starts (it passes every error on to
  // the one it found) and puts back what it found around the few requests it expects to fail, so
  // this comes once SDL's video has started; SDL puts back the handler it found as it ends, before
  // it closes its connections, so this comes before SDL's video starts too where errors of its
  // last requests can come.
  static void Install();
  // Puts back the handler of a lost connection that was in force before Install.
  static void Remove();
};
