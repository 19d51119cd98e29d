/*
 * Fills a ReportTexts by asking the given lookup for one string id per field. The lookup is a
 * parameter, so this pairing of ids and fields does not depend on where the texts come from.
 */
#include "report/ReportTextIds.h"

#include "res/resource.h"

namespace core_texts {

report::ReportTexts ReportTextsOf(const TextLookup& lang) {
    // A field without a line here stays an empty string, and a layout that uses it would write an
    // empty label.
    report::ReportTexts t;
    t.dateTime = lang(IDS_COL_DATE_TIME);
    t.duration = lang(IDS_COL_DURATION);
    t.activity = lang(IDS_ACTIVITY);
    t.min = lang(IDS_MIN);
    t.max = lang(IDS_MAX);
    t.mean = lang(IDS_MEAN);
    t.sdev = lang(IDS_SDEV);
    t.work = lang(IDS_WORK);
    t.rest = lang(IDS_REST);
    t.channelA = lang(IDS_CHANNEL_A);
    t.channelB = lang(IDS_CHANNEL_B);
    t.summaryNotes = lang(IDS_SUMMARY_NOTES);
    t.sequence = lang(IDS_SEQUENCE);
    t.description = lang(IDS_DESCRIPTION);
    t.sessionReport = lang(IDS_SESSION_REPORT);
    t.client = lang(IDS_CLIENT);
    t.nameSignature = lang(IDS_NAME_SIGNATURE);
    t.results = lang(IDS_RESULTS);
    return t;
}

}  // namespace core_texts
