/*
 * Each function passes straight on to the builder's own variables or its thread start, so no
 * second copy can drift apart.
 */
#include "ModelBuilderLink.h"

void modelbuilder::SetStageWindow(HWND hwnd) { oldhwnd = hwnd; }
bool modelbuilder::TestMode() { return Test_b; }
void modelbuilder::SetTestMode(bool on) { Test_b = on; }
int modelbuilder::TestLine() { return Test_Textline; }
void modelbuilder::SetTestLine(int line) { Test_Textline = line; }
void modelbuilder::StartStage(OVLib::swCOMFun0& library, int kind) { library.stratThread(kind); }
