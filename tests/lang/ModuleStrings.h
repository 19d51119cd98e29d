// A language module's string table read as data: the ids it holds, its texts as the
// table stores them, and the printf conversions of a text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The built module of a language, mapped for its resources only as the program maps it.
class MappedModule {
public:
    explicit MappedModule(int nLanguage);
    ~MappedModule();
    MappedModule(const MappedModule&) = delete;
    MappedModule& operator=(const MappedModule&) = delete;

    HMODULE handle() const { return m_hModule; }

private:
    HMODULE m_hModule;
};

// The ids of every non-empty entry of the module's string table, in ascending order.
std::vector<UINT> StringTableIds(HMODULE hModule);
// An entry as the table stores it, in UTF-16; empty when the module lacks it.
std::wstring TableText(HMODULE hModule, UINT nID);
// The printf conversions of a format in order, each as written: "%s", "%2.2f", "%%".
std::vector<std::string> PrintfConversions(const std::wstring& text);
// A table text, or a text in the ANSI code page, in UTF-8 for messages.
std::string Utf8(const std::wstring& text);
std::string AnsiToUtf8(const std::string& text);
