#!/usr/bin/env bash
# The J7FxHost binary without a display: --headless prints what it runs (none of ALSA's own lines)
# and ends with status 0 on SIGTERM; a second one while it runs says why the effect could not be
# opened; without the effect it fails with a message naming what was searched, and never loads
# another library in its place.
set -u
host="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$work/out" 2>/dev/null; exit 1; }

env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" J7FX_COMPONENT_PATH= \
  "$host" --headless >"$work/out" 2>&1 &
pid=$!
# (Its own runtime folder: the effect allows one instance per runtime folder, and other tests run it too.)
# Waits for the start-up to finish (the line that says how to quit), at most a minute.
for _ in $(seq 600); do
  grep -q "Ctrl+C quits" "$work/out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "Ctrl+C quits" "$work/out" || fail "the headless host did not report that it runs"
grep -q "^Component: .*J7Fx.so" "$work/out" || fail "the component is not named"
grep -Eq "^(no audio device|Audio device: )" "$work/out" || fail "the audio device is not told"
grep -q "^MIDI inputs: " "$work/out" || fail "the MIDI inputs are not told"
! grep -q "ALSA lib" "$work/out" || fail "ALSA's own lines reached the user"
if [ ! -e /dev/snd/seq ]; then
  [ "$(grep -c "No MIDI sequencer" "$work/out")" = 1 ] || fail "the missing sequencer is not told exactly once"
fi

# A second one while the first runs: the effect is there, but refuses a second instance.
env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" J7FX_COMPONENT_PATH= \
  "$host" --headless >"$work/second" 2>&1
status=$?
[ "$status" != 0 ] || fail "a second instance started"
grep -q "J7Fx.so was found but could not be opened" "$work/second" || { cat "$work/second"; fail "refusal not told"; }
grep -q "another J7 plug-in is running (it holds the lock $work/j7-editor.lock)" "$work/second" ||
  { cat "$work/second"; fail "the reason and the lock are not named"; }
! grep -q "not found" "$work/second" || { cat "$work/second"; fail "a refused effect is reported as missing"; }
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "status $status after SIGTERM"
grep -q "J7FxHost stopped." "$work/out" || fail "no clean stop"

# Without the effect: a copy of the binary where no ../plugin lies beside it. The effect under
# another name in ~/.vst is a stray library: it is never loaded.
mkdir -p "$work/bin" "$work/home/.vst"
cp "$host" "$work/bin/J7FxHost"
cp "$(dirname "$host")/../plugin/J7Fx.so" "$work/home/.vst/Stray.so"
env -u DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" J7FX_COMPONENT_PATH= \
  "$work/bin/J7FxHost" --headless >"$work/out" 2>&1
status=$?
[ "$status" != 0 ] || fail "status 0 without the component"
grep -q "J7Fx.so not found" "$work/out" || fail "no message without the component"
grep -q "$work/home/.vst" "$work/out" || fail "the folders searched are not named"
echo "ok"
