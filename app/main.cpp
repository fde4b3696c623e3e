// The program's start on this platform: the entry gets the program's
// instance handle; the command line is not read.
#include "AppEntry.h"

int main() { return wWinMain(GetModuleHandleW(nullptr), nullptr, nullptr, 1); }
