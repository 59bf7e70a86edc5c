# A headless Wayland compositor at 1280x800 for the game's tests, sourced by them. Everything it
# starts is ended within a bound by session_end, which the sourcing script's exit runs.
#
#   session_start <kind> <input tool>
#       kind: sway (Wayland alone), sway-xwayland, weston (no seat, no input), weston-xwayland.
#       The session's files (the compositor's log among them) go to a new folder, session_folder,
#       which session_end removes. Exports for the compositor's clients WAYLAND_DISPLAY,
#       XDG_RUNTIME_DIR, DISPLAY (its XWayland; unset without one) and, under sway, SWAYSOCK;
#       under sway a pointer and a keyboard (the input tool, wayland_input.c beside this file)
#       are on its seat from the start.
#   session_input <command>...   under sway, commands of the input tool ("move X Y", "down 272",
#                                "press 56"), each taken by the compositor before it returns
#   session_click X Y            under sway, the left button pressed and released at a point
#   session_keys <code>...       under sway, the keys pressed in order and released in reverse
#   session_window <pid>         under sway, "shell fullscreen x y width height" of the window of
#                                that process: its shell (xdg_shell or xwayland), its full-screen
#                                mode (0 or 1) and the place it has on the output, in the middle
#                                of which a smaller surface is shown; nothing while it has none
#   session_wait_window <pid> <pattern>   under sway, waits (bounded) for session_window to match
#   session_ended_with <status>  waits (bounded) for the game to end by itself and checks its
#                                exit status; the game is the script's: its process game, its
#                                name name, its output in $work/$name.out
#   session_crash_box <pattern> <variable>...   under sway, the script's start_game <name>
#                                <settings> <variable>... starts a game in a window with no helper
#                                program on its path (and the variables given), which crashes at
#                                its main menu: its own box covers the output (its window matches
#                                the pattern) while the game waits, and Return ends it by its fault
#   session_end_compositor       the compositor's end, as when it crashes
#   session_end                  ends the compositor, its XWayland and the input tool; a test
#                                calls it before starting another session
#
# Sway refuses to run as root: as root the compositor runs as the user nobody, in a runtime
# folder of its own, and its XWayland lets root's clients in. Weston runs as the caller. The
# game and the other clients run as the caller.

session_fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition (a command) until it holds, for at most a minute: far above what a loaded
# machine takes, and the condition is what is waited for, never the time.
session_until() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

session_start() {
  local kind=$1 tool=$2 as_user=() folder
  # Where another user may reach its runtime folder.
  folder=$(mktemp -d /tmp/quillomar-wayland.XXXXXX) || session_fail "no folder for the session"
  session_folder=$folder
  session_runtime=$folder/runtime
  mkdir -m 700 "$session_runtime"
  unset DISPLAY SWAYSOCK
  export XDG_RUNTIME_DIR=$session_runtime
  case $kind in
    sway | sway-xwayland)
      if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        chmod o+x "$folder"
        chown 65534:65534 "$session_runtime"
        # XWayland puts its socket there, as the user it runs as.
        [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
      fi
      {
        echo "output HEADLESS-1 resolution 1280x800"
        # Headless, the cursor is drawn into the output's picture: hidden once still, it stays
        # out of screenshots, as X servers keep it out of theirs.
        echo "seat * hide_cursor 100"
        if [ "$kind" = sway-xwayland ]; then
          echo "xwayland force"
          # Sway names its display as it starts, before it runs the commands here, whether or not
          # its XWayland takes clients yet.
          echo "exec printenv DISPLAY >$session_runtime/display"
        else
          echo "xwayland disable"
        fi
      } >"$session_runtime/sway.config"
      setsid "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$session_runtime" XDG_RUNTIME_DIR="$session_runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 sway -c "$session_runtime/sway.config" \
        >"$folder/compositor.log" 2>&1 &
      session_compositor=$!
      session_until session_sway_ready || session_fail "sway did not start: $(cat "$folder/compositor.log")"
      export WAYLAND_DISPLAY
      WAYLAND_DISPLAY=$(cd "$session_runtime" && ls wayland-? | head -n 1)
      # The tool's requests reach the compositor in the order written.
      mkfifo "$folder/input"
      "$tool" 1280 800 <"$folder/input" >"$folder/input.out" 2>&1 &
      session_input_tool=$!
      exec {session_input_fd}>"$folder/input"
      session_input_sent=0
      session_until grep -q ready "$folder/input.out" || session_fail "no input devices: $(cat "$folder/input.out")"
      ;;
    weston | weston-xwayland)
      local xwayland=()
      [ "$kind" = weston-xwayland ] && xwayland=(--xwayland)
      export WAYLAND_DISPLAY=wayland-test
      setsid weston --backend=headless-backend.so --width=1280 --height=800 --socket="$WAYLAND_DISPLAY" \
        --idle-time=0 "${xwayland[@]}" >"$folder/compositor.log" 2>&1 &
      session_compositor=$!
      session_until test -S "$session_runtime/$WAYLAND_DISPLAY" ||
        session_fail "weston did not start: $(cat "$folder/compositor.log")"
      if [ "$kind" = weston-xwayland ]; then
        session_until grep -q "listening on display" "$folder/compositor.log" ||
          session_fail "weston's XWayland did not start: $(cat "$folder/compositor.log")"
        grep -o "listening on display :[0-9]*" "$folder/compositor.log" | grep -o ":[0-9]*" >"$session_runtime/display"
      fi
      ;;
    *) session_fail "no compositor $kind" ;;
  esac
  if [ -f "$session_runtime/display" ] || [ "$kind" = sway-xwayland ]; then
    session_until test -s "$session_runtime/display" ||
      session_fail "no XWayland display: $(cat "$folder/compositor.log")"
    export DISPLAY
    DISPLAY=$(cat "$session_runtime/display")
    # Until its XWayland takes clients, the user it runs as cannot let root's in either.
    if [ ${#as_user[@]} -gt 0 ]; then
      session_until session_let_in "${as_user[@]}" ||
        session_fail "XWayland did not let $(id -un) in: $(cat "$folder/xhost.out" "$folder/compositor.log")"
    fi
    # Its XWayland starts at the first client under weston.
    session_until xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
      session_fail "XWayland does not answer: $(cat "$folder/compositor.log")"
  fi
}

# XWayland lets the caller in, asked by the user it runs as (the command that runs as that user).
session_let_in() {
  "$@" env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" timeout 60 xhost "+si:localuser:$(id -un)" \
    >"$session_folder/xhost.out" 2>&1
}

session_sway_ready() {
  kill -0 "$session_compositor" 2>/dev/null || return 1
  SWAYSOCK=$(ls "$session_runtime"/sway-ipc.*.sock 2>/dev/null | head -n 1)
  [ -n "$SWAYSOCK" ] && export SWAYSOCK && swaymsg -t get_outputs >/dev/null 2>&1
}

session_input() {
  local command
  for command; do
    echo "$command" >&"$session_input_fd"
    session_input_sent=$((session_input_sent + 1))
    session_until session_input_taken ||
      session_fail "the input tool did not take $command: $(cat "$session_folder/input.out")"
  done
}

session_input_taken() { [ "$(grep -c '^done$' "$session_folder/input.out")" -ge "$session_input_sent" ]; }

# The pointer's move and its button go to the tool in one write, so the compositor takes them
# together: past sway's hide_cursor timeout between the two, the hidden pointer comes back at the
# button where it was before the move, and the click lands there.
session_click() {
  printf 'move %s %s\ndown 272\nup 272\n' "$1" "$2" >&"$session_input_fd"
  session_input_sent=$((session_input_sent + 3))
  session_until session_input_taken ||
    session_fail "the input tool did not take a click at $1 $2: $(cat "$session_folder/input.out")"
}

session_keys() {
  local key released=()
  for key; do
    session_input "press $key"
    released=("$key" "${released[@]}")
  done
  for key in "${released[@]}"; do session_input "release $key"; done
}

session_window() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("pid") == int(sys.argv[1]):
        place = node["window_rect"]
        print(node.get("shell"), node.get("fullscreen_mode"), node["rect"]["x"] + place["x"],
              node["rect"]["y"] + place["y"], place["width"], place["height"])
    for child in node["nodes"] + node["floating_nodes"]:
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

session_window_matches() { session_window "$1" | grep -qx "$2"; }

session_wait_window() {
  session_until session_window_matches "$1" "$2" ||
    session_fail "the window of $1 is not \"$2\" but \"$(session_window "$1")\""
}

session_ended_with() {
  local expected=$1 status deadline=$((SECONDS + 120))
  # Quietly: the shell's word of a game that ended by a signal is what the status tells.
  {
    while kill -0 "$game" && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  } 2>/dev/null
  kill -0 "$game" 2>/dev/null && session_fail "the game $name did not end: $(cat "$work/$name.out")"
  { wait "$game"; } 2>/dev/null
  status=$?
  [ "$status" -eq "$expected" ] ||
    session_fail "the game $name ended with $status, not $expected: $(cat "$work/$name.out")"
}

session_crash_box() {
  local covering=$1 box
  shift
  name=crashed
  mkdir "$work/nothing"
  start_game $name 'MusicOn=0\nFullScreen=0\n' "$@" QUILLOMAR_TEST=0 PATH="$work/nothing"
  session_wait_window "$game" "xdg_shell 0 .*"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/window_picture.py" menu grim "$work/menu.png" 240 "$game" ||
    session_fail "no main menu before the crash"
  kill -SEGV "$game"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/window_picture.py" box grim "$work/box.png" 120 ||
    session_fail "no box covering the output after the crash"
  box=$(pgrep -P "$game")
  [ -n "$box" ] || session_fail "no box process"
  session_wait_window "$box" "$covering"
  kill -0 "$game" 2>/dev/null || session_fail "the game did not wait for its box"
  session_keys 28
  session_ended_with $((128 + 11))
}

session_end_compositor() {
  kill -KILL "$session_compositor"
  { wait "$session_compositor"; } 2>/dev/null
}

# Asked to end, then killed when it has not within a few seconds, with everything it started.
session_end_group() {
  local group=$1 deadline=$((SECONDS + 5))
  kill -TERM -- "-$group" 2>/dev/null || return 0
  while kill -0 -- "-$group" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -KILL -- "-$group" 2>/dev/null
  wait "$group" 2>/dev/null
}

session_end() {
  [ -n "${session_input_fd:-}" ] && exec {session_input_fd}>&-
  if [ -n "${session_input_tool:-}" ]; then
    kill -KILL "$session_input_tool" 2>/dev/null
    { wait "$session_input_tool"; } 2>/dev/null
  fi
  [ -n "${session_compositor:-}" ] && session_end_group "$session_compositor"
  [ -n "${session_folder:-}" ] && rm -rf "$session_folder"
  session_input_fd= session_input_tool= session_compositor= session_folder=
}
