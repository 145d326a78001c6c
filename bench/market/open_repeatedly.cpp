// open_repeatedly: File > Open of one price file again and again in one
// process, then of a second file, as the program does it: the file read
// into a series of its own, handed to the program-wide 500 x 400 chart view
// (which keeps a copy and lets go of the one before), drawn, and the series
// released. Prints each open's milliseconds with its ratio to the first,
// the page faults it took, the storage's own figures and the process's
// resident memory after it. With "alternate", each of the TIMES rounds
// opens FILE and then THEN_FILE, so that the memory held after a small file
// that replaced a large one shows round by round.
//
//   open_repeatedly FILE [TIMES [THEN_FILE [alternate]]]   (TIMES defaults to 10)
//
// Exit code 0 on success, 1 when a file cannot be read, 2 for wrong
// arguments.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/candle_chart.h"
#include "market/price_series.h"
#include "storage/storage.h"

namespace {

double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return resident * 4096.0 / (1 << 20);
}

long PageFaults() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

CCandleChart chart;

bool Open(const char* path, double* milliseconds, long* faults) {
  const long faultsBefore = PageFaults();
  const auto start = std::chrono::steady_clock::now();
  {
    CPriceSeries series;
    if (!series.ReadFile(path)) return false;
    chart.SetSeries(&series);
    chart.Draw();
  }
  *milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  *faults = PageFaults() - faultsBefore;
  return true;
}

void Report(const char* what, double milliseconds, double first, long faults) {
  SAllocStats stats = {0, 0};
  const bool pooled = GetAllocStats(&stats);
  std::printf(
      "%-12s %9.1f ms %6.2fx  page faults %7ld  in use %7.1f MiB  held %7.1f MiB%s  resident %7.1f "
      "MiB\n",
      what, milliseconds, milliseconds / first, faults, stats.nInUse / 1048576.0,
      stats.nHeld / 1048576.0, pooled ? "" : " (no pool)", ResidentMiB());
}

}  // namespace

int main(int argc, char** argv) {
  const bool alternate = argc == 5 && std::strcmp(argv[4], "alternate") == 0;
  if (argc < 2 || argc > 5 || (argc == 5 && !alternate)) {
    std::fprintf(stderr, "usage: open_repeatedly FILE [TIMES [THEN_FILE [alternate]]]\n");
    return 2;
  }
  const int times = argc > 2 ? std::atoi(argv[2]) : 10;
  chart.Create(kChartWidth, kChartHeight, kChartWhite);
  double first = 0;
  double firstOther = 0;
  for (int i = 1; i <= times; ++i) {
    double milliseconds = 0;
    long faults = 0;
    if (!Open(argv[1], &milliseconds, &faults)) return 1;
    if (i == 1) first = milliseconds;
    char what[32];
    std::snprintf(what, sizeof what, "open %d", i);
    Report(what, milliseconds, first, faults);
    if (alternate) {
      if (!Open(argv[3], &milliseconds, &faults)) return 1;
      if (i == 1) firstOther = milliseconds;
      std::snprintf(what, sizeof what, "other %d", i);
      Report(what, milliseconds, firstOther, faults);
    }
  }
  if (argc == 4) {
    double milliseconds = 0;
    long faults = 0;
    if (!Open(argv[3], &milliseconds, &faults)) return 1;
    Report("then other", milliseconds, first, faults);
  }
  return 0;
}
