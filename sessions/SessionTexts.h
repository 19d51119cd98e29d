// The session list's and the details' texts of the current language, from the language
// module: for the main window's views and for the views over many sessions.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"

// The type and script texts of the list, loaded once for a fill.
SessionListTexts LoadListTexts();
// The details' texts, with the report layouts' texts given.
details::DetailTexts LoadDetailTexts(const report::ReportTexts& reportTexts);
