#!/bin/bash
# Installs everything the build, the tests and the main job need on Debian 12, as root.
# Idempotent: when everything is in place it returns within seconds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES=(
  g++ make git ca-certificates g++-mingw-w64-i686 mingw-w64-tools cmake ninja-build pkg-config
  wine wine32:i386 wine64 fonts-wine libasound2:i386 xvfb xdotool x11-utils imagemagick
  googletest clang libclang-rt-14-dev
  libmpg123-dev mpg123 lame sox libsox-fmt-mp3 espeak-ng
  nginx tinyproxy python3-aiosmtpd bchunk cuetools nsis bc
  ghostscript poppler-utils dpkg-dev patch xz-utils bzip2 curl
)

# Source lines, in the deb822 form of Debian 12 or in a classic sources.list.
has_deb_src() {
  grep -qs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
    grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}

need_apt() {
  dpkg --print-foreign-architectures | grep -qx i386 || return 0
  has_deb_src || return 0
  local missing
  missing=$(dpkg-query -W -f='${Package}:${Architecture} ${db:Status-Status}\n' 2>/dev/null |
    awk '$2=="installed"{print $1}' | sed 's/:amd64$//;s/:all$//' | sort -u |
    comm -13 - <(printf '%s\n' "${PACKAGES[@]}" | sort -u))
  [ -n "$missing" ]
}

if need_apt; then
  dpkg --add-architecture i386
  # deb-src is needed for Debian's mpg123 source, which we cross-build below.
  if [ -f /etc/apt/sources.list.d/debian.sources ] && ! grep -q 'deb-src' /etc/apt/sources.list.d/debian.sources; then
    sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  fi
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list && ! grep -q '^deb-src ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >> /etc/apt/sources.list
  fi
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
  # The servers are started by the tests themselves, on loopback and private ports.
  systemctl disable --now nginx tinyproxy >/dev/null 2>&1 || true
  service nginx stop >/dev/null 2>&1 || true
  service tinyproxy stop >/dev/null 2>&1 || true
fi

"$ROOT/scripts/build-libmpg123.sh"
