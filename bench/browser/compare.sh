#!/usr/bin/env bash
# Identity switching and cold start of the browser, side by side with the bare WebKitGTK
# program, alternating the programs in one run. Run under a display and a session bus:
#   xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bench/browser/compare.sh [build-dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
bin=$build/bench/browser
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KIVOBROWSER_HOME=$home

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
cold() {  # milliseconds from spawn to the first page finished
  local start end
  start=$(date +%s%N)
  end=$("$bin/$1" --cold 2>/dev/null | awk '/cold_finished_ns/ {print $2}')
  echo $(( (end - start) / 1000000 ))
}

# First launches create each program's data; cold start is measured on later launches.
cold bare_webkit_switch >/dev/null
cold browser_view_switch >/dev/null
: >"$home/cold.bare"; : >"$home/cold.kivo"
for _ in $(seq $((rounds * 3))); do
  cold bare_webkit_switch >>"$home/cold.bare"
  cold browser_view_switch >>"$home/cold.kivo"
done

# New identities: the bare program, the browser keeping nothing, and keeping two.
: >"$home/switch.bare"; : >"$home/switch.kivo"; : >"$home/switch.kept"; : >"$home/back.kept"
for r in $(seq "$rounds"); do
  "$bin/bare_webkit_switch" --switch 2>/dev/null | sed "s/^/round$r /" >>"$home/switch.bare"
  "$bin/browser_view_switch" --switch 2>/dev/null | sed "s/^/round$r /" >>"$home/switch.kivo"
  "$bin/browser_view_switch" --switch --keep 2 2>/dev/null | sed "s/^/round$r /" >>"$home/switch.kept"
  "$bin/browser_view_switch" --back 2>/dev/null | sed "s/^/round$r /" >>"$home/back.kept"
done

field() { awk -v k="$2" '$2 == k {print $3}' "$home/$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
cb=$(median <"$home/cold.bare"); ck=$(median <"$home/cold.kivo")
sb=$(field switch.bare switch_median_ms | median); sk=$(field switch.kivo switch_median_ms | median)
s2=$(field switch.kept switch_median_ms | median)
echo "cold start ms (median of $((rounds * 3))): bare $cb, browser view $ck, ratio $(ratio "$ck" "$cb")"
echo "switch to a new identity ms (median of $rounds runs of 30): bare $sb, kept 0 $sk (x$(ratio "$sk" "$sb")), kept 2 $s2 (x$(ratio "$s2" "$sb"))"
echo "switch back to a kept identity ms (median of $rounds runs of 30, k = 2): median $(field back.kept back_median_ms | median), max $(field back.kept back_max_ms | sort -n | tail -1)"
for who in switch.bare switch.kivo switch.kept; do
  paste <(field $who pss_after_first_kib) <(field $who pss_after_30_kib) <(field $who max_web_processes) \
        <(field $who web_processes_after_discard) <(field $who network_processes_after_discard) |
    awk -v who="$who" '{printf "%s: PSS after 3 switches %d MiB, after 30 %d MiB (x%.2f); web processes at most %d; after discard web %d, network %d\n",
                        who, $1 / 1024, $2 / 1024, $2 / $1, $3, $4, $5}'
done
