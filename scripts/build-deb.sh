#!/usr/bin/env bash
# Builds the Debian package: a release build of the app and its tool in build-pkg/ (or
# $KIVO_PKG_DIR), without tests and benchmarks, packed by CPack. Prints the package's path.
# Extra arguments go to cmake, e.g. -DKIVO_BUILD_NUMBER=7 for the revision 0.1.0-7.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KIVO_PKG_DIR:-$root/build-pkg}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DKIVO_BUILD_TESTS=OFF -DKIVO_BUILD_BENCH=OFF -DKIVO_BUILD_UI=ON "$@" >/dev/null
cmake --build "$out" -j"$(nproc)"
(cd "$out" && cpack -G DEB) >"$out/cpack.log" 2>&1 || {
  cat "$out/cpack.log" >&2
  echo "cpack failed" >&2
  exit 1
}
sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$out/cpack.log"
