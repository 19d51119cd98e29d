/*
 * Fills the text structures of the core by asking a lookup function for each string id. The
 * strings are fetched at the time of the call, so the structures must be built again after a
 * change of language. The report texts form a part of both the detail and the summary texts:
 * SummaryTextsOf builds them itself, while DetailTextsOf is handed a finished set.
 */
#include "shell/CoreTexts.h"

#include "res/resource.h"

#include <utility>

namespace core_texts {

SessionListTexts ListTextsOf(const TextLookup& lang) {
    SessionListTexts t;
    t.emgBiofeedback = lang(IDS_EMG_BIOFEEDBACK);
    t.stimulation = lang(IDS_STIMULATION);
    t.typeNotSupported = lang(IDS_TYPE_NOT_SUPPORTED);
    t.lineGraph = lang(IDS_LINE_GRAPH);
    t.barGraph = lang(IDS_BAR_GRAPH);
    t.digitalGraph = lang(IDS_DIGITAL_GRAPH);
    t.openSession = lang(IDS_OPEN_SESSION);
    return t;
}

// The date and duration labels use the same ids as the session list's headings, so changing one of
// those strings changes both places.
report::ReportTexts ReportTextsOf(const TextLookup& lang) {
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

// The report texts are taken by value and moved into place, so a temporary is not copied and a
// caller's own set stays unchanged.
details::DetailTexts DetailTextsOf(const TextLookup& lang, report::ReportTexts reportTexts) {
    details::DetailTexts t;
    t.error = lang(IDS_ERROR);
    t.preBaseline = lang(IDS_PRE_BASELINE);
    t.fastFlicks = lang(IDS_FAST_FLICKS);
    t.workRest = lang(IDS_WORK_REST);
    t.endurance = lang(IDS_ENDURANCE);
    t.postBaseline = lang(IDS_POST_BASELINE);
    t.openSession = lang(IDS_OPEN_SESSION);
    t.report = std::move(reportTexts);
    return t;
}

summary::SummaryTexts SummaryTextsOf(const TextLookup& lang) {
    summary::SummaryTexts t;
    // The headings have no names, only positions: they follow the session list's columns from date
    // to serial number, without the number column, which has no heading. A change of order must be
    // made in both places.
    t.listHeadings = {lang(IDS_COL_DATE_TIME), lang(IDS_COL_DURATION), lang(IDS_COL_INITIALS), lang(IDS_COL_ID),
                      lang(IDS_COL_TYPE),      lang(IDS_COL_SCRIPT),   lang(IDS_COL_DEVICE_SN)};
    t.work = lang(IDS_WORK);
    t.rest = lang(IDS_REST);
    t.phase = lang(IDS_COL_PHASE);
    t.channel = lang(IDS_COL_CHANNEL);
    t.report = ReportTextsOf(lang);
    return t;
}

}  // namespace core_texts
