// The program's entry: COM and the toolkit, then the splash window and the
// main window, each in its own modal loop. Returns 0.
#pragma once
#include "win32/win32.h"

int wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
