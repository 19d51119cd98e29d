/*
 * Turns a system error code into a short text that can stand inside another message.
 */
#include "sessionstore/msf/Win32Text.h"

namespace msf {

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    // The system allocates the text, so LocalFree must release it; inserts such as %1 stay as
    // written because no arguments are passed.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // With no text found, code 5 would give "system error 5".
    std::string message = n ? std::string(text, n) : "system error " + std::to_string(code);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace msf
