#!/usr/bin/env bash
# Plays levels with the built-in player over many seeds and prints, per level: the wins, the
# median game time of a run, and the median wall-clock time and peak memory of one headless
# run. Builds an optimised game first unless --binary names one.
#
#   tools/autoplay_report.sh [--binary PATH] [--seeds N] [--jobs N] [LEVEL...]
#
# Levels default to 1 2 3, seeds to 1..20.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary=""
seeds=20
jobs="$(nproc)"
levels=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --binary) binary="$2"; shift 2 ;;
    --seeds) seeds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "autoplay_report: unknown option $1" >&2; exit 2 ;;
    *) levels+=("$1"); shift ;;
  esac
done
[[ ${#levels[@]} -gt 0 ]] || levels=(1 2 3)
if [[ -z "$binary" ]]; then
  build="$root/build-autoplay"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORB_TESTS=OFF -DORB_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$jobs" --target orbchain >/dev/null
  binary="$build/src/app/orbchain"
fi
[[ -x "$binary" ]] || { echo "autoplay_report: no game at $binary" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "autoplay_report: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# One run: the player's summary line, then the wall-clock seconds and peak memory (KiB).
run_one() {
  local binary="$1" out="$2" level="$3" seed="$4"
  local file="$out/$level-$seed"
  /usr/bin/time -v -o "$file.time" "$binary" --headless --level "$level" --autoplay \
    --until-end --seed "$seed" >"$file.line" 2>/dev/null || true
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
                for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.3f ", s }
              /Maximum resident set size/ { print $2 }' "$file.time" >"$file.cost"
}
export -f run_one

for level in "${levels[@]}"; do
  for seed in $(seq 1 "$seeds"); do
    echo "$level $seed"
  done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$1" "$2" "$3" "$4"' _ "$binary" "$out"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-" } else if (NR % 2) { print v[(NR + 1) / 2] } else { print (v[NR / 2] + v[NR / 2 + 1]) / 2 } }'; }

printf "%-6s %-8s %-10s %-10s %-10s %s\n" level wins "game (s)" "wall (s)" "peak MiB" "not won (seed: result)"
for level in "${levels[@]}"; do
  wins=0
  missed=""
  : >"$out/times" ; : >"$out/walls" ; : >"$out/mems"
  for seed in $(seq 1 "$seeds"); do
    line="$(cat "$out/$level-$seed.line" 2>/dev/null || true)"
    if [[ "$line" == *": won "* ]]; then
      wins=$((wins + 1))
    else
      result="$(awk '{ print $3 }' <<<"$line")"
      missed+="${missed:+, }$seed: ${result:-crashed}"
    fi
    sed -n 's/.* time \([0-9.]*\)s$/\1/p' <<<"$line" >>"$out/times"
    read -r wall mem <"$out/$level-$seed.cost" || true
    [[ -n "${wall:-}" ]] && echo "$wall" >>"$out/walls"
    [[ -n "${mem:-}" ]] && echo "$((mem / 1024))" >>"$out/mems"
  done
  printf "%-6s %-8s %-10s %-10s %-10s %s\n" "$level" "$wins/$seeds" "$(median <"$out/times")" \
    "$(median <"$out/walls")" "$(median <"$out/mems")" "${missed:--}"
done
