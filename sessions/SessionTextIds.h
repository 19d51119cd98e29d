// Which string of the string table fills which text of the session list, the details and
// the summary.
// Portable: no Windows header; the ids are res/resource.h's.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SummaryTable.h"
#include "shell/TextLookup.h"

namespace core_texts {

SessionListTexts ListTextsOf(const TextLookup& lang);
// The details' own texts, with the report layouts' texts given.
details::DetailTexts DetailTextsOf(const TextLookup& lang, report::ReportTexts reportTexts);
// The summary's headings and activities; its ClientName heading is left to the caller.
summary::SummaryTexts SummaryTextsOf(const TextLookup& lang);

}  // namespace core_texts
