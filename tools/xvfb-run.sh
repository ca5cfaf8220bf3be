#!/usr/bin/env bash
# Runs a command on an X server of its own and returns the command's status. The server picks a free display
# number itself (-displayfd), so any number of these may start at once, from one test run or from several on the
# machine, with no lock between them.
#   tools/xvfb-run.sh [-s "SERVER ARGS"] COMMAND [ARG...]     (default server args: -screen 0 1280x1024x24)
set -euo pipefail

server_args=(-screen 0 1280x1024x24)
if [ "${1:-}" = "-s" ]; then
  read -ra server_args <<<"${2:?server arguments}"
  shift 2
fi

dir=$(mktemp -d)
server=""
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap finish EXIT
# Only clients with the cookie may connect, as with xvfb-run. The server takes every cookie of its file whatever
# display the entry names; the clients' entry names the display once it is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$dir/server.auth"
: >"$dir/client.auth"
xauth -q -f "$dir/server.auth" add :0 . "$cookie"
mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -auth "$dir/server.auth" "${server_args[@]}" 3>"$dir/display" 2>"$dir/server.log" &
server=$!
# The number arrives once the server takes connections; end of file when it could not start.
display=""
read -r display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "xvfb-run.sh: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
xauth -q -f "$dir/client.auth" add ":$display" . "$cookie"
status=0
DISPLAY=":$display" XAUTHORITY="$dir/client.auth" "$@" || status=$?
exit "$status"
