#!/usr/bin/env bash
# Resident memory of the real program around the one-time tip sheet, and which web engine
# processes run: after start (sheet never opened), with the settings popover open, with the tip
# sheet open, and after it closed. Takes screenshots of the popover and the sheet on the way.
# Runs on a private X server with openbox (tests/harness.sh), never on your own display.
#   bench/support/tip_memory.sh [path/to/velmora] [screenshot folder]
# Drives the window with xdotool (install-deps.sh bench) and captures with ImageMagick's import
# when it is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-}
if [ -z "$program" ]; then
  for p in "$root/build/release/velmora" "$root/build/dev/velmora"; do
    [ -x "$p" ] && { program=$p; break; }
  done
fi
[ -x "${program:-}" ] || { echo "no velmora build found; build first (scripts/run.sh)" >&2; exit 1; }
shots=${2:-$root/docs/screenshots}
mkdir -p "$shots"

exec "$root/tests/harness.sh" display bash -c '
set -euo pipefail
program=$1 shots=$2

# Every process below the program, with its resident set and proportional share (shared pages
# split between the processes that map them, so the sum does not count them twice).
measure() {
  local label=$1 pids total_rss=0 total_pss=0
  pids=$(ps -e -o pid= -o ppid= | awk -v root="$app" "
    { parent[\$1] = \$2 }
    END { for (p in parent) { q = p; while (q > 1) { if (q == root) { print p; break } q = parent[q] } } }")
  printf "\n== %s\n" "$label"
  printf "%-8s %-22s %10s %10s\n" pid process rss_kB pss_kB
  for pid in $pids; do
    [ -r /proc/$pid/status ] || continue
    local name rss pss
    name=$(cat /proc/$pid/comm)
    rss=$(awk "/^VmRSS:/ {print \$2}" /proc/$pid/status)
    pss=$(awk "/^Pss:/ {print \$2}" /proc/$pid/smaps_rollup 2>/dev/null || echo 0)
    printf "%-8s %-22s %10s %10s\n" "$pid" "$name" "${rss:-0}" "${pss:-0}"
    total_rss=$((total_rss + ${rss:-0})); total_pss=$((total_pss + ${pss:-0}))
  done
  printf "%-31s %10s %10s\n" "total" "$total_rss" "$total_pss"
  local engines
  engines=$(for pid in $pids; do cat /proc/$pid/comm 2>/dev/null; done | grep -c -E "QtWebEngine|velmora-tip" || true)
  printf "web engine processes: %s\n" "$engines"
}

shot() { command -v import >/dev/null && import -window root "$shots/$1" || true; }

"$program" >/tmp/velmora-bench.log 2>&1 &
app=$!
trap "kill $app 2>/dev/null || true" EXIT
win=$(xdotool search --sync --onlyvisible --name "^Velmora$" | head -1)
sleep 3
measure "started, sheet never opened"

# The gear: 18 from the trailing edge and 12 from the top of the content, 28 square.
X=$(xwininfo -id "$win" | awk "/Absolute upper-left X/ {print \$4}")
Y=$(xwininfo -id "$win" | awk "/Absolute upper-left Y/ {print \$4}")
WIDTH=$(xwininfo -id "$win" | awk "/Width:/ {print \$2}")
xdotool mousemove --sync $((X + WIDTH - 18 - 14)) $((Y + 12 + 14)) click 1
sleep 1.5
shot settings-popover.png
measure "settings popover open"

# Tab to "One-time tip" (after the three switches, the privacy policy and the three tiers).
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab space
tip=
for _ in $(seq 100); do
  tip=$(xdotool search --onlyvisible --name "^One-time tip$" 2>/dev/null | head -1) || true
  [ -n "$tip" ] && break
  sleep 0.1
done
sleep 8
shot one-time-tip-sheet.png
measure "one-time tip sheet open"

xdotool windowactivate --sync "$tip" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^One-time tip$" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 3
measure "sheet closed again"
' bench "$program" "$shots"
