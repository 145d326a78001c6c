// File > Open: the open dialog's parameter block and the command that reads
// a price file and charts it.
#pragma once

#include "win32/win32.h"

// Prepared once on WM_CREATE and reused by every Open command; the dialog
// writes its outputs into it and into the two buffers.
extern OPENFILENAMEA openDialogParams;
// The last chosen path, never cleared, so the next dialog shows it again.
extern char openPathBuffer[256];
// The chosen file's name without its folder; the program does not read it.
extern char openTitleBuffer[256];

// Fills openDialogParams for the window being created.
void PrepareOpenDialog(HWND owner);

// Menu command 1: asks for a file and, unless the user cancels, charts it.
void RunOpenCommand();

// Reads the file into a new series, hands it to the chart view, redraws and
// invalidates the window. False, with the chart left as it was, when the
// file cannot be read or the view cannot take its copy of the series.
bool OpenAndChart(const char* path);
