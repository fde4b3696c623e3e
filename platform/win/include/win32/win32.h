// The Windows services the system's code calls, in one include.
#pragma once
#include "win32/types.h"
#include "win32/messagebox.h"
#include "win32/process.h"
#include "win32/fileapi.h"
#include "win32/strings.h"
#include "win32/windef.h"
#include "win32/messages.h"
#include "win32/window.h"
#include "win32/resources.h"
#include "win32/modules.h"
