#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs, skipping those already installed.
#   install-deps.sh build   what building and running the program needs
#   install-deps.sh test    that, plus the X server, window manager, Wayland compositors
#                           (headless KWin, sway and GNOME Shell; debootstrap, for the newer
#                           ones in Debian roots), the accessibility bus and
#                           its Python client, and tools the tests use (GStreamer's PipeWire
#                           source to record screen casts, GIO's headers for the cast's client)
#   install-deps.sh bench   that, plus the programs the benchmarks compare against
#   install-deps.sh fuzz    the build set, plus clang and its fuzzer runtime
#   install-deps.sh package the build set, plus what CPack needs for a .deb
set -euo pipefail
build=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
       qt6-webengine-dev libqt6webenginecore6-bin
       libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-res0-dev libpipewire-0.3-dev
       libwayland-dev libwayland-bin  # the wlroots desktops' window list, through wayland-scanner
       qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
       libqt6svg6)  # Qt's SVG image plugin: most applications' icons exist only as SVG
test=(xvfb openbox dbus dbus-x11 x11-utils xterm xauth wmctrl libglib2.0-bin xdotool trayer
      desktop-file-utils appstream file kwin-wayland sway gnome-shell qt6-wayland
      qt6-declarative-dev pipewire wireplumber at-spi2-core python3-pyatspi gir1.2-atspi-2.0
      dunst xfce4-notifyd xfconf gjs
      gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base libglib2.0-dev
      plasma-wayland-protocols  # KWin's screencast protocol, for a real cast of KWin
      debootstrap)  # the Debian roots of the newer desktops (tests/roots)
bench=(devilspie2 xdotool ffmpeg
       grim                         # what a wlroots screen recorder sees of labwc
       xfwm4 kwin-x11 marco icewm)  # the window managers bench/x11/recording.sh records under
fuzz=(clang libclang-rt-14-dev)
package=(dpkg-dev file)
want=("${build[@]}")
case ${1:-build} in
  test) want+=("${test[@]}") ;;
  bench) want+=("${test[@]}" "${bench[@]}") ;;
  fuzz) want+=("${fuzz[@]}") ;;
  package) want+=("${package[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
