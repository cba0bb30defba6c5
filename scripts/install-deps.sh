#!/usr/bin/env bash
# Installs the Debian packages KivoBrowser needs, only those missing; silent when none are.
set -euo pipefail
packages=(
  cmake g++ make pkg-config clang
  libsqlite3-dev nlohmann-json3-dev libicu-dev libsigc++-3.0-dev
  # Export and import of identities: a well-kept archive library (tar with zstd or gzip)
  # instead of an archive writer of our own.
  libarchive-dev
  libgtkmm-4.0-dev libadwaita-1-dev libwebkitgtk-6.0-dev libsoup-3.0-dev libepoxy-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth dbus libxtst-dev
  fonts-wqy-microhei fonts-noto-color-emoji
  desktop-file-utils appstream librsvg2-bin dpkg-dev x11-utils
  at-spi2-core python3-gi gir1.2-atspi-2.0 gir1.2-gtk-4.0
)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
