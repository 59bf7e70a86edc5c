# Sourced first, with no arguments, by the tests that run the real program, before they start
# anything. The test runs as a process group of its own in a folder of its own, $work; its end,
# whether it passes or fails, ends every process it started however deep (a box the game
# started, a reader of a pipe) and removes the folder.
#
#   fail <message>        says why on stderr and ends the test with status 1
#   need_tools <tool>...  fails when one is missing: skipping would hide it, and ./dev installs
#                         every one of them
#   need_pack <program>   fails when no asset pack lies beside the program
#   runs <pid>            whether the process runs (a zombie whose parent has gone may wait long
#                         for its reaping)
#   test_end              when the test defines it, runs first at the end (a session to end)

# Run again as the leader of a session of its own when the test is not a group's leader yet,
# so that the group is the test's alone.
[ "$(ps -o pgid= -p $$ | tr -d ' ')" = "$$" ] || exec setsid "$0" "$@"

work=$(mktemp -d)

fail() { echo "FAIL: $*" >&2; exit 1; }

need_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

need_pack() { [ -f "$(dirname "$1")/resource.pak" ] || fail "no asset pack beside $1"; }

runs() { case $(ps -o stat= -p "$1") in '' | Z*) return 1 ;; esac; }

# The processes of the test's group that still run, but for the test's shell and the subshell
# that asks.
harness_others() {
  local pid
  for pid in $(pgrep -g $$); do
    [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || ! runs "$pid" || echo "$pid"
  done
}

# Asked to end, then killed when they have not within a few seconds.
harness_end() {
  local status=$? pid deadline=$((SECONDS + 5))
  trap - EXIT
  declare -F test_end >/dev/null && test_end
  kill -KILL "${harness_watch:-}" 2>/dev/null
  trap '' TERM
  kill -TERM -- -$$ 2>/dev/null
  while [ -n "$(harness_others)" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  for pid in $(harness_others); do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap harness_end EXIT

# Should the test's shell be killed outright (by the runner, at its time limit), its group goes
# with it. Out of the shell's jobs, which some tests count, and off the test's output, which the
# runner reads until the last process holding it has ended.
harness_watch=$(
  (
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    kill -KILL -- -$$
  ) </dev/null >/dev/null 2>&1 &
  echo $!
)
