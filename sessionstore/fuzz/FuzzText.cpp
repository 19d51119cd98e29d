// libFuzzer harness of the UTF-8/UTF-16 conversions of the file layer and the COM server:
// any bytes, read as UTF-8 and as UTF-16 code units, convert to well-formed text of the
// other form; well-formed text converts back to itself, and damaged text shows
// replacement characters, the same each time, and the same as the text made well-formed
// for a UTF-8 document.
#include "sessionstore/msf/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Well-formed UTF-8, told by code point ranges rather than by the converter's byte bounds.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (n == 0 || s.size() - i < n)
            return false;
        char32_t c = n == 1 ? lead : lead & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b >> 6) != 2)
                return false;
            c = c << 6 | (b & 0x3Fu);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

// The code units with every surrogate that lacks its other half replaced.
std::wstring WellFormed(const std::wstring& units) {
    std::wstring out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool low = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += units[i];
            out += units[++i];
        } else {
            out += high || low ? L'\xFFFD' : units[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::wstring wide = msf::WideFromUtf8(bytes);
    Check(wide.size() <= bytes.size());
    Check(WellFormed(wide) == wide);
    Check(IsUtf8(bytes) || wide.find(L'\xFFFD') != std::wstring::npos);
    const std::string back = msf::Utf8FromWide(wide);
    Check(IsUtf8(back));
    Check(IsUtf8(bytes) ? back == bytes : msf::WideFromUtf8(back) == wide);
    Check(msf::WellFormedUtf8(bytes) == back);

    std::wstring units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    const std::string utf8 = msf::Utf8FromWide(units);
    Check(IsUtf8(utf8));
    Check(msf::WideFromUtf8(utf8) == WellFormed(units));
    return 0;
}
