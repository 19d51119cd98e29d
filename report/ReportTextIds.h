// Which string of the string table fills which text of the report layouts.
// Portable: no Windows header; the ids are res/resource.h's.
#pragma once

#include "report/ReportLayout.h"
#include "shell/TextLookup.h"

namespace core_texts {

report::ReportTexts ReportTextsOf(const TextLookup& lang);

}  // namespace core_texts
