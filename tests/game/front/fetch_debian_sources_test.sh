#!/usr/bin/env bash
# How the SDL 3 stack's sources are fetched, on a machine of the test's own making whose apt goes
# through a proxy on this machine (no request leaves it):
#  1. the deb-src entries are the machine's Debian entries (classic lines and deb822 stanzas, with
#     their keyrings, an inline key too) moved to the release asked for, and no other; apt goes
#     through the machine's proxy, and where that refuses, the fetch fails at once saying why;
#  2. a proxy that takes the connection and never answers: the fetch gives up within its time
#     limit, saying so, and leaves nothing running;
#  3. sources once unpacked are kept: nothing is fetched, whatever the network.
# Usage: fetch_debian_sources_test.sh <fetch script>
set -u
fetch=$1
. "$(dirname "$0")/test_harness.sh"
need_tools apt-get apt-config dpkg-source /usr/bin/python3

# Two ports of this machine: one that refuses (bound, not listening) and one that takes every
# connection and never answers; held for at most ten minutes, far beyond the test.
/usr/bin/python3 -c '
import socket, time
refusing, stalling = socket.socket(), socket.socket()
for s in (refusing, stalling):
    s.bind(("127.0.0.1", 0))
stalling.listen(16)
stalling.settimeout(1)
print(refusing.getsockname()[1], stalling.getsockname()[1], flush=True)
held, end = [], time.monotonic() + 600
while time.monotonic() < end:
    try:
        held.append(stalling.accept()[0])
    except socket.timeout:
        pass' >"$work/ports" &
deadline=$((SECONDS + 60))
until [ -s "$work/ports" ]; do
  [ $SECONDS -lt $deadline ] || fail "no ports for the proxies"
  sleep 0.1
done
read -r refusing stalling <"$work/ports"

codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
[ -n "$codename" ] || fail "/etc/os-release names no codename"

# The machine: apt reads this configuration alone, and its sources: a classic list and a deb822
# file, each with Debian's entries among others that are not Debian's or not the release's.
machine=$work/machine
mkdir -p "$machine/parts" "$machine/sources.list.d"
cat >"$machine/sources.list" <<LIST
# The archive
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://archive.test/debian $codename main contrib
deb http://archive.test/debian $codename-backports main
deb-src http://archive.test/debian $codename-updates main
deb http://vendor.test/repo $codename stable
LIST
cat >"$machine/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: http://security.test/debian-security/
Suites: $codename-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 bm90IGEga2V5
 -----END PGP PUBLIC KEY BLOCK-----

Enabled: no
Types: deb
URIs: http://disabled.test/debian
Suites: $codename
Components: main
SOURCES
cat >"$machine/sources.list.d/vendor.sources" <<SOURCES
Types: deb
URIs: http://tools.test/apt
Suites: nodistro
Components: main
SOURCES
machine_with_proxy() {
  cat >"$machine/apt.conf" <<CONF
Dir::Etc::main "$machine/none.conf";
Dir::Etc::parts "$machine/parts";
Dir::Etc::sourcelist "$machine/sources.list";
Dir::Etc::sourceparts "$machine/sources.list.d";
Acquire::http::Proxy "http://127.0.0.1:$1";
CONF
}
export APT_CONFIG=$machine/apt.conf

# Runs the fetch into a folder, bounded by a time beyond its own limit. Sets status and took.
fetch_into() {
  local start=$SECONDS
  timeout -s KILL 240 "$fetch" "$@" >"$work/out" 2>"$work/err"
  status=$? took=$((SECONDS - start))
}

# 1. The machine's Debian entries, through its refusing proxy.
machine_with_proxy "$refusing"
fetch_into --time-limit 120 "$work/refused" trixie libsdl3
[ "$status" -eq 1 ] || fail "the fetch through a refusing proxy ended with $status: $(cat "$work/err")"
[ "$took" -lt 60 ] || fail "the fetch through a refusing proxy took $took s"
grep -q "^Could not fetch trixie.s sources" "$work/err" && grep -q "connect to 127.0.0.1:$refusing" "$work/err" ||
  fail "the fetch through a refusing proxy did not say why: $(cat "$work/err")"
cat >"$work/expected" <<EXPECTED
Types: deb-src
URIs: http://archive.test/debian
Suites: trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://archive.test/debian
Suites: trixie-updates
Components: main

Types: deb-src
URIs: http://security.test/debian-security
Suites: trixie-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 bm90IGEga2V5
 -----END PGP PUBLIC KEY BLOCK-----
EXPECTED
diff -u "$work/expected" "$work/refused/apt/sources.list.d/trixie.sources" >"$work/diff" ||
  fail "the release's entries are not the machine's Debian ones: $(cat "$work/diff")"

# 2. A proxy that never answers.
machine_with_proxy "$stalling"
fetch_into --time-limit 20 "$work/stalled" trixie libsdl3
[ "$status" -eq 1 ] || fail "the fetch through a stalled proxy ended with $status: $(cat "$work/err")"
[ "$took" -lt 90 ] || fail "the fetch through a stalled proxy took $took s, for a limit of 20 s"
grep -q "did not come within 20 s" "$work/err" ||
  fail "the fetch through a stalled proxy did not say why: $(cat "$work/err")"
left=$(pgrep -a -f "$work/stalled/apt") && fail "the stalled fetch left running: $left"

# 3. Kept sources, with the refusing proxy.
machine_with_proxy "$refusing"
mkdir -p "$work/kept/libsdl3/debian"
echo 'libsdl3 (3.2.10+ds-1) unstable; urgency=medium' >"$work/kept/libsdl3/debian/changelog"
fetch_into "$work/kept" trixie libsdl3
[ "$status" -eq 0 ] || fail "the kept sources were fetched again: $(cat "$work/err")"
[ "$(cat "$work/out")" = "libsdl3 3.2.10+ds-1" ] || fail "the kept sources' version is not told: $(cat "$work/out")"
echo "fetch test passed"
