// The last steps of a report's export, the same from the export dialog and from the
// session history: the question before a file is replaced, then writing the report and
// opening it with the shell's open, or saying where it went.
#pragma once

#include "framework/framework.h"

#include <string>

// True when no file is there, or when the user agrees to replace it.
bool MayReplaceReport(CWnd& owner, const char* pszPath);
// Writes the document whole; then opens it when bOpen, else says where it was saved. Says
// so when the file could not be written.
void SaveReport(CWnd& owner, const char* pszPath, const std::string& document, bool bOpen);
