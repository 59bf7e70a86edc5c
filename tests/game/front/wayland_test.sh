#!/usr/bin/env bash
# The real program, built without sanitizers, under headless Wayland compositors at 1280x800:
#  1. sway, natively, started in a window on the accelerated path: the main menu is drawn;
#     Alt+Enter shows it in full screen at the screen's size, which stays, Esc takes it back to its
#     window without holding the pointer in it, and a click on Quit where the window shows it ends
#     the game, the window kept in the settings;
#  2. sway, asked for X11 where there is none: the game starts natively all the same, on the
#     software path, in full screen; a click on Quit where the full screen shows it ends it;
#  3. sway, natively, with no helper program on the path: a crash shows the game's own box over
#     the whole output, the game waits for it, and Return on it ends the game by its fault;
#  4. sway, natively: the compositor's end ends the game with status 69, what a quit keeps kept;
#  5. sway through XWayland: the game runs as an X client; started in a window it stays one in its
#     tile, though sway lists it as maximised, and keeps it at the close; the compositor's end is
#     the X display's, status 69 too;
#  6. weston, which offers no seat (on which SDL's Wayland video crashes): alone, the game says why
#     no video driver started and ends with status 1; with XWayland it runs through X; a fault as
#     SDL's video starts leaves its report in Error.txt.
# Every wait polls for the state it needs, within a bound far above what a loaded machine takes;
# only a state that must last is looked at again after a fixed time.
# A failure keeps, in the folder named last (emptied at the start), the screen as it failed and
# each game's output, SDL's log of its events among it.
# Usage: wayland_test.sh <program> <input tool> <crash preload> <folder for a failure's traces>
set -u
program=$1
input_tool=$2
crash_preload=$3
traces=$4
here=$(dirname "$0")
. "$here/test_harness.sh"
. "$here/wayland_session.sh"
test_end() { session_end; }
rm -rf "$traces"
fail() {
  echo "FAIL: $*" >&2
  mkdir -p "$traces"
  # Only sway's outputs are read back; a compositor gone leaves nothing to read.
  [ -n "${session_compositor:-}" ] && grim "$traces/screen.png" 2>/dev/null
  cp "$work"/*.out "$work"/*.png "$traces" 2>/dev/null
  [ -n "${session_folder:-}" ] && cp "$session_folder/compositor.log" "$traces" 2>/dev/null
  echo "kept in $traces: $(cd "$traces" && echo *)" >&2
  exit 1
}
session_fail() { fail "$@"; }
need_tools sway weston Xwayland grim xhost xprop xdotool setpriv /usr/bin/python3
need_pack "$program"
picture=$here/window_picture.py
settings_of() { echo "$work/$1/config/Fennlow/Quillomar/settings.ini"; }

# Starts the game with a fresh home of that name and these settings (printf's format); then
# variables of its environment (NAME=value) and its options, in any order. Sets game.
start_game() {
  local name=$1 settings=$2 arg variables=() options=()
  shift 2
  for arg; do
    case $arg in
      *=*) variables+=("$arg") ;;
      *) options+=("$arg") ;;
    esac
  done
  export QUILLOMAR_HOME=$work/$name
  mkdir -p "$(dirname "$(settings_of "$name")")"
  chmod 700 "$QUILLOMAR_HOME"
  # shellcheck disable=SC2059
  printf "$settings" >"$(settings_of "$name")"
  # SDL's log of the game's events tells a click when the pointer has left the window.
  env -u SDL_VIDEODRIVER QUILLOMAR_TEST=1 SDL_AUDIODRIVER=dummy SDL_EVENT_LOGGING=1 "${variables[@]}" "$program" \
    "${options[@]}" >"$work/$name.out" 2>&1 &
  game=$!
}

# Waits for the game to end by itself and checks its status.
ended_with() {
  local expected=$1 status deadline=$((SECONDS + 120))
  # Quietly: the shell's word of a game that ended by a signal is what the status tells.
  {
    while kill -0 "$game" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  } 2>/dev/null
  kill -0 "$game" 2>/dev/null && fail "the game $name did not end"
  { wait "$game"; } 2>/dev/null
  status=$?
  [ "$status" -eq "$expected" ] || fail "the game $name ended with $status, not $expected"
}

# A click at a point of the output where sway has its pointer. Sway hides its pointer once it
# stands still, which takes it off the window under it, and shows it again at the next press,
# where that window gets it anew: the press waits for the game to have been told that the pointer
# left, so that every click takes that road, whatever the load. A pointer the game held in its
# window would come back where it was held, and the click land there.
click() {
  local told
  told=$(wc -l <"$work/$name.out")
  session_input "move $1 $2"
  session_until grep_after "$told" SDL_WINDOWEVENT_LEAVE || fail "the game $name was not told that the pointer left"
  session_input "down 272" "up 272"
}

# Whether the game's output, past its first lines (that many), holds the text.
grep_after() { tail -n "+$(($1 + 1))" "$work/$name.out" | grep -q "$2"; }

# The place of the game's window on sway: shell, full-screen mode, x, y, width, height.
window_place() { read -r shell mode x y width height <<<"$(session_window "$game")"; }

# The Quit button's middle in the 800x600 picture.
quit_x=578 quit_y=540

# 1. Natively, in a window.
session_start sway "$input_tool"
# The pointer off the picture, which a button under it would change.
session_input "move 0 0"
name=window
start_game $name 'MusicOn=0\nFullScreen=0\nWideScreen=1\n' SDL_VIDEODRIVER=wayland QUILLOMAR_SOFTWARE_3D=1
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu natively"
# The window keeps its 800x600 picture, in the middle of its place.
window_place
left=$((x + (width - 800) / 2)) top=$((y + (height - 600) / 2))
/usr/bin/python3 "$picture" cut "$work/menu.png" "$left" "$top" 800 600 "$work/window.png" || fail "no window picture"
session_keys 56 28
session_wait_window "$game" "xdg_shell 1 0 0 1280 800"
/usr/bin/python3 "$picture" full-screen grim "$work/window.png" 240 || fail "full screen is wrong natively"
# The compositor lists nothing for the game to wait for: its full screen stays.
sleep 10
session_window_matches "$game" "xdg_shell 1 0 0 1280 800" || fail "full screen did not stay: $(session_window "$game")"
session_keys 1
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" window grim "$work/window.png" "$left" "$top" 240 || fail "the window did not come back"
click $((left + quit_x)) $((top + quit_y))
ended_with 0
grep -qx 'FullScreen=0' "$(settings_of $name)" || fail "the window was not kept: $(cat "$(settings_of $name)")"
grep -q '^3DInitError=$' "$(settings_of $name)" || fail "the accelerated path did not start natively"

# 2. X11 asked for, Wayland alone there: on the software path, in full screen with the 4:3 picture
# in the middle of the screen's height.
name=fallback
start_game $name 'MusicOn=0\nFullScreen=1\nWideScreen=1\n' SDL_VIDEODRIVER=x11 -no3d
session_wait_window "$game" "xdg_shell 1 0 0 1280 800"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu after the fall-back"
shown=$(((800 * 800 + 300) / 600))
click $(((1280 - shown) / 2 + quit_x * shown / 800)) $((quit_y * 800 / 600))
ended_with 0
grep -qx 'FullScreen=1' "$(settings_of $name)" || fail "full screen was not kept"

# 3. A crash, natively, with no helper program on the path: the game's own box covers the output
# while the game waits for it, and Return on it ends the game by its fault.
name=crashed
mkdir "$work/nothing"
start_game $name 'MusicOn=0\nFullScreen=0\n' SDL_VIDEODRIVER=wayland QUILLOMAR_TEST=0 PATH="$work/nothing"
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu before the crash"
kill -SEGV "$game"
/usr/bin/python3 "$picture" box grim "$work/box.png" 120 || fail "no box covering the output after the crash"
box=$(pgrep -P "$game")
[ -n "$box" ] || fail "no box process"
session_wait_window "$box" "xdg_shell 1 0 0 1280 800"
kill -0 "$game" 2>/dev/null || fail "the game did not wait for its box"
session_keys 28
ended_with $((128 + 11))

# 4. The compositor's end, natively.
name=lost
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
session_wait_window "$game" "xdg_shell .*"
session_end_compositor
ended_with 69
grep -q '^SoundsVolume=' "$(settings_of $name)" || fail "nothing was kept at the compositor's end"
session_end

# 5. Through XWayland, SDL's own choice while an X display is there. Started in a window, the game
# stays in its tile, which sway lists as maximised, and keeps the window at its close.
session_start sway-xwayland "$input_tool"
name=tiled
start_game $name 'MusicOn=0\nFullScreen=0\n'
session_wait_window "$game" "xwayland 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu in a tile"
sleep 10
window_place
[ "$shell $mode" = "xwayland 0" ] || fail "the window did not stay a window: $shell $mode $x $y $width $height"
swaymsg "[pid=$game] kill" >/dev/null || fail "sway cannot close the window"
ended_with 0
grep -qx 'FullScreen=0' "$(settings_of $name)" || fail "the window was not kept: $(cat "$(settings_of $name)")"
name=xwayland
start_game $name 'MusicOn=0\n'
session_wait_window "$game" "xwayland .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu through XWayland"
session_end_compositor
ended_with 69
grep -q '^SoundsVolume=' "$(settings_of $name)" || fail "nothing was kept at the X display's end"
session_end

# 6. Weston, with no seat.
session_start weston "$input_tool"
name=seatless
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
ended_with 1
grep -q "wayland: the compositor $WAYLAND_DISPLAY offers no seat" "$work/$name.out" || fail "no reason given"
name=crash
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland LD_PRELOAD="$crash_preload"
ended_with $((128 + 11))
grep -q "^Exception code: 0000000B SIGSEGV" "$work/$name/cache/Fennlow/Quillomar/Error.txt" ||
  fail "no report of the crash as the video started"
session_end
session_start weston-xwayland "$input_tool"
name=weston
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
session_until xdotool search --onlyvisible --name '^Quillomar$' >/dev/null || fail "no window through XWayland"
kill -TERM "$game"
ended_with 0
echo "wayland test passed"
