#!/usr/bin/env bash
# Checks the desktop integration as installed: `cmake --install` of the test build into a
# temporary prefix, then the launcher entry, the software-centre entry and the icons are
# validated with the desktop's own tools and against each other.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KIVO_BUILD_DIR:-$root/build}
app_id=io.github.kivobrowser.KivoBrowser
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/usr"

fail() { echo "desktop integration: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log" >&2; fail "cmake --install failed"; }

desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
icon="$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
symbolic="$prefix/share/icons/hicolor/symbolic/apps/$app_id-symbolic.svg"
for f in "$prefix/bin/kivobrowser" "$prefix/bin/kivo-parse-address" \
         "$desktop" "$metainfo" "$icon" "$symbolic"; do
  [ -e "$f" ] || fail "not installed: ${f#"$tmp"/}"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate reported the above"
# --no-net: the screenshot addresses point at the published repository, which this
# check must not depend on; the files behind them are checked below instead.
appstreamcli validate --strict --no-net "$metainfo" >"$tmp/validate.log" || {
  cat "$tmp/validate.log" >&2; fail "appstreamcli validate reported the above"; }
appstreamcli validate-tree --strict --no-net "$prefix" >"$tmp/validate-tree.log" || {
  cat "$tmp/validate-tree.log" >&2; fail "appstreamcli validate-tree reported the above"; }

# The entry starts the installed binary, with the installed icon.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$app_id" ] || fail "Icon= is not $app_id"
# The window's class (the program name) has to match, or docks show a second icon.
[ "$(sed -n 's/^StartupWMClass=//p' "$desktop")" = "${exec_line%% *}" ] ||
  fail "StartupWMClass is not the program name"

for svg in "$icon" "$symbolic"; do
  rsvg-convert -w 64 -h 64 "$svg" -o "$tmp/icon.png" || fail "icon does not render: $svg"
done

# The newest release in the software-centre entry is the project's version.
project_version=$(sed -n 's/^project(kivobrowser VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
release_version=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$release_version" = "$project_version" ] ||
  fail "newest release $release_version in the metainfo, project version $project_version"

# Every screenshot address names a file in data/screenshots with the stated size.
shots=0
while read -r width height name; do
  png="$root/data/screenshots/$name"
  [ -f "$png" ] || fail "screenshot $name is not in data/screenshots"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r -a b < <(od -An -tu1 -j16 -N8 "$png")
  size="$(( (b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3] ))x$(( (b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7] ))"
  [ "$size" = "${width}x${height}" ] || fail "screenshot $name is $size, metainfo says ${width}x${height}"
  shots=$((shots + 1))
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/data/screenshots/\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
[ "$shots" -gt 0 ] || fail "no screenshots in the metainfo"

echo "desktop integration: installed entry, metainfo ($shots screenshots) and icons valid"
