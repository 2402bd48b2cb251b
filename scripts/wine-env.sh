# Sourced by the scripts that run Windows programs: the build tree's Wine prefixes, its
# wineservers and its Xvfb display. Never touches ~/.wine.
#   headless: null graphics driver, no display (unit and form tests)
#   desktop:  Xvfb display with a Wine virtual desktop (end-to-end tests, screenshots, main job)

WINE_ROOT="${WINE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine}"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
# Wine's builtin wnaspi32 is no ASPI layer at all: only the test bed's WNASPI32.DLL may load,
# and without it a program must see no ASPI. Overrides of the caller are kept.
export WINEDLLOVERRIDES="mscoree,mshtml=;wnaspi32=n${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

wine_use_prefix() { # mode
  export WINEPREFIX="$WINE_ROOT/$1"
  if [ "$1" = desktop ]; then
    export DISPLAY="$(cat "$WINE_ROOT/display" 2>/dev/null || echo :99)"
  else
    unset DISPLAY
  fi
}

process_alive() { # pidfile name
  local pid
  [ -f "$1" ] || return 1
  pid=$(cat "$1")
  [ -n "$pid" ] && [ -r "/proc/$pid/comm" ] && grep -q "$2" "/proc/$pid/comm"
}

# An Xvfb display of this build tree's own, on the first free display number from :90 on, so
# that several build trees (a CI clone beside a work tree) never share one.
xvfb_ensure() {
  process_alive "$WINE_ROOT/xvfb.pid" Xvfb && [ -f "$WINE_ROOT/display" ] && return 0
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
  echo $! > "$WINE_ROOT/xvfb.pid"
  echo ":$n" > "$WINE_ROOT/display"
  local i
  for i in $(seq 200); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.05
  done
  echo "wine-env: Xvfb did not start on :$n" >&2
  return 1
}

# Creates the prefix of the given mode once. The desktop prefix is a copy of the headless one
# with other graphics settings, which saves a second wineboot.
wine_prefix_ensure() { # mode
  local mode=$1 prefix="$WINE_ROOT/$1"
  [ -f "$prefix/.ready" ] && return 0
  rm -rf "$prefix"
  if [ "$mode" = desktop ]; then
    wine_prefix_ensure headless
    cp -a "$WINE_ROOT/headless" "$prefix"
    rm -f "$prefix/.ready" "$prefix/.server.pid" "$prefix/wineserver"
    wine_use_prefix desktop
    wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  else
    wine_use_prefix headless
    wineboot -i </dev/null >/dev/null 2>&1
    # Wine draws caption buttons with Marlett and dialogs with its own Tahoma and MS Sans Serif;
    # it finds them only in the Windows font folder.
    cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  fi
  # Let the server end by itself: a killed server would not save the registry.
  wineserver -w >/dev/null 2>&1 || true
  touch "$prefix/.ready"
}

# One persistent wineserver per prefix for the whole run; its system processes are started here
# with no standard handles, so that no test's output pipe is inherited by them.
wine_server_ensure() { # mode
  local mode=$1 prefix="$WINE_ROOT/$1"
  if [ "$mode" = desktop ] && ! process_alive "$WINE_ROOT/xvfb.pid" Xvfb; then
    # The desktop's server is bound to the display it started with.
    wine_use_prefix desktop
    wineserver -k >/dev/null 2>&1 || true
    rm -f "$prefix/.server.pid"
    xvfb_ensure
  fi
  wine_use_prefix "$mode"
  process_alive "$prefix/.server.pid" wineserver && return 0
  setsid wineserver -f -p </dev/null >/dev/null 2>&1 9>&- &
  echo $! > "$prefix/.server.pid"
  wine wineboot </dev/null >/dev/null 2>&1 9>&-
}

wine_ready() { # mode
  mkdir -p "$WINE_ROOT"
  (
    flock 9
    wine_prefix_ensure "$1"
    wine_server_ensure "$1"
  ) 9>"$WINE_ROOT/.lock"
  wine_use_prefix "$1"
}

wine_stop_all() {
  local mode
  for mode in headless desktop; do
    [ -d "$WINE_ROOT/$mode" ] || continue
    wine_use_prefix "$mode"
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -f "$WINE_ROOT/$mode/.server.pid"
  done
  if process_alive "$WINE_ROOT/xvfb.pid" Xvfb; then
    kill "$(cat "$WINE_ROOT/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$WINE_ROOT/xvfb.pid" "$WINE_ROOT/display"
}
