#!/usr/bin/env bash
# Acceptance run: installs the built app into a temporary prefix and drives it the way a
# person does, through its accessibility tree, on a display and session bus of its own and
# against the fake shop on 127.0.0.1 (tests/acceptance/acceptance_run.py says what it does).
# Fails at the first step that does not happen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVO_BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
log="$work/run.log"
run() {
  # Display numbers from 150: the ones just left by the other tests' servers may still be
  # held while those go away.
  timeout 600 xvfb-run -a -n 150 -s "-screen 0 1280x1024x24" dbus-run-session -- \
    /usr/bin/python3 "$root/tests/acceptance/acceptance_run.py" \
    --app "$work/prefix/bin/kivobrowser" --shop "$build/tests/acceptance/fake_shop_server" >"$log" 2>&1
}
status=0
run || status=$?
# A virtual display that did not come up (a display number still held by a server that was
# going away) is not the app's fault: one more try on a fresh one.
if [ "$status" -ne 0 ] && grep -q 'cannot open display' "$log"; then
  echo "acceptance run: the virtual display did not come up; trying once more" >&2
  status=0
  run || status=$?
fi
if [ "$status" -ne 0 ]; then
  grep -v -e '^dbus-daemon' -e 'Screen coordinates not supported' "$log" | tail -n 40 >&2
  echo "acceptance run failed" >&2
  exit 1
fi
grep '^acceptance:' "$log"
echo "acceptance run: every step passed"
