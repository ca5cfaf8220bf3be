#!/usr/bin/env bash
# J7FxHost on the development MIDI socket, without a display: beside the simulated synthesizer it
# starts, reports that it runs and ends with status 0 on SIGTERM; a server that accepts and never
# greets leaves it offline, not hung. A second simulated synthesizer on a socket that answers
# refuses to start.
#   HostSocketTest.sh J7FxHost j7-simsynth
set -u
host="$1"
simsynth="$2"
work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.out; do echo "--- $log:"; cat "$log"; done
  exit 1
}
# Waits until the file holds the text or the process ended; a minute at most (a guard, not a timing).
wait_for() {
  local file="$1" text="$2" pid="$3"
  for _ in $(seq 600); do
    grep -q "$text" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "$text" "$file" 2>/dev/null
}
# Waits until the process ended; a minute at most. False when it still runs.
wait_ended() {
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}
# Runs the host headless on the socket until it reports running, then stops it with SIGTERM.
run_host() {
  local socket="$1" out="$2"
  env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    J7_MIDI_SOCKET="$socket" J7_LINK_PAUSE_PERCENT=0 "$host" --headless >"$out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  wait_for "$out" "Ctrl+C quits" "$pid" || fail "the host on $socket did not report that it runs"
  kill -TERM "$pid"
  wait_ended "$pid" || fail "the host on $socket did not end on SIGTERM"
  wait "$pid"
  local status=$?
  [ "$status" = 0 ] || fail "status $status after SIGTERM on $socket"
  grep -q "J7FxHost stopped." "$out" || fail "no clean stop on $socket"
}
mkdir -p "$work/home" "$work/runtime"

"$simsynth" "$work/j7.sock" >"$work/sim.out" 2>&1 &
sim=$!
pids+=("$sim")
wait_for "$work/sim.out" "simulated synthesizer at" "$sim" || fail "the simulated synthesizer did not start"

# A second one at the same socket leaves the first in place.
"$simsynth" "$work/j7.sock" >"$work/second.out" 2>&1 &
second=$!
pids+=("$second")
wait_ended "$second" || fail "a second simulated synthesizer took over the socket of the first"
wait "$second"
[ "$?" != 0 ] || fail "a second simulated synthesizer started over the first"
grep -q "another server answers at $work/j7.sock" "$work/second.out" || fail "the second one does not say why"
kill -0 "$sim" 2>/dev/null || fail "the first simulated synthesizer ended"

# The host's MIDI system and the plug-in each hold a connection to it at once.
run_host "$work/j7.sock" "$work/host.out"
grep -q "no MIDI device serves" "$work/host.out" && fail "the simulated synthesizer was not reached"

# A server that accepts and never greets: offline, with the reason, and still running.
python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(8)
print("listening", flush=True)
held = []
while True:
    held.append(server.accept()[0])
' "$work/silent.sock" >"$work/silent.out" 2>&1 &
silent=$!
pids+=("$silent")
wait_for "$work/silent.out" "listening" "$silent" || fail "the silent server did not start"
run_host "$work/silent.sock" "$work/silent-host.out"
grep -q "no MIDI device serves J7_MIDI_SOCKET=$work/silent.sock (no greeting in time); offline" \
  "$work/silent-host.out" || fail "the missing greeting is not told"

# A stale socket file nobody answers at is taken over.
kill -KILL "$silent"
wait "$silent" 2>/dev/null
"$simsynth" "$work/silent.sock" >"$work/stale.out" 2>&1 &
stale=$!
pids+=("$stale")
wait_for "$work/stale.out" "simulated synthesizer at" "$stale" || fail "a stale socket file was not taken over"
echo "ok"
