// The report layouts' texts in the current language, from the language module.
#pragma once

#include "report/ReportLayout.h"

namespace report {

// The texts of the current language (LoadLangString of each string id).
ReportTexts LoadReportTexts();

}  // namespace report
