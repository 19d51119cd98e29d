// How the portable core is given the texts of the language: the text of a string id of
// res/resource.h. The window looks the ids up with LoadLangString, msftool in its English
// table or a language module; each folder of the core maps the ids onto its own texts
// (report/ReportTextIds.h, sessions/SessionTextIds.h).
// Portable: no Windows header.
#pragma once

#include <functional>
#include <string>

namespace core_texts {

// The text of a string id in the language shown.
using TextLookup = std::function<std::string(unsigned id)>;

}  // namespace core_texts
