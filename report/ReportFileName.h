// The report file's name, made from the name typed in the export dialog so that Windows
// creates an ordinary file of exactly that name in the export folder.
// Portable: no Windows header; how Windows reads a name's bytes is passed in.
#pragma once

#include <string>
#include <string_view>

// A name's bytes as the file functions read them: UTF-16 in the ANSI code page (on
// Windows MultiByteToWideChar of CP_ACP), nothing for bytes the code page cannot read.
using AnsiToUtf16 = std::u16string (*)(std::string_view bytes);

// The name the export dialog proposes for a session's report: "Session", the client ID,
// the initials, the session's number (the texts as the session list shows them).
std::string ProposedReportName(std::string_view clientId, std::string_view initials, std::string_view number);

// The typed name followed by the format's extension ("" when no format is chosen). The
// first "." and every character a file name may not hold (\ / : * ? " < > | and control
// characters) become "_", and so do the dots and spaces that would end the name, which
// Windows drops. A name Windows takes for a device (CON, PRN, AUX, NUL, COM1-COM9,
// LPT1-LPT9, COM and LPT with a superscript digit, CONIN$, CONOUT$, in any case) gets a
// "_" after that device name; the device name is read with readAnsi.
std::string SafeReportFileName(std::string_view typed, std::string_view extension, AnsiToUtf16 readAnsi);
