#!/usr/bin/env bash
# Packs the test build into the Debian package with CPack and checks what a user would
# get: name and version, the files under /usr, runtime dependencies found by
# dpkg-shlibdeps plus the CJK font, that apt could install it on a clean system, and that
# the packaged app, unpacked, starts and shows its window under a virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVO_BUILD_DIR:-$root/build}
app_id=io.github.kivobrowser.KivoBrowser

fail() { echo "debian package: $*" >&2; exit 1; }

# Inside the virtual display and session bus: start the unpacked app with a fresh home,
# wait for its window, check it is still running a moment later, then end it. The window
# must carry what the launcher entry promises docks and shells (StartupWMClass, app id).
if [ "${1:-}" = --start-check ]; then
  exe=$2 home=$3 desktop=$4
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  KIVOBROWSER_HOME="$home" "$exe" >"$home.log" 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || { cat "$home.log" >&2; fail "the packaged app exited at start"; }
    window=$(xwininfo -root -tree | grep -F "\"KivoBrowser\": (\"$wm_class\" " || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || { cat "$home.log" >&2; xwininfo -root -tree | grep '("' >&2
                        fail "no KivoBrowser window of class $wm_class within 60 s"; }
  xprop -id "$(awk '{print $1}' <<<"$window")" _GTK_APPLICATION_ID | grep -qF "\"$app_id\"" ||
    fail "the window's application id is not $app_id"
  sleep 2
  kill -0 "$pid" 2>/dev/null || { cat "$home.log" >&2; fail "the packaged app exited after showing its window"; }
  [ -f "$home/defaults.sqlite3" ] || fail "the packaged app wrote no settings database"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$tmp/cpack.log")
[ -f "$deb" ] || { cat "$tmp/cpack.log" >&2; fail "cpack made no .deb"; }

project_version=$(sed -n 's/^project(kivobrowser VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
build_number=$(sed -n 's/^KIVO_BUILD_NUMBER:STRING=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Package)" = kivobrowser ] || fail "package name is not kivobrowser"
[ "$(dpkg-deb -f "$deb" Version)" = "$project_version-$build_number" ] ||
  fail "version $(dpkg-deb -f "$deb" Version), expected $project_version-$build_number"

dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/contents"
for f in ./usr/bin/kivobrowser ./usr/bin/kivo-parse-address \
         "./usr/share/applications/$app_id.desktop" "./usr/share/metainfo/$app_id.metainfo.xml" \
         "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
         "./usr/share/icons/hicolor/symbolic/apps/$app_id-symbolic.svg"; do
  grep -qxF "$f" "$tmp/contents" || fail "missing from the package: $f"
done
outside=$(grep -v '^\./usr/' "$tmp/contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

depends=$(dpkg-deb -f "$deb" Depends)
# One comma-separated entry per library the binaries load; libicu's number follows Debian's ICU.
for dep in 'libwebkitgtk-6\.0-4' 'libgtkmm-4\.0-0' 'libadwaita-1-0' 'libsqlite3-0' 'libicu[0-9]+' 'libarchive13' \
           'libglibmm-2\.68-1' 'libstdc\+\+6' 'libepoxy0' 'fonts-wqy-microhei \| '; do
  grep -qE "(^|, )$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE '(^|, )fonts-noto-color-emoji' <<<"$recommends" || fail "Recommends lacks fonts-noto-color-emoji: $recommends"
# A clean Debian: apt resolves the package and all it needs from the archive for a system
# with nothing installed (an empty dpkg status), without installing anything.
if compgen -G "/var/lib/apt/lists/*Packages*" >/dev/null; then
  : >"$tmp/empty-status"
  apt-get install -s -o Dir::State::status="$tmp/empty-status" "$deb" >"$tmp/clean.log" 2>&1 || {
    tail -n 20 "$tmp/clean.log" >&2; fail "apt cannot install it on a clean system"; }
  clean="installs on a clean system ($(grep -c '^Inst ' "$tmp/clean.log") packages)"
else
  clean="clean-system check skipped: no apt package lists (apt-get update)"
fi

dpkg-deb -x "$deb" "$tmp/root"
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  "$0" --start-check "$tmp/root/usr/bin/kivobrowser" "$tmp/home" \
  "$tmp/root/usr/share/applications/$app_id.desktop" >"$tmp/session.log" 2>&1 || {
    cat "$tmp/session.log" >&2; fail "the unpacked app did not start"; }

echo "debian package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) valid, $clean, starts"
