// The skin toolkit in one include.
#pragma once
#include "win32/win32.h"
#include "gdi/wingdi.h"
#include "duilib/UIString.h"
#include "duilib/UIDefine.h"
#include "duilib/UIRender.h"
#include "duilib/UIControl.h"
#include "duilib/UIContainer.h"
#include "duilib/UILabel.h"
#include "duilib/UIRichEdit.h"
#include "duilib/UIManager.h"
#include "duilib/UIDlgBuilder.h"
#include "duilib/WinImplBase.h"
