/*
 * Binds the pairing of ids and fields to LangText, reading the texts anew on each call.
 */
#include "report/ReportTexts.h"

#include "report/ReportTextIds.h"
#include "shell/Language.h"

namespace report {

ReportTexts LoadReportTexts() { return core_texts::ReportTextsOf(LangText); }

}  // namespace report
