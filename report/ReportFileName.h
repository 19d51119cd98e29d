// The report file's name, made from the name typed in the export dialog so that Windows
// creates an ordinary file of exactly that name in the export folder.
#pragma once

#include "framework/CString.h"

// The typed name followed by the format's extension ("" when no format is chosen). The
// first "." and every character a file name may not hold (\ / : * ? " < > | and control
// characters) become "_", and so do the dots and spaces that would end the name, which
// Windows drops. A name Windows takes for a device (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, COM and LPT with a superscript digit, CONIN$, CONOUT$, in any case) gets a
// "_" after that device name.
CString SafeReportFileName(const CString& strTyped, const char* pszExtension);
