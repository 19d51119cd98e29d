// The framework in one include.
#pragma once

#include "framework/CDialog.h"
#include "framework/CFileDialog.h"
#include "framework/CString.h"
#include "framework/CWinApp.h"
#include "framework/ComSupport.h"
#include "framework/Controls.h"
#include "framework/Prompts.h"
#include "framework/ResourceHandle.h"
