// Which string of the string table fills which text of the core: the session list's, the
// details', the report layouts' and the summary's. One mapping for every program that
// gives the core its texts: the window looks the ids up with LoadLangString, msftool in
// its English table or a language module.
// Portable: no Windows header; the ids are res/resource.h's.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SummaryTable.h"

#include <functional>
#include <string>

namespace core_texts {

// The text of a string id in the language shown.
using TextLookup = std::function<std::string(unsigned id)>;

SessionListTexts ListTextsOf(const TextLookup& lang);
report::ReportTexts ReportTextsOf(const TextLookup& lang);
// The details' own texts, with the report layouts' texts given.
details::DetailTexts DetailTextsOf(const TextLookup& lang, report::ReportTexts reportTexts);
// The summary's headings and activities; its ClientName heading is left to the caller.
summary::SummaryTexts SummaryTextsOf(const TextLookup& lang);

}  // namespace core_texts
