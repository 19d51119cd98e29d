// The utility's texts that msftool's reports take: English from the English string table
// compiled in (EnglishTexts.h, generated), or, on Windows, a language module's, read as
// the utility reads its modules.
#pragma once

#include "sessions/SessionFileRecords.h"
#include "sessions/SummaryTable.h"

#include <memory>
#include <string>

namespace msftool {

class LanguageTexts {
public:
    // The English table's texts.
    LanguageTexts();
    // The texts of the language module at path, mapped as an image resource only; throws
    // Failure when it cannot be loaded. A text the module lacks is empty, as in the utility.
    explicit LanguageTexts(const std::string& modulePath);
    ~LanguageTexts();
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // The text of a string id (res/resource.h).
    std::string operator()(unsigned id) const;

private:
    struct Module;
    std::unique_ptr<Module> m_module;  // null: English
};

// What the program shows of a text of the file: on Windows the utility's ANSI code page,
// elsewhere well-formed UTF-8.
std::string ShownText(const std::string& utf8);

details::SessionReportTexts ReportTextsOf(const LanguageTexts& lang);
summary::SummaryTexts SummaryTextsOf(const LanguageTexts& lang);

}  // namespace msftool
