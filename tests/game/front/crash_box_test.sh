#!/usr/bin/env bash
# The crash box of the real program, on a private virtual screen of 1280x800 under fluxbox, which
# keeps a full-screen window above every other: the game, in full screen, is crashed from outside
# and its own program shows the box, though another program was renamed over its file or the
# file was removed meanwhile, and though its standard error stream is a pipe whose reader has
# gone or one full that nobody reads. The box must show on the screen exactly the box of the report
# saved, with the game's window withdrawn; stay 12 s later, on a busy machine and though the game
# is sent its fault again meanwhile; end the game by its fault on Return; and go with the game
# when the game is killed outright. In play, a standard error stream whose reader has gone costs
# nothing: the window's close still ends the game with success.
# Every wait polls for the state it needs, within a bound far above what a loaded machine takes.
# Usage: crash_box_test.sh <program> <crash_box_on_screen>
set -u
program=$1
on_screen=$2
. "$(dirname "$0")/test_harness.sh"
need_tools Xvfb fluxbox xdotool xprop xwininfo wmctrl python3
need_pack "$program"
mkdir -p "$work/bin"
cp "$(dirname "$program")/resource.pak" "$work/bin/"
game=$work/bin/quillomar

. "$(dirname "$0")/x_session.sh"
start_server screen
start_manager fluxbox

# Starts a fresh copy of the game in full screen, with a home of its own, its standard error
# going to file descriptor 3, and waits until the window manager holds its window in full screen:
# sets game_pid, window and report.
start_game() {
  export QUILLOMAR_HOME=$work/$1
  mkdir -p "$QUILLOMAR_HOME/config/Fennlow/Quillomar"
  chmod 700 "$QUILLOMAR_HOME"
  printf 'MusicOn=0\nFullScreen=1\nWideScreen=1\n' >"$QUILLOMAR_HOME/config/Fennlow/Quillomar/settings.ini"
  report=$QUILLOMAR_HOME/cache/Fennlow/Quillomar/Error.txt
  cp "$program" "$game"
  "$game" 2>&3 &
  game_pid=$!
  local deadline=$((SECONDS + 300))
  window=
  until [ -n "$window" ] && xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window came"
    [ $SECONDS -ge $deadline ] && fail "the game's window never came in full screen"
    sleep 0.1
    window=$(xdotool search --onlyvisible --name '^Quillomar$' 2>/dev/null | head -n 1)
  done
}

# Crashes the game from outside and waits until the screen shows its box: sets box.
crash() {
  local started=$SECONDS deadline=$((SECONDS + 120))
  kill -SEGV "$game_pid"
  until box=$("$on_screen" "$report" 2>"$work/on_screen.out"); do
    [ $SECONDS -ge $deadline ] && fail "no box on the screen: $(cat "$work/on_screen.out")"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended without a box"
    sleep 0.1
  done
  echo "box on the screen within $((SECONDS - started + 1)) s"
  tail -n 1 "$report" | grep -q "^Build Date: " || fail "Error.txt is not whole: $(tail -n 2 "$report")"
  xwininfo -id "$window" 2>/dev/null | grep -q "Map State: IsViewable" && fail "the game's window was not withdrawn"
  kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for its box"
}

# A pipe whose reader has gone.
exec 3> >(exit 0)
wait $!

# 1. In play: the line QUILLOMAR_VERBOSE=1 writes at the start fails, the game goes on, and the
# window manager's close of its window ends it with success.
QUILLOMAR_VERBOSE=1 start_game verbose
wmctrl -i -c "$window"
deadline=$((SECONDS + 120))
while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the window's close did not end the game"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || fail "the window's close ended the game with $status"

# 2. Another program renamed over the game's file, as a package's upgrade does: the box is still
# the game's own, and the other program never starts. Eight processes that never sleep keep the
# machine busy from the crash on, and the game is sent its fault again once the box shows (as a
# script that repeats its kill does): the box stays until Return, which ends the game by its fault.
start_game renamed
printf '#!/bin/sh\ntouch "%s"\nexec sleep 600\n' "$work/other-started" >"$work/bin/other"
chmod +x "$work/bin/other"
mv -f "$work/bin/other" "$game"
busy=()
for _ in 1 2 3 4 5 6 7 8; do
  (while :; do :; done) &
  busy+=($!)
done
crash
box_pid=$(pgrep -P "$game_pid")
[ -n "$box_pid" ] || fail "no box process"
kill -SEGV "$game_pid"
sleep 12
"$on_screen" "$report" >/dev/null || fail "the box did not stay"
[ "$(grep -c '^=\{53\}' "$report")" -eq 1 ] || fail "the fault sent again made a report of its own"
kill "${busy[@]}"
[ -e "$work/other-started" ] && fail "the program renamed over the game's was started"
# The box takes the keyboard itself: the player only presses Return.
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] || fail "the box does not have the keyboard"
xdotool key Return
deadline=$((SECONDS + 60))
while kill -0 "$game_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
wait "$game_pid"
status=$?
[ "$status" -eq $((128 + 11)) ] || fail "Return on the box ended the game with $status, not by SIGSEGV"
runs "$box_pid" && fail "the box stayed after its OK"

# 3. The game's file removed, its standard error stream a full pipe that nobody reads: the box
# comes all the same, and a SIGKILL of the game takes it away.
exec 3> >(exec sleep 600)
python3 -c '
import os
stream = os.open("/proc/self/fd/3", os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(stream, b"x" * 4096)
except BlockingIOError:
    pass'
start_game removed
rm "$game"
crash
box_pid=$(pgrep -P "$game_pid")
[ -n "$box_pid" ] || fail "no box process"
kill -KILL "$game_pid"
deadline=$((SECONDS + 60))
while runs "$box_pid" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
runs "$box_pid" && fail "the box outlived the game killed outright"
echo "crash box test passed"
