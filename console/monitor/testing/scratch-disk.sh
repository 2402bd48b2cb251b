#!/bin/bash
# scratch-disk.sh MAPWINEDRIVE.EXE LETTER DIR [TYPE]: maps DIR as drive LETTER: of the build
# tree's Wine prefix (WINE_MODE: headless, the default, or desktop), a fixed disk unless another
# drive type is given (5: CD-ROM).
# The folder starts empty but for two folder links that loop; the tests fill in the rest
# through Win32 (Wine has no call that makes a folder link).
set -e
tool=$1 letter=$2 dir=$3 type=${4:-3}
source "$(dirname "$0")/../../../scripts/wine-env.sh"
wine_ready "${WINE_MODE:-headless}"
rm -rf "$dir"
mkdir -p "$dir/loops/a/b"
ln -s .. "$dir/loops/a/b/up"     # back to loops\a
ln -s ../.. "$dir/loops/a/root"  # back to the disk's root
wine "$tool" "$letter" "$type" "$dir"
