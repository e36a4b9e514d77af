#!/bin/sh
# tenvik-cli summary --csv over many small records: files per second and the
# ratio to `cat` of the same files (page cache warm for both, best of 3).
#   bench/app/cli_csv.sh [path/to/tenvik-cli] [number of records, default 10000]
set -e
CLI=$(realpath "${1:-build/src/cli/tenvik-cli}")
N=${2:-10000}
[ -x "$CLI" ] || { echo "no tenvik-cli at $CLI" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/r"
# Nothing is read from the user's own configuration.
export APPDATA="$work/appdata"

# Small records in Windows-1250 with CR LF: one to four periods, some with
# sub-periods, Polish letters in the surname (0xB3 is "ł").
awk -v n="$N" -v dir="$work/r" 'BEGIN {
    srand(42);
    for (i = 0; i < n; i++) {
        f = sprintf("%s/%05d.tvk", dir, i);
        printf "[Dane]\r\nImie=Jan%d\r\nNazwisko=Pawe\263czyk-%d\r\nPesel=%011d\r\nIdentyf=K-%d\r\n", i, i, i * 7919, i > f;
        p = 1 + int(rand() * 4); d = 30000 + int(rand() * 5000);
        printf "[Main]\r\nCount=%d\r\n", p > f;
        for (k = 0; k < p; k++) {
            a[k] = d; b[k] = d + 30 + int(rand() * 2000); d = b[k] + 1 + int(rand() * 100);
            printf "Main%d=%d;%d;0\r\n", k, a[k], b[k] > f;
        }
        for (k = 0; k < p; k++) {
            if (rand() < 0.5) continue;
            printf "[Main%d]\r\nMain%d0=%d;%d;%d\r\n", k, k, a[k] + 1, a[k] + 20, 1 + int(rand() * 3) > f;
        }
        close(f);
    }
}'

cd "$work/r"
now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
best() { # best of three runs of "$@" in seconds, output discarded
    b=""
    for _ in 1 2 3; do
        t0=$(now); "$@" > /dev/null 2>&1 || true; t1=$(now)
        t=$(calc "$t1 - $t0")
        if [ -z "$b" ] || [ "$(calc "($t < $b) ? 1 : 0")" = 1 ]; then b=$t; fi
    done
    echo "$b"
}
cat ./*.tvk > /dev/null # warm the page cache
rows=$("$CLI" summary --csv ./*.tvk | wc -l)
[ "$rows" -eq $((N + 1)) ] || { echo "expected $((N + 1)) lines, got $rows" >&2; exit 1; }
t_cli=$(best "$CLI" summary --csv ./*.tvk)
t_cat=$(best cat ./*.tvk)
printf 'records: %d, bytes: %d\n' "$N" "$(cat ./*.tvk | wc -c)"
printf 'tenvik-cli summary --csv: %.3f s, %.0f files/s\n' "$t_cli" "$(calc "$N / $t_cli")"
printf 'cat:                      %.3f s, %.0f files/s\n' "$t_cat" "$(calc "$N / $t_cat")"
printf 'ratio to cat: %.1f\n' "$(calc "$t_cli / $t_cat")"
