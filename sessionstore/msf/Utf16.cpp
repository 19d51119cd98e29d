/*
 * Converts between UTF-8 and UTF-16 held in wide strings, and repairs ill-formed UTF-8. Nothing is
 * rejected: what cannot be decoded becomes U+FFFD and the conversion goes on. Both readers of
 * UTF-8 take one character at a time from FirstUtf8Char and drop the length it reports, which is
 * at least 1 even on failure, so their loops end.
 */
#include "sessionstore/msf/Utf16.h"

namespace msf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// The lead bytes and the bounds of the second byte leave out the overlong forms (C0, C1,
// and after E0 and F0), the surrogates (after ED) and what lies beyond U+10FFFF (F5 to
// FF, and after F4).
Utf8Char FirstUtf8Char(std::string_view utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    // The text must not be empty: the first byte is read unchecked.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= utf8.size() || byte(i) < (i == 1 ? low : 0x80) || byte(i) > (i == 1 ? high : 0xBF))
            return {kReplacement, i, false};
        // Six bits from each following byte: E2 82 AC goes 2, 0x82, 0x20AC.
        codePoint = codePoint << 6 | (byte(i) & 0x3Fu);
    }
    return {codePoint, length, true};
}

// Does not check c: callers must pass no surrogate and nothing above U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    }
}

std::string WellFormedUtf8(std::string_view utf8) {
    std::string out;
    // Only a first guess: a single bad byte grows to the three of U+FFFD.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char c = FirstUtf8Char(utf8);
        if (c.wellFormed)
            out.append(utf8.substr(0, c.length));
        else
            AppendUtf8(out, kReplacement);
        utf8.remove_prefix(c.length);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char d = FirstUtf8Char(utf8);
        if (d.codePoint < 0x10000) {
            wide += static_cast<wchar_t>(d.codePoint);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give D83D and the lower ten,
            // 0x200, give DE00.
            wide += static_cast<wchar_t>(0xD800 + ((d.codePoint - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((d.codePoint - 0x10000) & 0x3FF));
        }
        utf8.remove_prefix(d.length);
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(wide[i]);
        // Zero after the last unit is no low surrogate, so a high one at the end counts as
        // unpaired.
        const char32_t next = i + 1 < wide.size() ? static_cast<char16_t>(wide[i + 1]) : 0;
        if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            AppendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            // The low surrogate is already used; left in, it would add a replacement of its own.
            ++i;
        } else {
            AppendUtf8(utf8, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    return utf8;
}

}  // namespace msf
