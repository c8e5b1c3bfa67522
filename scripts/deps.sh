#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# As root it runs apt-get; anyone else gets the list of what is missing.
# --tests adds what the tests use; --peers only what bench/compare compares with;
# --fuzz what the fuzz targets need; --package what scripts/package.sh needs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev libicu-dev libpng-dev libx11-dev libx11-xcb-dev libwayland-dev
  wayland-protocols libxkbcommon-dev
  fonts-liberation fonts-dejavu-core fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxdamage-dev libxfixes-dev libxext-dev libxtst-dev
)
for option in "$@"; do
  case "$option" in
    # weston, sway and KWin, and Mesa's software GL for SDL's renderer under weston, for the Wayland tests; the faces the
    # text tests fall back on beyond DejaVu's Greek, Cyrillic, Arabic and Hebrew: Devanagari, CJK, emoji;
    # the desktops' savers and the window managers the dialogs are tried under.
    --tests) packages+=(clang-format xvfb xserver-xephyr xdotool x11-utils x11-xserver-utils imagemagick python3 weston libgl1-mesa-dri
                        fonts-lohit-deva fonts-wqy-microhei fonts-noto-color-emoji
                        mate-screensaver xscreensaver dbus-daemon openbox xfwm4 icewm sway kwin-wayland) ;;
    # bench/compare's peers, xscreensaver's noseguy and fontglide.
    --peers) packages=(xscreensaver-data-extra) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;  # libFuzzer and the sanitizers' runtimes
    --package) packages+=(dpkg-dev debhelper lintian xvfb) ;;  # xvfb: the package's build profiles the saver
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt-get at work (a second checkout's tests) is waited for, not failed on.
  apt-get update -qq -o DPkg::Lock::Timeout=600
  apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
