#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (under a virtual display and a session bus).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVO_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
for extra in "$root"/scripts/test-extra-*.sh; do
  [ -e "$extra" ] || continue
  echo "== $(basename "$extra")"
  "$extra"
done
