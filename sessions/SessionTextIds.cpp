/*
 * Builds the text structures of the session list, the details and the summary, asking the given
 * lookup for one string id per field. Nothing is kept between calls, so texts in another language
 * mean building the structures again.
 */
#include "sessions/SessionTextIds.h"

#include "report/ReportTextIds.h"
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

details::DetailTexts DetailTextsOf(const TextLookup& lang, report::ReportTexts reportTexts) {
    details::DetailTexts t;
    t.error = lang(IDS_ERROR);
    t.preBaseline = lang(IDS_PRE_BASELINE);
    t.fastFlicks = lang(IDS_FAST_FLICKS);
    t.workRest = lang(IDS_WORK_REST);
    t.endurance = lang(IDS_ENDURANCE);
    t.postBaseline = lang(IDS_POST_BASELINE);
    t.openSession = lang(IDS_OPEN_SESSION);
    // The report texts come ready-made from the caller and are moved in; lang is not asked for
    // them here.
    t.report = std::move(reportTexts);
    return t;
}

summary::SummaryTexts SummaryTextsOf(const TextLookup& lang) {
    summary::SummaryTexts t;
    // The order must be that of the ListCell enumeration, because Heading picks the text by the
    // column's index: CLIENT_ID, the fourth, takes IDS_COL_ID.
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
