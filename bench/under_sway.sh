#!/usr/bin/env bash
# Runs a command as a client of a headless sway of its own, with one output of the size given,
# and ends the compositor after it. As root, sway (which refuses root) runs as the user nobody.
# Usage: bench/under_sway.sh <width>x<height> <command> [arguments...]
set -u
size=$1
shift
folder=$(mktemp -d /tmp/quillomar-bench-sway.XXXXXX) || exit 1
runtime=$folder/runtime
mkdir -m 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod o+x "$folder"
  chown 65534:65534 "$runtime"
fi
printf 'output HEADLESS-1 resolution %s\nxwayland disable\n' "$size" >"$runtime/sway.config"
setsid "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/sway.config" >"$folder/sway.log" 2>&1 &
sway=$!
finish() {
  kill -TERM -- "-$sway" 2>/dev/null
  local deadline=$((SECONDS + 5))
  while kill -0 -- "-$sway" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -KILL -- "-$sway" 2>/dev/null
  wait "$sway" 2>/dev/null
  rm -rf "$folder"
}
trap finish EXIT
# Up once its socket takes clients: far within a minute on a loaded machine.
deadline=$((SECONDS + 60))
until display=$(cd "$runtime" && ls wayland-? 2>/dev/null | head -n 1) && [ -n "$display" ] &&
  XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$display weston-info >/dev/null 2>&1; do
  if [ $SECONDS -ge $deadline ] || ! kill -0 "$sway" 2>/dev/null; then
    echo "under_sway: sway did not start: $(cat "$folder/sway.log")" >&2
    exit 1
  fi
  sleep 0.1
done
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$display" SDL_VIDEODRIVER=wayland "$@"
