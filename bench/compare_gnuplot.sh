#!/usr/bin/env bash
# Reading and charting a price file as a whole process, side by side with
# gnuplot doing the same job: candlesticks with the 5- and 25-bar moving
# averages of the close, to a 500 x 400 PNG. Prints the times, their ratio
# and Quorvane's peak memory against the file's size.
#
#   bash bench/compare_gnuplot.sh [LINES...]      (default: 10000 100000 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
command -v hyperfine >/dev/null || need+=(hyperfine)
if [ "${#need[@]}" -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi

cmake --preset default >/dev/null
cmake --build build/default --target chart_file generate_sample >/dev/null
chart_file=build/default/bench/market/chart_file
generate=build/default/data/generate_sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/chart.gp" <<'GP'
set terminal png size 500,400
set output OUT
set datafile separator "\t"
unset key
array r5[5]
array r25[25]
do for [i=1:5] { r5[i] = 0 }
do for [i=1:25] { r25[i] = 0 }
s5 = 0; s25 = 0
ma5(x) = (k = int($0) % 5 + 1, s5 = s5 - r5[k] + x, r5[k] = x, $0 >= 5 ? s5 / 5 : NaN)
ma25(x) = (k = int($0) % 25 + 1, s25 = s25 - r25[k] + x, r25[k] = x, $0 >= 25 ? s25 / 25 : NaN)
plot IN using 0:4:6:5:7 with candlesticks lc rgb "black", \
     IN using 0:(ma5($7)) with lines lc rgb "black", \
     IN using 0:(ma25($7)) with lines lc rgb "blue"
GP

peak_kib() {
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}

lines=("$@")
[ "${#lines[@]}" -gt 0 ] || lines=(10000 100000 1000000)
printf '%10s %10s %12s %12s %8s %10s\n' lines "file MB" "quorvane s" "gnuplot s" ratio "peak/file"
for n in "${lines[@]}"; do
  file="$work/prices_$n.tsv"
  "$generate" "$n" >"$file"
  bytes=$(stat -c %s "$file")
  hyperfine --runs 5 --warmup 1 --export-json "$work/q.json" -N \
    "$chart_file $file $work/q.bmp" >/dev/null
  runs=3; [ "$n" -ge 1000000 ] && runs=2
  hyperfine --runs "$runs" --export-json "$work/g.json" -N \
    "gnuplot -e \"IN='$file'; OUT='$work/g.png'\" $work/chart.gp" >/dev/null
  q=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/q.json")
  g=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/g.json")
  kib=$(peak_kib "$chart_file" "$file" "$work/q.bmp")
  python3 -c 'import sys
n, b, q, g, k = sys.argv[1:]
print("%10s %10.1f %12.3f %12.3f %7.1fx %9.2fx" % (n, int(b) / 1e6, float(q), float(g), float(g) / float(q), int(k) * 1024 / int(b)))' \
    "$n" "$bytes" "$q" "$g" "$kib"
done
