#!/bin/sh
# Start-up of tenvik to its first mapped window against a bare Qt window with
# the same widgets, under a private Xvfb; prints both medians and the ratio.
#   bench/startup/run.sh BUILD_DIR [RUNS]
set -e
build=${1:?usage: run.sh BUILD_DIR [RUNS]}
runs=${2:-30}
build=$(cd "$build" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Folders of a first run in a scratch place; the real ones stay untouched.
export APPDATA="$scratch" PROGRAMDATA="$scratch" TEMP="$scratch" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bench/startup/bench_startup" "$runs" \
    "$build/bench/startup/bench_bare_window" "$build/src/app/tenvik"
