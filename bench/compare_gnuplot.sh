#!/usr/bin/env bash
# Reading and charting a price file as whole processes, interleaved in one
# run: Quorvane's chart_file (read, chart on the 500 x 400 view, save the
# picture), bare_parse (the least a reader can do: fread, memchr,
# std::from_chars) and gnuplot doing the chart's job (candlesticks with the
# 5- and 25-bar moving averages of the close, to a 500 x 400 PNG). Each round
# runs each program once on the same file, so that a change of the machine's
# load falls on all of them alike; the figures are medians over the rounds,
# with the ratios and each program's peak memory against the file's size.
# A child's peak counts the pages of the Python that starts it (some 15 MB),
# so the peak of small files says nothing of the program.
#
#   bash bench/compare_gnuplot.sh [--rounds N] [--before CHART_FILE] [LINES...]
#
# LINES defaults to 10000 100000 1000000. --before adds a chart_file built
# from another checkout (its build/default/bench/market/chart_file), timed
# in the same rounds. Builds what it needs in build/default; gnuplot comes
# from Debian's gnuplot-nox.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=""
before=""
lines=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    *) lines+=("$1"); shift ;;
  esac
done
[ "${#lines[@]}" -gt 0 ] || lines=(10000 100000 1000000)

for tool in gnuplot:gnuplot-nox python3:python3; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "compare_gnuplot: ${tool%%:*} is missing; install it with: sudo apt-get install ${tool#*:}" >&2
    exit 1
  fi
done

cmake --preset default >/dev/null
cmake --build build/default -j "$(nproc)" --target chart_file bare_parse generate_sample >/dev/null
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

for n in "${lines[@]}"; do
  build/default/data/generate_sample "$n" >"$work/prices_$n.tsv"
done

python3 - "$work" "${rounds:-0}" "$before" "${lines[@]}" <<'PY'
import os, statistics, subprocess, sys, time

work, rounds, before, sizes = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
chart_file = "build/default/bench/market/chart_file"
bare_parse = "build/default/bench/market/bare_parse"

def run(argv):
    """Wall seconds and peak resident KiB of one whole process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit("compare_gnuplot: %s failed" % " ".join(argv))
    return seconds, usage.ru_maxrss

print("load average at the start: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
header = "%9s %8s %7s %11s %8s %10s %10s %8s" % (
    "lines", "file MB", "rounds", "quorvane s", "bare s", "gnuplot s", "gnuplot/q", "q/bare")
if before:
    header += " %9s %9s" % ("before s", "before/q")
header += " %12s %15s" % ("q peak/file", "bare peak/file")
if before:
    header += " %17s" % "before peak/file"
print(header)
for n in sizes:
    path = os.path.join(work, "prices_%s.tsv" % n)
    size = os.path.getsize(path)
    count = rounds or (15 if int(n) < 1000000 else 7)
    programs = {
        "q": [chart_file, path, os.path.join(work, "q.bmp")],
        "bare": [bare_parse, path],
        "gnuplot": ["gnuplot", "-e", "IN='%s'; OUT='%s'" % (path, os.path.join(work, "g.png")),
                    os.path.join(work, "chart.gp")],
    }
    if before:
        programs["before"] = [before, path, os.path.join(work, "b.bmp")]
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    for name, argv in programs.items():  # one warm-up each: the file in the page cache
        run(argv)
    for _ in range(count):
        for name, argv in programs.items():
            seconds, kib = run(argv)
            times[name].append(seconds)
            peaks[name].append(kib)
    m = {name: statistics.median(values) for name, values in times.items()}
    line = "%9s %8.1f %7d %11.3f %8.3f %10.3f %9.1fx %7.2fx" % (
        n, size / 1e6, count, m["q"], m["bare"], m["gnuplot"], m["gnuplot"] / m["q"],
        m["q"] / m["bare"])
    if before:
        line += " %9.3f %8.2fx" % (m["before"], m["before"] / m["q"])
    line += " %11.2fx %14.2fx" % (max(peaks["q"]) * 1024 / size, max(peaks["bare"]) * 1024 / size)
    if before:
        line += " %16.2fx" % (max(peaks["before"]) * 1024 / size)
    print(line, flush=True)
print("load average at the end: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
PY
