// The GTK 3 backend: every top-level window of the layer is a GtkWindow
// holding a menu bar built from the window's HMENU tree and a drawing area
// that shows the window's client framebuffer. GTK must be initialised
// before the backend is made; making it gives the program the name and
// window class of its desktop entry, and its windows the installed icon.
#pragma once

#include <map>
#include <memory>

#include "win32/backend.h"

namespace w32 {

namespace gtk {
struct TopLevel;
}  // namespace gtk

class GtkBackend : public Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;
  GtkBackend(const GtkBackend&) = delete;
  GtkBackend& operator=(const GtkBackend&) = delete;

  void CreateTopLevel(HWND window, const char* captionCp932, int outerWidth,
                      int outerHeight) override;
  void DestroyTopLevel(HWND window) override;
  void ShowTopLevel(HWND window, bool visible) override;
  void SetMenuBar(HWND window, HMENU menu) override;
  void RequestPaint(HWND window) override;
  void Present(HWND window, const RECT& changed) override;
  bool WaitForEvents() override;
  bool ChooseOpenFile(const OPENFILENAMEA& ofn, char* pathOut, int pathCapacity) override;
  DWORD ChosenFilterIndex() override { return m_nChosenFilter; }

 private:
  // A window's GTK widgets; the signal handlers reach the backend through it.
  using TopLevel = gtk::TopLevel;
  friend struct GtkSignals;

  TopLevel* Find(HWND window) const;
  // Draws the window's widgets and client framebuffer at once, outside
  // GTK's frame cycle.
  void ShowNow(HWND window);

  std::map<HWND, std::unique_ptr<TopLevel>> m_windows;
  unsigned m_nPaintIdle = 0;
  DWORD m_nChosenFilter = 0;
};

}  // namespace w32
