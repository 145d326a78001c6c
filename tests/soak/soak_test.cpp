// A long run of the whole program: 10,000 Open commands in a row, mixing
// good files, missing ones, files whose lines are all rejected and a large
// one, with covers, uncovers and resizes between them. The program must show
// the right chart throughout and hold no more at the end than after the
// first 100 commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "storage/sanitizers.h"
#include "tests/support/e2e_support.h"
#include "tests/support/heap_in_use.h"

namespace {

using namespace e2e;
namespace t = w32::testing;

// Under AddressSanitizer a command costs some fifteen times as much; its
// leak check takes the first thousand commands, which meet every kind of
// command many times over, and leaves the whole run to the optimised build.
#ifdef QUORVANE_ASAN
constexpr int kCycles = 10;
#else
constexpr int kCycles = 100;
#endif
constexpr int kCommandsPerCycle = 100;
// Growth allowed to the heap between the end of the first cycle and the end
// of the last: the allocator's own bookkeeping may move a little.
constexpr double kHeapSlack = 0.10;

enum class Command { kGood, kLarge, kRejected, kMissing, kRemoved, kCancel };

struct SFigures {
  heap::SFigures heap;
  t::HandleTable handles;
};

class CSoak {
 public:
  CSoak()
      : m_large(Lines(100000, 500.0)),
        m_rejected("Date\tOpen\tHigh\tLow\tClose\n\n1\t2\t3\t4\t5\t6\t7\t8\n"),
        m_missing(m_rejected.path() + ".missing"),
        m_removed(m_rejected.path() + ".removed") {
    for (double base : {100.0, 900.0, 40.0}) {
      m_good.push_back(std::make_unique<TempFile>(Lines(150, base)));
    }
  }

  // Queues the first cycle; each cycle queues the next at its end.
  void Start() {
    t::QueueCallback([this] {
      t::Framebuffer fb = Client();
      m_nWidth = fb.width;
      m_nHeight = fb.height;
      QueueCycle(0);
    });
  }

  const SFigures& AfterFirst() const { return m_afterFirst; }
  const SFigures& AfterLast() const { return m_afterLast; }
  int Cycles() const { return m_nCyclesDone; }

 private:
  // One cycle of commands. Every cycle ends on the first good file at the
  // window's first size, so that the program is in the same state at the
  // end of each.
  static Command CommandAt(int i) {
    if (i == kCommandsPerCycle - 1) return Command::kGood;
    if (i == kCommandsPerCycle / 2) return Command::kLarge;
    switch (i % 10) {
      case 1:
        return Command::kRejected;
      case 3:
        return Command::kMissing;
      case 5:
        return Command::kRemoved;
      case 7:
        return Command::kCancel;
      default:
        return Command::kGood;
    }
  }

  void QueueCycle(int cycle) {
    // Every command is checked in the first and the last cycle, the end of
    // every cycle in the others.
    const bool checkEach = cycle == 0 || cycle == kCycles - 1;
    for (int i = 0; i < kCommandsPerCycle; ++i) {
      if (i % 4 == 0) {
        const RECT area = {LONG(i * 3), LONG(i * 2), LONG(i * 3 + 200), LONG(i * 2 + 150)};
        t::QueueCover(area);
        t::QueueUncover(area);
      }
      if (i % 9 == 0) {
        t::QueueResizeClient(m_nWidth + 40 * (i / 9 % 3) - 30, m_nHeight - 20 * (i % 2));
      }
      if (i == kCommandsPerCycle - 1) t::QueueResizeClient(m_nWidth, m_nHeight);
      QueueCommand(CommandAt(i), i);
      if (checkEach || i == kCommandsPerCycle - 1) {
        // The expected picture is drawn when it is needed, so that the test
        // holds none of its own while the heap is measured.
        t::QueueCallback([shown = m_shown, cycle, i] {
          SCOPED_TRACE(testing::Message() << "cycle " << cycle << ", command " << i);
          EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(shown)));
        });
      }
    }
    t::QueueCallback([this, cycle] { EndCycle(cycle); });
  }

  void QueueCommand(Command command, int i) {
    if (command == Command::kRemoved) {
      t::QueueCallback(
          [this] { EXPECT_EQ(link(m_good[1]->path().c_str(), m_removed.c_str()), 0); });
    }
    t::QueueMenuCommand(kCommandOpen);
    switch (command) {
      case Command::kGood:
        m_shown = m_good[size_t(i) % 3]->path();
        t::QueueOpenPath(m_shown);
        break;
      case Command::kLarge:
        m_shown = m_large.path();
        t::QueueOpenPath(m_shown);
        break;
      case Command::kRejected:
        m_shown = m_rejected.path();
        t::QueueOpenPath(m_shown);
        break;
      case Command::kMissing:
        t::QueueOpenPath(m_missing);
        break;
      case Command::kRemoved:
        t::QueueOpenPathThen(m_removed, [this] { unlink(m_removed.c_str()); });
        break;
      case Command::kCancel:
        t::QueueOpenCancel();
        break;
    }
  }

  void EndCycle(int cycle) {
    m_nCyclesDone = cycle + 1;
    if (cycle == 0) m_afterFirst = {heap::Now(), t::HandleTableFigures()};
    if (cycle + 1 < kCycles && !testing::Test::HasFailure()) {
      QueueCycle(cycle + 1);
      return;
    }
    m_afterLast = {heap::Now(), t::HandleTableFigures()};
    t::QueueMenuKeys("FX");
  }

  std::vector<std::unique_ptr<TempFile>> m_good;
  TempFile m_large;
  TempFile m_rejected;    // every line is rejected: a white chart
  std::string m_missing;  // never exists
  std::string m_removed;  // exists until the dialog has handed it over
  // The file whose chart the window shows after the commands queued so far.
  std::string m_shown;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nCyclesDone = 0;
  SFigures m_afterFirst;
  SFigures m_afterLast;
};

TEST(SoakTest, ThousandsOfOpensShowTheRightChartAndHoldNoMoreThanTheFirstHundred) {
  t::Reset();
  CSoak soak;
  soak.Start();
  EXPECT_EQ(RunProgram(), 0);
  t::Reset();
  ASSERT_EQ(soak.Cycles(), kCycles);

  const SFigures& first = soak.AfterFirst();
  const SFigures& last = soak.AfterLast();
  const auto print = [](int commands, const SFigures& figures) {
    std::printf("after %d commands:\n", commands);
    if (figures.heap.hasPool) {
      std::printf("  storage pool: %zu bytes in use, %zu held\n", figures.heap.pool.inUse,
                  figures.heap.pool.held);
    }
    std::printf("  C library heap: %zu bytes in use, %zu held\n", figures.heap.library.inUse,
                figures.heap.library.held);
    std::printf("  %d handles in %zu slots\n", figures.handles.live, figures.handles.slots);
  };
  print(kCommandsPerCycle, first);
  print(kCycles * kCommandsPerCycle, last);
  // A leak shows in what is in use; memory kept but not reused shows in
  // what is held. Each allocator is held to its own figures, so that the
  // other's cannot hide a change.
  const auto expectBounded = [](const char* what, size_t after, size_t before) {
    EXPECT_LE(double(after), double(before) * (1 + kHeapSlack))
        << what << " grew from " << before << " to " << after << " bytes";
  };
  if (first.heap.hasPool) {
    expectBounded("storage pool in use", last.heap.pool.inUse, first.heap.pool.inUse);
    expectBounded("storage pool held", last.heap.pool.held, first.heap.pool.held);
  }
  expectBounded("C library heap in use", last.heap.library.inUse, first.heap.library.inUse);
  expectBounded("C library heap held", last.heap.library.held, first.heap.library.held);
  EXPECT_EQ(last.handles.live, first.handles.live);
  EXPECT_EQ(last.handles.slots, first.handles.slots);
}

}  // namespace
