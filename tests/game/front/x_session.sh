# Sourced by the tests that run the real program on a private virtual screen of 1280x800. Needs
# $work (a folder of the test's own) and fail.

# Starts an X server of its own on a free display number and sets DISPLAY to it. It must not
# reset when its last client leaves: a reset drops a client that connects meanwhile (the game,
# while xdotool polls for its window), which then finds no display.
start_server() {
  local name=$1 deadline=$((SECONDS + 60))
  Xvfb -displayfd 5 -noreset -screen 0 1280x800x24 -nolisten tcp 5>"$work/$name.display" 2>"$work/$name.log" &
  until [ -s "$work/$name.display" ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
  [ -s "$work/$name.display" ] || fail "the X server did not start: $(cat "$work/$name.log")"
  export DISPLAY=:$(cat "$work/$name.display")
}

# Starts a window manager, with the test's folder as its home, and waits until it names itself on
# the root window, which it does once it manages windows.
start_manager() {
  local manager=$1 pid deadline=$((SECONDS + 120))
  HOME=$work "$manager" >"$work/$manager.out" 2>&1 &
  pid=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    kill -0 "$pid" 2>/dev/null || fail "the window manager ended: $(cat "$work/$manager.out")"
    [ $SECONDS -ge $deadline ] && fail "the window manager never came"
    sleep 0.1
  done
}
