/*
 * Plays a test's script against the core through one process-wide backend object. The queue
 * functions append to a single list; WaitForEvents takes a step from its front and ChooseOpenFile
 * an answer, so both kinds share one order, and an entry of the wrong kind at the front aborts the
 * process. Beside the script, the object keeps a record of each top-level window's outer size,
 * from which the client size is derived and passed to OnClientSize. What an answer chose stays in
 * the object until ChosenFilterIndex and OpenFileDelivered fetch it.
 */
#include "win32/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "win32/frame_metrics.h"

namespace w32::headless {
namespace {

// The queue functions fill one member and leave the other null. The consumers test the member they
// need, so a null function matches neither of them.
struct Entry {
  Step step;          // a step for the idle message loop, or
  OpenAnswer answer;  // an answer for the open-file dialog
};

struct TopLevel {
  HWND window = nullptr;
  int outerWidth = 0;
  int outerHeight = 0;
  bool menuBar = false;
};

[[noreturn]] void ScriptMismatch(const char* what) {
  std::fprintf(stderr, "headless backend: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

class HeadlessBackend : public Backend {
 public:
  void CreateTopLevel(HWND window, const char*, int outerWidth, int outerHeight) override {
    m_topLevels.push_back(TopLevel{window, outerWidth, outerHeight, false});
    ReportClientSize(m_topLevels.back());
  }

  void DestroyTopLevel(HWND window) override {
    m_topLevels.erase(std::remove_if(m_topLevels.begin(), m_topLevels.end(),
                                     [&](const TopLevel& t) { return t.window == window; }),
                      m_topLevels.end());
  }

  void ShowTopLevel(HWND, bool) override {}

  void SetMenuBar(HWND window, HMENU menu) override {
    TopLevel* t = Find(window);
    if (t == nullptr) return;
    // The outer size stays as it is; the client area gives up or regains the bar's height.
    t->menuBar = menu != nullptr;
    ReportClientSize(*t);
  }

  // Nothing is on a screen, so there is nothing to schedule or show: the
  // core paints from GetMessageA and the framebuffer is the picture.
  void RequestPaint(HWND) override {}
  void Present(HWND, const RECT&) override {}

  bool WaitForEvents() override {
    if (m_script.empty()) {
      // The core aborts the message loop; this says why.
      std::fprintf(stderr,
                   "headless backend: the test script has no step left, and the program's "
                   "message loop has not ended\n");
      std::fflush(stderr);
      return false;
    }
    if (!m_script.front().step) {
      ScriptMismatch(
          "the next scripted step answers the open-file dialog, but the program is waiting "
          "for messages with no dialog open");
    }
    // Moved out and popped before it runs, because a step may queue more entries or call Reset,
    // which would otherwise destroy the function while it executes.
    Step step = std::move(m_script.front().step);
    m_script.pop_front();
    step();
    return true;
  }

  bool ChooseOpenFile(const OPENFILENAMEA& ofn, char* pathOut, int pathCapacity) override {
    // Cleared first, so that after a cancel the index reads 0 and not the previous dialog's
    // choice.
    m_nChosenFilter = 0;
    if (m_script.empty() || !m_script.front().answer) {
      ScriptMismatch(
          "the program opened the open-file dialog, but the next scripted step is not an "
          "answer to it");
    }
    OpenAnswer answer = std::move(m_script.front().answer);
    m_script.pop_front();

    // A modal loop handles the owner's pending paints as soon as it runs.
    PaintPendingWindows();
    m_bDialogOpen = true;
    std::string path;
    // Starts at the program's own index, which stands when the answer does not change it.
    DWORD filterIndex = ofn.nFilterIndex;
    m_afterDelivery = nullptr;
    bool chosen = answer(ofn, &path, &filterIndex, &m_afterDelivery);
    m_bDialogOpen = false;
    // The path needs room for its terminator: a capacity of 260 takes at most 259 characters. A
    // longer path is reported like a cancel, with nothing written.
    if (!chosen || pathOut == nullptr || pathCapacity <= 0 ||
        path.size() >= static_cast<size_t>(pathCapacity)) {
      return false;
    }
    std::memcpy(pathOut, path.c_str(), path.size() + 1);
    m_nChosenFilter = filterIndex;
    return true;
  }

  DWORD ChosenFilterIndex() override { return m_nChosenFilter; }

  void OpenFileDelivered() override {
    // The member is emptied before the step runs, so the step may open another dialog that sets
    // its own follow-up, and a second call runs nothing.
    Step step = std::move(m_afterDelivery);
    m_afterDelivery = nullptr;
    if (step) step();
  }

  void Queue(Entry entry) { m_script.push_back(std::move(entry)); }
  size_t Pending() const { return m_script.size(); }
  bool DialogOpen() const { return m_bDialogOpen; }

  bool Resize(HWND window, int width, int height) {
    TopLevel* t = Find(window);
    if (t == nullptr) return false;
    // The inverse of ReportClientSize, so the core is told the size asked for. Negative sizes
    // count as 0: -5 by 100 is reported as 0 by 100.
    t->outerWidth = std::max(width, 0) + kFrameWidth;
    t->outerHeight = std::max(height, 0) + kFrameHeight + (t->menuBar ? kMenuBarHeight : 0);
    ReportClientSize(*t);
    return true;
  }

  // Drops the records without telling the core; the backend object itself stays installed and
  // usable.
  void Clear() {
    m_script.clear();
    m_topLevels.clear();
    m_bDialogOpen = false;
    m_nChosenFilter = 0;
    m_afterDelivery = nullptr;
  }

 private:
  TopLevel* Find(HWND window) {
    for (TopLevel& t : m_topLevels) {
      if (t.window == window) return &t;
    }
    return nullptr;
  }

  static void ReportClientSize(const TopLevel& t) {
    // An outer size smaller than the frame gives a client size of 0, never a negative one.
    int width = std::max(t.outerWidth - kFrameWidth, 0);
    int height = std::max(t.outerHeight - kFrameHeight - (t.menuBar ? kMenuBarHeight : 0), 0);
    OnClientSize(t.window, width, height);
  }

  std::deque<Entry> m_script;
  std::vector<TopLevel> m_topLevels;
  bool m_bDialogOpen = false;
  DWORD m_nChosenFilter = 0;
  Step m_afterDelivery;
};

// Built on first use and never destroyed: windows may outlive any static
// destruction order.
HeadlessBackend& TheHeadlessBackend() {
  static HeadlessBackend* backend = new HeadlessBackend;
  return *backend;
}

}  // namespace

Backend* Instance() { return &TheHeadlessBackend(); }

void QueueStep(Step step) { TheHeadlessBackend().Queue(Entry{std::move(step), nullptr}); }

void QueueOpenAnswer(OpenAnswer answer) {
  TheHeadlessBackend().Queue(Entry{nullptr, std::move(answer)});
}

size_t PendingCount() { return TheHeadlessBackend().Pending(); }

bool DialogOpen() { return TheHeadlessBackend().DialogOpen(); }

bool ResizeClient(HWND window, int width, int height) {
  return TheHeadlessBackend().Resize(window, width, height);
}

void Reset() { TheHeadlessBackend().Clear(); }

}  // namespace w32::headless
