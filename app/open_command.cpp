#include "app/open_command.h"

#include "app/main_window.h"
#include "app/texts.h"
#include "market/price_series.h"

OPENFILENAMEA openDialogParams;
char openPathBuffer[256];
char openTitleBuffer[256];

void PrepareOpenDialog(HWND owner) {
  // The block without the fields of later versions: 76 bytes on 32-bit
  // Windows, and the matching size of the 64-bit layout elsewhere.
  openDialogParams.lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A);
  openDialogParams.hwndOwner = owner;
  openDialogParams.hInstance = instanceHandle;
  openDialogParams.lpstrFilter = texts::kOpenFilter;
  openDialogParams.lpstrCustomFilter = nullptr;
  openDialogParams.nMaxCustFilter = 0;
  openDialogParams.nFilterIndex = 1;
  openDialogParams.lpstrFile = openPathBuffer;
  openDialogParams.nMaxFile = sizeof openPathBuffer - 1;
  openDialogParams.lpstrFileTitle = openTitleBuffer;
  openDialogParams.nMaxFileTitle = sizeof openTitleBuffer - 1;
  openDialogParams.lpstrInitialDir = nullptr;
  openDialogParams.lpstrTitle = nullptr;
  openDialogParams.Flags = 0;
  openDialogParams.nFileOffset = 0;
  openDialogParams.nFileExtension = 0;
  openDialogParams.lpstrDefExt = nullptr;
  openDialogParams.lCustData = 0;
  openDialogParams.lpfnHook = nullptr;
  openDialogParams.lpTemplateName = nullptr;
}

void RunOpenCommand() {
  openDialogParams.lpstrTitle = texts::kOpenTitle;
  openDialogParams.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // Every dialog starts with the data-file filter, whatever was chosen before.
  openDialogParams.nFilterIndex = 1;
  if (!GetOpenFileNameA(&openDialogParams)) return;
  OpenAndChart(openPathBuffer);
}

bool OpenAndChart(const char* path) {
  CPriceSeries series;
  if (!series.ReadFile(path)) return false;
  // A view that cannot take its copy keeps the chart it shows.
  if (!chartView.SetSeries(&series) || !chartView.Draw()) return false;
  InvalidateRect(mainWindow, nullptr, FALSE);
  return true;
}
