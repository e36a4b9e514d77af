#!/bin/sh
# Builds Tenvik and starts it; an optional argument is a record file to open.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target tenvik
exec "$root/build/src/app/tenvik" "$@"
