#!/bin/sh
# Runs a test program under openbox, the window manager a desktop would give
# it (activation, focus and modal windows as a person sees them). Called
# inside xvfb-run: ZOpenboxem.sh PROGRAM [ARGS...]
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
# openbox takes the screen once it has set its check window.
i=0
while [ $i -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
    sleep 0.1
    i=$((i + 1))
done
"$@"
