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
#  4. sway, natively: the software path's present, fed changes part by part, shows exactly what a
#     whole present would (a helper program's frame, scaled into the window's tile);
#  5. sway, natively, on the software path: the tile, halved by a neighbour to 636 px wide and
#     narrowed to 436, shows the whole picture 4:3 between black bars; a click on Options at its
#     scaled place opens it, and OK there closes it; sway's own full screen then is the game's,
#     kept by a click on Quit;
#  6. sway, natively: the compositor's end ends the game with status 69, what a quit keeps kept;
#  7. sway through XWayland: the game runs as an X client; started in a window it stays one in its
#     tile, though sway lists it as maximised, and keeps it at the close; started in full screen
#     it is full screen and stays so; the compositor's end is the X display's, status 69 too;
#  8. weston, which offers no seat (on which SDL's Wayland video crashes): alone, the game says why
#     no video driver started and ends with status 1; with XWayland it runs through X; a fault as
#     SDL's video starts leaves its report in Error.txt.
# Every wait polls for the state it needs, within a bound far above what a loaded machine takes;
# only a state that must last is looked at again after a fixed time.
# A failure keeps, in the folder named last (emptied at the start), the screen as it failed and
# each game's output, SDL's log of its events among it.
# Usage: wayland_test.sh <program> <input tool> <crash preload> <present tool> <folder for a
# failure's traces>
set -u
program=$1
input_tool=$2
crash_preload=$3
present_tool=$4
traces=$5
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
need_tools sway weston weston-flower Xwayland grim xhost xprop xdotool setpriv /usr/bin/python3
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
  # SDL's log of the game's events goes with a failure's traces.
  env -u SDL_VIDEODRIVER QUILLOMAR_TEST=1 SDL_AUDIODRIVER=dummy SDL_EVENT_LOGGING=1 "${variables[@]}" "$program" \
    "${options[@]}" >"$work/$name.out" 2>&1 &
  game=$!
}


# The place of the game's window on sway: shell, full-screen mode, x, y, width, height.
window_place() { read -r shell mode x y width height <<<"$(session_window "$game")"; }

# The Quit button's middle in the 800x600 picture.
quit_x=578 quit_y=540

# The picture's place in the window's place (window_place): its largest centred 4:3 part, rounded
# as the game rounds it. Sets shown_x, shown_y (on the screen), shown_width and shown_height.
picture_place() {
  shown_width=$(((8 * height + 3) / 6)) shown_height=$height
  if [ "$shown_width" -gt "$width" ]; then
    shown_width=$width shown_height=$(((6 * width + 4) / 8))
  fi
  shown_x=$((x + (width - shown_width) / 2)) shown_y=$((y + (height - shown_height) / 2))
}

# Clicks where the picture's place shows a point of the 800x600 picture.
click_picture() { session_click $((shown_x + $1 * shown_width / 800)) $((shown_y + $2 * shown_height / 600)); }

# 1. Natively, in a window.
session_start sway "$input_tool"
# The pointer off the picture, which a button under it would change.
session_input "move 0 0"
name=window
start_game $name 'MusicOn=0\nFullScreen=0\nWideScreen=1\n' SDL_VIDEODRIVER=wayland QUILLOMAR_SOFTWARE_3D=1
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu natively"
# The window fills its tile, the picture the tile's largest 4:3 part.
window_place
picture_place
/usr/bin/python3 "$picture" cut "$work/menu.png" "$shown_x" "$shown_y" "$shown_width" "$shown_height" \
  "$work/window.png" || fail "no window picture"
session_keys 56 28
session_wait_window "$game" "xdg_shell 1 0 0 1280 800"
/usr/bin/python3 "$picture" full-screen grim "$work/window.png" 240 || fail "full screen is wrong natively"
# The compositor lists nothing for the game to wait for: its full screen stays.
sleep 10
session_window_matches "$game" "xdg_shell 1 0 0 1280 800" || fail "full screen did not stay: $(session_window "$game")"
session_keys 1
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" window grim "$work/window.png" "$shown_x" "$shown_y" 240 || fail "the window did not come back"
click_picture $quit_x $quit_y
session_ended_with 0
grep -qx 'FullScreen=0' "$(settings_of $name)" || fail "the window was not kept: $(cat "$(settings_of $name)")"
grep -q '^3DInitError=$' "$(settings_of $name)" || fail "the accelerated path did not start natively"

# 2. X11 asked for, Wayland alone there: on the software path, in full screen with the 4:3 picture
# in the middle of the screen's height.
name=fallback
start_game $name 'MusicOn=0\nFullScreen=1\nWideScreen=1\n' SDL_VIDEODRIVER=x11 -no3d
session_wait_window "$game" "xdg_shell 1 0 0 1280 800"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu after the fall-back"
shown=$(((800 * 800 + 300) / 600))
session_click $(((1280 - shown) / 2 + quit_x * shown / 800)) $((quit_y * 800 / 600))
session_ended_with 0
grep -qx 'FullScreen=1' "$(settings_of $name)" || fail "full screen was not kept"

# 3. A crash, natively, with no helper program on the path: the game's own box covers the output
# while the game waits for it, and Return on it ends the game by its fault.
session_crash_box "xdg_shell 1 0 0 1280 800" SDL_VIDEODRIVER=wayland

# 4. The native present on buffers of its own, part by part, against a whole present.
mkfifo "$work/present.in"
env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=wayland "$present_tool" "$work/present.ppm" <"$work/present.in" \
  >"$work/present.out" 2>&1 &
present=$!
exec {present_in}>"$work/present.in"
session_wait_window "$present" "xdg_shell 0 .*"
read -r shell mode x y width height <<<"$(session_window "$present")"
echo "$width $height" >&"$present_in"
session_until grep -q '^shown$' "$work/present.out" || fail "the present helper failed: $(cat "$work/present.out")"
# Where sway has put the window by now: it may list the window's place before the title bar's.
read -r shell mode x y width height <<<"$(session_window "$present")"
/usr/bin/python3 "$picture" same grim "$work/present.ppm" "$x" "$y" 60 || fail "the native present shows another picture"
exec {present_in}>&-
wait "$present" || fail "the present helper ended badly: $(cat "$work/present.out")"

# 5. Natively on the software path, the picture fits the window's tile, whatever its size, and
# follows sway's own full screen.
name=tiles
start_game $name 'MusicOn=0\nFullScreen=0\nWideScreen=1\n' SDL_VIDEODRIVER=wayland -no3d
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu in a tile"
window_place
picture_place
/usr/bin/python3 "$picture" cut "$work/menu.png" "$shown_x" "$shown_y" "$shown_width" "$shown_height" \
  "$work/tiled.png" || fail "no picture in the tile"
/usr/bin/python3 "$picture" fitted grim "$work/tiled.png" "$x" "$y" "$width" "$height" 60 ||
  fail "the tile shows no picture between black bars"
weston-flower >"$work/neighbour.out" 2>&1 &
neighbour=$!
session_wait_window "$game" "xdg_shell 0 [0-9]* [0-9]* 636 [0-9]*"
window_place
/usr/bin/python3 "$picture" fitted grim "$work/tiled.png" "$x" "$y" "$width" "$height" 120 ||
  fail "a tile 636 px wide does not show the whole picture"
swaymsg "[pid=$game] resize set width 440 px" >/dev/null || fail "sway cannot narrow the tile"
session_wait_window "$game" "xdg_shell 0 [0-9]* [0-9]* 436 [0-9]*"
window_place
/usr/bin/python3 "$picture" fitted grim "$work/tiled.png" "$x" "$y" "$width" "$height" 120 ||
  fail "a tile 436 px wide does not show the whole picture"
# Options asks for a player first, as none is made yet; a name opens it.
picture_place
grim "$work/screen.png" || fail "cannot read the screen"
/usr/bin/python3 "$picture" cut "$work/screen.png" "$shown_x" "$shown_y" "$shown_width" "$shown_height" \
  "$work/narrow.png" || fail "cannot read the narrow tile"
click_picture 236 540
/usr/bin/python3 "$picture" changed grim "$work/narrow.png" "$shown_x" "$shown_y" 120 "$work/player.png" ||
  fail "a click on Options in the narrow tile opened nothing"
session_keys 30
session_keys 28
/usr/bin/python3 "$picture" changed grim "$work/player.png" "$shown_x" "$shown_y" 120 "$work/options.png" ||
  fail "no Options after the player's name"
# Its OK closes it.
click_picture 406 444
/usr/bin/python3 "$picture" changed grim "$work/options.png" "$shown_x" "$shown_y" 120 "$work/menu.png" ||
  fail "a click on OK in the narrow tile did not close Options"
# Sway's own full screen is the game's, and Quit keeps it.
swaymsg "[pid=$game] fullscreen toggle" >/dev/null || fail "sway cannot make the window full screen"
session_wait_window "$game" "xdg_shell 1 0 0 1280 800"
# Wide screen on: the picture 4:3 in the middle of the screen, in either full screen.
window_place
picture_place
click_picture $quit_x $quit_y
session_ended_with 0
grep -qx 'FullScreen=1' "$(settings_of $name)" || fail "sway's full screen was not kept: $(cat "$(settings_of $name)")"
kill "$neighbour"
wait "$neighbour" 2>/dev/null

# 6. The compositor's end, natively.
name=lost
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
session_wait_window "$game" "xdg_shell .*"
session_end_compositor
session_ended_with 69
grep -q '^SoundsVolume=' "$(settings_of $name)" || fail "nothing was kept at the compositor's end"
session_end

# 7. Through XWayland, SDL's own choice while an X display is there. Started in a window, the game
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
session_ended_with 0
grep -qx 'FullScreen=0' "$(settings_of $name)" || fail "the window was not kept: $(cat "$(settings_of $name)")"
# Started in full screen, the game is full screen, and stays so.
name=xwayland
start_game $name 'MusicOn=0\nFullScreen=1\nWideScreen=1\n'
session_wait_window "$game" "xwayland 1 0 0 1280 800"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu in full screen through XWayland"
# Past the game's wait for its request to be carried out, after which a window manager's own
# state is the game's.
sleep 10
session_window_matches "$game" "xwayland 1 0 0 1280 800" || fail "full screen did not stay: $(session_window "$game")"
session_end_compositor
session_ended_with 69
grep -q '^SoundsVolume=' "$(settings_of $name)" || fail "nothing was kept at the X display's end"
grep -qx 'FullScreen=1' "$(settings_of $name)" || fail "full screen was not kept"
session_end

# 8. Weston, with no seat.
session_start weston "$input_tool"
name=seatless
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
session_ended_with 1
grep -q "wayland: the compositor $WAYLAND_DISPLAY offers no seat" "$work/$name.out" || fail "no reason given"
name=crash
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland LD_PRELOAD="$crash_preload"
session_ended_with $((128 + 11))
grep -q "^Exception code: 0000000B SIGSEGV" "$work/$name/cache/Fennlow/Quillomar/Error.txt" ||
  fail "no report of the crash as the video started"
session_end
session_start weston-xwayland "$input_tool"
name=weston
start_game $name 'MusicOn=0\n' SDL_VIDEODRIVER=wayland
session_until xdotool search --onlyvisible --name '^Quillomar$' >/dev/null || fail "no window through XWayland"
kill -TERM "$game"
session_ended_with 0
session_end

echo "wayland test passed"
