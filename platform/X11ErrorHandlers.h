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
  // Puts ours in force. SDL keeps the error handler it finds as its X video starts and puts it
  // back as it ends, when closing the connection still hears the errors of requests sent before:
  // so this comes before SDL's video starts. SDL then puts its own in, and puts back what it
  // found around the few requests it expects to fail: so this comes again once it has started.
  static void Install();
  // Puts back the handlers in force before the first Install.
  static void Remove();
};
