#!/usr/bin/env bash
# The real program, built without sanitizers, on SDL 3 under its SDL 2 compatibility layer (what
# newer distributions resolve libSDL2 to), natively under headless sway at 1280x800, with PipeWire
# (its PulseAudio server and WirePlumber) playing into a null sink:
#  1. started in full screen, the game is full screen at the screen's size with the main menu, and
#     a click on Quit where the full screen shows it ends the game with full screen kept;
#  2. started in a window, Alt+Enter makes it the same full screen, Esc takes it back and Alt+Enter
#     makes it full screen again; a click on Help there is heard through SDL's own choice of sound
#     driver;
#  3. with SDL's own PipeWire driver (which it chooses where PipeWire is 1.0 or newer) the click is
#     heard too;
#  4. a crash, with no helper program on the path: the game's own box covers the whole output
#     while the game waits for it, and Return on it ends the game by its fault;
#  5. the compositor's end ends the game with status 69, what a quit keeps kept.
# Every wait polls for the state it needs, within a bound far above what a loaded machine takes.
# A click not heard says what the game was told: SDL's log of its events, the press among them.
# Usage: sdl3_test.sh <program> <folder of SDL 3 and its libSDL2> <input tool>
set -u
program=$1
stack=$2
input_tool=$3
here=$(dirname "$0")
. "$here/test_harness.sh"
. "$here/wayland_session.sh"
test_end() {
  bus_end
  session_end
}
need_tools sway grim setpriv dbus-daemon pipewire pipewire-pulse wireplumber pactl parecord pw-dump \
  /usr/bin/python3
need_pack "$program"
for library in libSDL3.so.0 libSDL2-2.0.so.0; do
  [ -f "$stack/$library" ] || fail "no $library in $stack"
done
picture=$here/window_picture.py
settings_of() { echo "$work/$1/config/Fennlow/Quillomar/settings.ini"; }

# PipeWire with its session manager and PulseAudio server on a session bus of their own, in a
# runtime folder of their own (the compositor's may be another user's, which PulseAudio's clients
# refuse) that is their home too (WirePlumber keeps the default output and each stream's volume
# there), and a null sink as the default output, recorded from its monitor.
sound_start() {
  local runtime=$work/sound
  mkdir -m 700 "$runtime"
  bus=unix:path=$runtime/bus
  export DBUS_SESSION_BUS_ADDRESS=$bus PIPEWIRE_RUNTIME_DIR=$runtime
  export PULSE_SERVER=unix:$runtime/pulse/native PULSE_COOKIE=$runtime/cookie
  local server=(env -u XDG_CONFIG_HOME -u XDG_STATE_HOME -u XDG_DATA_HOME HOME="$runtime" XDG_RUNTIME_DIR="$runtime")
  "${server[@]}" dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile \
    >"$work/dbus.log" 2>&1 &
  session_until test -S "$runtime/bus" || fail "no session bus: $(cat "$work/dbus.log")"
  "${server[@]}" pipewire >"$work/pipewire.log" 2>&1 &
  session_until test -S "$runtime/pipewire-0" || fail "PipeWire did not start: $(cat "$work/pipewire.log")"
  "${server[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
  "${server[@]}" pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  session_until pactl info >/dev/null 2>&1 || fail "PipeWire's PulseAudio server did not start: $(cat "$work/pipewire-pulse.log")"
  pactl load-module module-null-sink sink_name=quillomar_test >/dev/null || fail "no null sink"
  session_until sh -c 'pactl set-default-sink quillomar_test && pactl info | grep -qx "Default Sink: quillomar_test"' ||
    fail "the null sink is not the default output: $(pactl info)"
  parecord --device=quillomar_test.monitor --raw --format=s16le --rate=48000 --channels=2 "$work/sound.raw" &
  session_until test -f "$work/sound.raw" || fail "the null sink is not recorded"
}

# Everything on the test's session bus: the sound servers, the games and what the bus started for
# them (SDL 3 asks for the desktop portals, which bring the accessibility bus and the document
# portal's mount), found by the bus's address in their environment, since some leave the test's
# process group. Asked to end, then killed when they have not within a few seconds; then no mount
# of the document portal is left in the test's folders.
bus_processes() {
  local file
  # The bus gives what it starts its address with its id after it. Nothing else of the test's
  # runs beside the grep, which reads the files listed before it runs.
  for file in $(grep -lzF "DBUS_SESSION_BUS_ADDRESS=$bus" /proc/[0-9]*/environ 2>/dev/null); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}
bus_mounts() { awk -v work="$work/" -v session="${session_folder:-$work}/" \
  'index($2, work) == 1 || index($2, session) == 1 { print $2 }' /proc/mounts; }
bus_end() {
  local deadline=$((SECONDS + 5)) mount
  [ -n "${bus:-}" ] || return 0
  kill -TERM $(bus_processes) 2>/dev/null
  while [ -n "$(bus_processes)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -KILL $(bus_processes) 2>/dev/null
  # A mount's helper that was killed leaves the mount behind: taken off lazily, as its user may.
  for mount in $(bus_mounts); do fusermount3 -u -z "$mount" 2>/dev/null || umount -l "$mount"; done
}

# Samples louder than silence in the recording between two of its byte offsets.
loud_between() {
  head -c "$2" "$work/sound.raw" | tail -c +"$(($1 + 1))" | od -An -v -td2 -w2 |
    awk '$1 > 300 || $1 < -300 { n++ } END { print n + 0 }'
}
heard_after() { [ "$(loud_between "$1" "$(stat -c %s "$work/sound.raw")")" -gt 0 ]; }
recorded() { stat -c %s "$work/sound.raw"; }

# The kind of client the game is to the sound server: "pipewire-pulse" through SDL's PulseAudio
# driver, "pipewire" through its own.
sound_client() {
  pw-dump | /usr/bin/python3 -c '
import json, sys
for item in json.load(sys.stdin):
    props = item.get("info", {}).get("props", {})
    if item["type"].endswith(":Client") and str(props.get("application.process.id")) == sys.argv[1]:
        print(props.get("client.api", "pipewire"))
        break' "$game"
}

# Waits for the main menu in full screen, silent meanwhile; then a click on Help is heard.
# Says which driver SDL took, which must be the one given, if any.
click_heard() {
  local quiet before client
  quiet=$(recorded)
  /usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu in full screen"
  before=$(recorded)
  [ "$(loud_between "$quiet" "$before")" -eq 0 ] || fail "the game $name sounded before any click"
  session_click "$(full_x $help_x)" "$(full_y $help_y)"
  session_until heard_after "$before" || fail "the click was not heard from the game $name: $(cat "$work/$name.out")"
  client=$(sound_client)
  echo "the game $name was heard through SDL's ${client/pipewire-pulse/PulseAudio} driver"
  [ -z "${1:-}" ] || [ "$client" = "$1" ] || fail "the game $name played through $client, not $1"
}

# Starts the game with a fresh home of that name and these settings (printf's format), then
# variables of its environment (NAME=value). Sets game.
start_game() {
  local name=$1 settings=$2
  shift 2
  export QUILLOMAR_HOME=$work/$name
  mkdir -p "$(dirname "$(settings_of "$name")")"
  chmod 700 "$QUILLOMAR_HOME"
  # shellcheck disable=SC2059
  printf "$settings" >"$(settings_of "$name")"
  # The pointer off the picture, which a button under it would change.
  session_input "move 0 0"
  env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER QUILLOMAR_TEST=1 SDL_EVENT_LOGGING=1 LD_LIBRARY_PATH="$stack" "$@" "$program" \
    >"$work/$name.out" 2>&1 &
  game=$!
  session_until on_sdl3 || fail "the game $name does not run on $stack/libSDL3.so.0: $(cat "$work/$name.out")"
}

on_sdl3() { grep -q "$stack/libSDL3.so.0" "/proc/$game/maps" 2>/dev/null; }


# Full screen shows the 800x600 picture scaled to the screen's height between black bars: the
# screen's point of a point of the picture.
shown=$(((800 * 800 + 300) / 600))
full_x() { echo $(((1280 - shown) / 2 + $1 * shown / 800)); }
full_y() { echo $(($1 * 800 / 600)); }
help_x=400 help_y=541
quit_x=578 quit_y=540
full_screen="xdg_shell 1 0 0 1280 800"

session_start sway "$input_tool"
sound_start

# 1. Started in full screen.
name=full
start_game $name 'MusicOn=0\nFullScreen=1\nWideScreen=1\n'
session_wait_window "$game" "$full_screen"
/usr/bin/python3 "$picture" menu grim "$work/full.png" 240 "$game" || fail "no main menu in full screen"
session_click "$(full_x $quit_x)" "$(full_y $quit_y)"
session_ended_with 0
grep -qx 'FullScreen=1' "$(settings_of $name)" || fail "full screen was not kept: $(cat "$(settings_of $name)")"

# 2. Started in a window, with SDL's own choice of sound driver.
name=window
start_game $name 'MusicOn=0\nFullScreen=0\nWideScreen=1\n'
session_wait_window "$game" "xdg_shell 0 .*"
/usr/bin/python3 "$picture" menu grim "$work/menu.png" 240 "$game" || fail "no main menu in a window"
session_keys 56 28
session_wait_window "$game" "$full_screen"
/usr/bin/python3 "$picture" window grim "$work/full.png" 0 0 240 || fail "full screen is not the one it started in"
session_keys 1
session_wait_window "$game" "xdg_shell 0 .*"
session_keys 56 28
session_wait_window "$game" "$full_screen"
click_heard
kill -TERM "$game"
session_ended_with 0

# 3. SDL's own PipeWire driver.
name=pipewire
start_game $name 'MusicOn=0\nFullScreen=1\nWideScreen=1\n' SDL_AUDIODRIVER=pipewire
session_wait_window "$game" "$full_screen"
click_heard pipewire
kill -TERM "$game"
session_ended_with 0

# 4. A crash, with no helper program on the path.
session_crash_box "$full_screen"

# 5. The compositor's end.
name=lost
start_game $name 'MusicOn=0\n'
session_wait_window "$game" "xdg_shell .*"
session_end_compositor
session_ended_with 69
grep -q '^SoundsVolume=' "$(settings_of $name)" || fail "nothing was kept at the compositor's end"
echo "SDL 3 test passed"
