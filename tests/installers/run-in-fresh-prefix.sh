#!/bin/bash
# run-in-fresh-prefix.sh PREFIX PROGRAM.exe [ARGS...]: runs a Windows test program in a Wine prefix
# of its own, made anew at PREFIX, with a virtual desktop on an Xvfb display of its own; the
# prefix's server and the display are ended afterwards. Setup programs write to the Windows and
# system folders and the Start Menu, which the shared prefixes must never keep.
#
# The prefix is a 32-bit one, as the systems both programs are made for: there every program sees
# the same system folder, wineboot included, which carries out the deletions scheduled for the
# next start. Its first making (about 20 s) is kept at
# PREFIX.base and copied for every run.
set -euo pipefail
prefix=$1
shift
source "$(dirname "$0")/../../scripts/wine-env.sh"
base="$prefix.base"

(
  flock 9
  if [ ! -f "$base/.ready" ]; then
    rm -rf "$base"
    mkdir -p "$(dirname "$base")"
    WINEPREFIX="$base" WINEARCH=win32 wineboot -i </dev/null >/dev/null 2>&1
    # Wine finds its own dialog fonts only in the Windows font folder.
    cp /usr/share/wine/fonts/* "$base/drive_c/windows/Fonts/"
    WINEPREFIX="$base" wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    WINEPREFIX="$base" wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
      >/dev/null 2>&1
    WINEPREFIX="$base" wineserver -w
    touch "$base/.ready"
  fi
) 9>"$prefix.lock"

# Hard links make the copy take a second instead of the 20 of a wineboot; files that Wine rewrites
# in place (the registry, the .ini files) are real copies, and everything else the tests write is
# a new file.
rm -rf "$prefix"
cp -al "$base" "$prefix"
rm -f "$prefix/.ready"
for file in "$prefix"/*.reg "$prefix"/.update-timestamp "$prefix"/drive_c/windows/*.ini; do
  [ -f "$file" ] && cp --remove-destination "$base/${file#"$prefix"/}" "$file"
done
# Wine links the profile's Desktop, Documents and the like to the host's home folder; here they
# are folders of the prefix, so that what a setup puts there shows and the host stays untouched.
find "$prefix/drive_c/users" -type l | while read -r link; do
  rm "$link"
  mkdir "$link"
done
export WINEPREFIX="$prefix"
# No menu entries on the host for the shortcuts the setups make.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

# A display of the prefix's own; another run may take a free number at the same moment, so the
# next one is tried when this Xvfb does not stay up.
xvfb=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
display=150
while :; do
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
  xvfb=$!
  for _ in $(seq 200); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
  done
  kill -0 "$xvfb" 2>/dev/null && break
  display=$((display + 1))
done
export DISPLAY=":$display"

setsid wineserver -f -p </dev/null >/dev/null 2>&1 9>&- &
wine wineboot </dev/null >/dev/null 2>&1 9>&-
wine "$@"
