#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what a desktop needs of it: the desktop
# entry and metainfo validate, and the D-Bus service, actions, icons and the GNOME Shell extension
# are where desktops look.
#   check_install.sh <build folder> <install prefix it was configured with>
set -euo pipefail
build=$1
dest=$(mktemp -d "${TMPDIR:-/tmp}/velmora-install.XXXXXX")
trap 'rm -rf "$dest"' EXIT
prefix=$2
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

id=com.orrinvale.Velmora
desktop=$root/share/applications/$id.desktop
[ -x "$root/bin/velmora" ] || fail "program not installed"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'DBusActivatable=true' "$desktop" || fail "entry is not D-Bus activatable"
grep -qx 'Actions=prep;guard-on;guard-off;' "$desktop" || fail "entry lacks the actions"
grep -qx "Exec=$prefix/bin/velmora --action prep" "$desktop" || fail "prep action's Exec"
# Translated the way desktop entries are: localised keys beside the English ones.
for lang in de fr es pt_BR; do
  for key in 'GenericName' 'Comment' 'Keywords'; do
    grep -q "^$key\[$lang\]=" "$desktop" || fail "entry lacks $key[$lang]"
  done
  [ "$(grep -c "^Name\[$lang\]=" "$desktop")" -eq 3 ] || fail "not every action is named in $lang"
done
service=$root/share/dbus-1/services/$id.service
[ -f "$service" ] || fail "no D-Bus service file"
grep -qx "Name=$id" "$service" || fail "service file names another bus name"
grep -qx "Exec=$prefix/bin/velmora" "$service" || fail "service file starts another program"
metainfo=$root/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo"
appstreamcli validate --no-net --explain "$metainfo" || fail "metainfo does not validate"
for lang in de fr es pt_BR; do
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "metainfo lacks the $lang summary"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}px icon"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "${size}px icon has the wrong size"
done
# The GNOME Shell extension system-wide, in the format Debian 12's GNOME 43 reads (legacy).
ext=$root/share/gnome-shell/extensions/velmora@orrinvale.com
for f in metadata.json extension.js agent.js; do
  [ -f "$ext/$f" ] || fail "GNOME Shell extension lacks $f"
done
grep -q '"uuid": "velmora@orrinvale.com"' "$ext/metadata.json" || fail "extension metadata names another uuid"
grep -q '"43"' "$ext/metadata.json" || fail "extension is not for GNOME 43"
grep -q 'imports.misc.extensionUtils' "$ext/extension.js" || fail "extension is not in the legacy format"
# What a .deb must carry: the copyright notice, and a Maintainer with an address.
copyright=$root/share/doc/velmora/copyright
[ -f "$copyright" ] || fail "no copyright file in share/doc/velmora"
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright file is not in Debian's format"
grep -Eq 'CPACK_DEBIAN_PACKAGE_MAINTAINER "[^"<]+ <[^@> ]+@[^> ]+>"' "$build/CPackConfig.cmake" \
  || fail "the package's Maintainer has no address"
echo "installed files check out"
