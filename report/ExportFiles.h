// The export folder's files: where a file named as typed goes, whether one is there, and
// writing one whole or not at all, given whole or piece by piece.
#pragma once

#include "framework/CString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The export folder, g_strAppDir\export (it may not exist yet).
CString ExportFolder();
// The path in the export folder of the file named as typed, made safe as a report's name
// (SafeReportFileName) and given the extension.
CString ExportFilePath(const CString& strTyped, const char* pszExtension);
// The file names in the export folder of a batch of reports, one per typed name in turn:
// each as ExportFilePath names it alone, numbered ("_2", "_3"...) after a name Windows
// takes for one given before in the batch, and shortened to fit a path (BatchReportNames).
std::vector<CString> ExportBatchNames(const std::vector<std::string>& typed, const char* pszExtension);
// The path of a file of the export folder, by its name.
CString ExportFolderFile(const CString& strName);
// The extension of a report format (report::ReportFormat); "" for none.
const char* ReportExtension(int nFormat);
// Whether a file is there that a report would replace: a folder is not one.
bool IsExistingFile(const char* pszPath);
// Creates or replaces the file with bytes. False when it cannot be created, or when the
// write or the close fails, with the failure's code as the last error (GetLastError), and
// then the file made is removed: a report cut short is worse than none.
bool WriteWholeFile(const char* pszPath, const std::string& bytes);

// Where a document is written piece by piece as it is made.
using DocumentSink = std::function<void(std::string_view)>;
// Creates or replaces the file with the document produce writes into its sink, so that
// what it holds need not be held at once: into a new file of the same folder, flushed,
// then moved into the file's place. False when that file cannot be made, a write, the
// flush or the move fails (a write failing ends produce), with the failure's code as the
// last error (GetLastError). Whatever fails, and when produce throws (msf::Error, thrown
// on), the new file is removed and the file there before stays as it was.
bool WriteFileStreamed(const char* pszPath, const std::function<void(const DocumentSink&)>& produce);
