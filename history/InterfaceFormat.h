// How the interface language writes dates and numbers, from the Windows locale of the
// language module loaded (English without one): for the progress chart and report.
#pragma once

#include "history/LocalFormat.h"

#include <string>

// The language's tag, as a page's lang attribute takes it: "en", "fr".
std::string InterfaceLanguageTag();
// Its month names and decimal symbol; in English the session list's own formats.
chart::LocalFormat InterfaceLocalFormat();
