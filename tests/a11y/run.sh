#!/bin/sh
# Runs the accessibility walk: a D-Bus session (the AT-SPI bus and registry
# start on demand), openbox as the window manager, then the walk itself.
# Called by ctest inside xvfb-run: run.sh TENVIK RECORD
set -e
dir=$(mktemp -d)
trap 'kill $wm 2>/dev/null; kill $DBUS_SESSION_BUS_PID 2>/dev/null; rm -rf "$dir"' EXIT
export APPDATA="$dir/appdata" PROGRAMDATA="$dir/programdata" TEMP="$dir/temp"
export XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" LC_ALL=C.UTF-8
mkdir -p "$APPDATA" "$PROGRAMDATA" "$TEMP" "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
/usr/bin/python3 "$(dirname "$0")/przejdz_okna.py" "$1" "$2" "$dir"
