#include "report/ReportTexts.h"

#include "res/resource.h"
#include "shell/Language.h"

namespace report {

ReportTexts LoadReportTexts() {
    ReportTexts t;
    t.dateTime = LoadLangString(IDS_COL_DATE_TIME).str();
    t.duration = LoadLangString(IDS_COL_DURATION).str();
    t.activity = LoadLangString(IDS_ACTIVITY).str();
    t.min = LoadLangString(IDS_MIN).str();
    t.max = LoadLangString(IDS_MAX).str();
    t.mean = LoadLangString(IDS_MEAN).str();
    t.sdev = LoadLangString(IDS_SDEV).str();
    t.work = LoadLangString(IDS_WORK).str();
    t.rest = LoadLangString(IDS_REST).str();
    t.channelA = LoadLangString(IDS_CHANNEL_A).str();
    t.channelB = LoadLangString(IDS_CHANNEL_B).str();
    t.summaryNotes = LoadLangString(IDS_SUMMARY_NOTES).str();
    t.sequence = LoadLangString(IDS_SEQUENCE).str();
    t.description = LoadLangString(IDS_DESCRIPTION).str();
    t.sessionReport = LoadLangString(IDS_SESSION_REPORT).str();
    t.client = LoadLangString(IDS_CLIENT).str();
    t.nameSignature = LoadLangString(IDS_NAME_SIGNATURE).str();
    t.results = LoadLangString(IDS_RESULTS).str();
    return t;
}

}  // namespace report
