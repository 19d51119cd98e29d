/*
 * Reads JSON text by recursive descent into a tree of Values that keep their line and column for
 * later messages. Parse runs a Parser over one text: Document reads a single value through
 * ParseValue, which hands over to the object, array, string and number readers, and then refuses
 * anything but space. The readers share the offset m_pos; each starts on the first character of
 * its construct and leaves m_pos just past the last. The first fault throws, so a caller never
 * gets a partial tree.
 */
#include "tools/msftool/Json.h"

#include "sessionstore/msf/Utf16.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>

namespace json {
namespace {

// The first character of rest for messages: printable ASCII as itself, any other byte by code.
std::string Describe(std::string_view rest) {
    // Callers pass what is left of the text, so an empty rest means the input has run out.
    if (rest.empty())
        return "the end of the input";
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    // The range starts above the space, which would be hard to see between quotes and is shown as
    // "byte 0x20".
    if (c >= 0x21 && c < 0x7f)
        return std::string("'") + static_cast<char>(c) + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

// Holds a view of the text, not a copy, so the text must outlive the parser. The Values own their
// strings and do not depend on it.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    Value Document() {
        // Measured before the byte-order mark is removed, so the mark's three bytes count towards
        // the limit.
        if (m_text.size() > kMaxInputBytes)
            throw InputTooLarge();
        // The mark is cut from the view itself, so offsets and columns start at the first real
        // character.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_text.remove_prefix(3);
        SkipSpace();
        Value v = ParseValue(0);
        SkipSpace();
        // A second value or stray text is an error: in "{} x" the message names 'x'.
        if (m_pos < m_text.size())
            Fail("unexpected " + Here() + " after the value");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { FailAt(Where(), message); }
    [[noreturn]] static void FailAt(Position at, const std::string& message) { throw Error(at, message); }

    std::string Here() const { return Describe(m_text.substr(m_pos)); }

    // Line and column of an offset. Errors and values ask for growing offsets, so the
    // count goes on from the last one asked for.
    Position Where() const { return PositionOf(m_pos); }
    Position PositionOf(std::size_t offset) const {
        // An offset before the cached one starts the count again from the beginning. Without the
        // cache every value would rescan the text before it, and the time would grow with the
        // square of the input.
        if (offset < m_cacheOffset) {
            m_cacheOffset = 0;
            m_cache = Position{};
        }
        for (; m_cacheOffset < offset; ++m_cacheOffset) {
            const unsigned char c = static_cast<unsigned char>(m_text[m_cacheOffset]);
            if (c == '\n') {
                // Columns count characters, not bytes: a two-byte "é" moves the column by one, as
                // its second byte is a continuation byte.
                ++m_cache.line;
                m_cache.column = 1;
            } else if ((c & 0xC0) != 0x80) {  // not a continuation byte
                ++m_cache.column;
            }
        }
        return m_cache;
    }

    void SkipSpace() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
    }

    // Moves m_pos only on a match, so ParseValue can try one word after another from the same
    // place. It does not look at what follows: "truex" matches here and fails at the x in the
    // caller.
    bool Literal(std::string_view word) {
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    Value ParseValue(int depth) {
        Value v;
        // Taken before anything is consumed, so the position is that of the value's first
        // character.
        v.at = Where();
        if (m_pos >= m_text.size())
            Fail("expected a value, found the end of the input");
        switch (m_text[m_pos]) {
        case '{':
            // The depth rises only on entering an object or array: in [[1]] the outer array has
            // depth 1, the inner one 2, and the number adds none.
            ParseObject(v, depth + 1);
            break;
        case '[':
            ParseArray(v, depth + 1);
            break;
        case '"':
            v.kind = Kind::String;
            v.text = ParseString();
            break;
        case 't':
        case 'f':
        case 'n':
            if (Literal("true")) {
                v.kind = Kind::Bool, v.boolean = true;
            } else if (Literal("false")) {
                v.kind = Kind::Bool, v.boolean = false;
            } else if (Literal("null")) {
                v.kind = Kind::Null;
            } else {
                Fail("expected a value, found " + Here());
            }
            break;
        default:
            if (m_text[m_pos] == '-' || (m_text[m_pos] >= '0' && m_text[m_pos] <= '9'))
                ParseNumber(v);
            else
                Fail("expected a value, found " + Here());
        }
        return v;
    }

    void CheckDepth(int depth) const {
        // Bounds the recursion, since deep nesting would otherwise exhaust the stack. Exactly
        // kMaxDepth levels are still accepted.
        if (depth > kMaxDepth)
            Fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    }

    void ParseArray(Value& v, int depth) {
        CheckDepth(depth);
        v.kind = Kind::Array;
        ++m_pos;  // [
        SkipSpace();
        // The empty array is settled here, because the loop below demands a value first.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return;
        }
        // comma holds the offset of the last comma, 0 for none yet; no real comma can be at 0, as
        // the bracket comes before it. In "[1,]" it is 2, so the error points at the comma and not
        // at the bracket.
        for (std::size_t comma = 0;;) {
            SkipSpace();
            if (comma && m_pos < m_text.size() && m_text[m_pos] == ']')
                FailAt(PositionOf(comma), "trailing comma before ']'");
            v.items.push_back(ParseValue(depth));
            SkipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                comma = m_pos++;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return;
            }
            Fail("expected ',' or ']' in the array, found " + Here());
        }
    }

    void ParseObject(Value& v, int depth) {
        CheckDepth(depth);
        v.kind = Kind::Object;
        ++m_pos;  // {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return;
        }
        std::unordered_set<std::string> keys;
        for (std::size_t comma = 0;;) {
            SkipSpace();
            if (comma && m_pos < m_text.size() && m_text[m_pos] == '}')
                FailAt(PositionOf(comma), "trailing comma before '}'");
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                Fail("expected a member name in quotes, found " + Here());
            Member m;
            m.at = Where();
            m.key = ParseString();
            // The set takes its own copy of the key, which must happen before m is moved into the
            // members.
            if (!keys.insert(m.key).second)
                FailAt(m.at, "duplicate key " + Excerpt(m.key));
            SkipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                Fail("expected ':' after the member name, found " + Here());
            ++m_pos;
            SkipSpace();
            m.value = ParseValue(depth);
            v.members.push_back(std::move(m));
            SkipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                comma = m_pos++;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return;
            }
            Fail("expected ',' or '}' in the object, found " + Here());
        }
    }

    unsigned Hex4() {
        // m_pos never passes the end of the text, so the subtraction cannot wrap.
        if (m_text.size() - m_pos < 4)
            Fail("unterminated \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_pos];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                Fail("expected four hexadecimal digits after \\u, found " + Here());
            v = v * 16 + d;
            ++m_pos;
        }
        return v;
    }

    // The code point of a \u escape (escape at its backslash, the hex digits next), a high
    // surrogate joined with the low one that must follow it in another escape.
    char32_t UnicodeEscape(Position escape) {
        // Surrogates come in a fixed order, so a low one met first is refused at once, and any
        // value outside the surrogate range is complete by itself.
        const char32_t cp = Hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            FailAt(escape, "unpaired low surrogate \\u" + HexText(cp));
        if (cp < 0xD800 || cp > 0xDBFF)
            return cp;
        if (m_text.substr(m_pos, 2) != "\\u")
            FailAt(escape, "high surrogate \\u" + HexText(cp) + " not followed by a low surrogate");
        m_pos += 2;
        const char32_t low = Hex4();
        if (low < 0xDC00 || low > 0xDFFF)
            FailAt(escape, "high surrogate \\u" + HexText(cp) + " not followed by a low surrogate");
        return 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }

    std::string ParseString() {
        // Kept so that a missing closing quote is reported where the string opens, not at the end
        // of the input.
        const Position start = Where();
        ++m_pos;  // "
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size())
                FailAt(start, "unterminated string");
            const unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20) {
                // A raw line break most often means a forgotten quote, hence its own message;
                // other control characters are reported where they stand.
                if (c == '\n')
                    FailAt(start, "unterminated string (a line break inside it must be written \\n)");
                Fail("control character " + Here() + " in a string must be escaped");
            }
            if (c != '\\') {
                const msf::Utf8Char ch = msf::FirstUtf8Char(m_text.substr(m_pos));
                // Ill-formed UTF-8 is refused here, so later code need not handle it in keys or
                // values.
                if (!ch.wellFormed)
                    Fail("invalid UTF-8 (" + Here() + ") in a string");
                out.append(m_text.substr(m_pos, ch.length));
                m_pos += ch.length;
                continue;
            }
            const Position escape = Where();
            ++m_pos;
            if (m_pos >= m_text.size())
                FailAt(start, "unterminated string");
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': msf::AppendUtf8(out, UnicodeEscape(escape)); break;
            default:
                // Steps back onto the character after the backslash, so that Here() describes it:
                // "\q" reports 'q'.
                --m_pos;
                FailAt(escape, "invalid escape in a string: " + Here() + " after the backslash");
            }
        }
    }

    static std::string HexText(std::uint32_t v) {
        static const char* hex = "0123456789ABCDEF";
        std::string s(4, '0');
        // Fills from the last digit back, giving the low 16 bits with leading zeros: 0xDC00
        // becomes "DC00".
        for (int i = 3; i >= 0; --i, v >>= 4)
            s[static_cast<std::size_t>(i)] = hex[v & 15];
        return s;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the form by JSON's grammar first and only then converts, because from_chars alone
    // would also accept text such as "01" or "1.".
    void ParseNumber(Value& v) {
        const std::size_t begin = m_pos;
        bool integerForm = true;
        if (m_text[m_pos] == '-')
            ++m_pos;
        if (m_pos >= m_text.size() || !Digit(m_text[m_pos]))
            Fail("expected a digit, found " + Here());
        if (m_text[m_pos] == '0') {
            // After a leading 0 only a fraction or an exponent may follow: "0.5" passes and "05"
            // is refused.
            ++m_pos;
            if (m_pos < m_text.size() && Digit(m_text[m_pos]))
                Fail("a number must not begin with 0");
        } else {
            while (m_pos < m_text.size() && Digit(m_text[m_pos]))
                ++m_pos;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            integerForm = false;
            ++m_pos;
            if (m_pos >= m_text.size() || !Digit(m_text[m_pos]))
                Fail("expected a digit after the decimal point, found " + Here());
            while (m_pos < m_text.size() && Digit(m_text[m_pos]))
                ++m_pos;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            integerForm = false;
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (m_pos >= m_text.size() || !Digit(m_text[m_pos]))
                Fail("expected a digit in the exponent, found " + Here());
            while (m_pos < m_text.size() && Digit(m_text[m_pos]))
                ++m_pos;
        }
        const std::string_view literal = m_text.substr(begin, m_pos - begin);
        const char* first = literal.data();
        const char* last = first + literal.size();
        v.kind = Kind::Number;
        const auto real = std::from_chars(first, last, v.number);
        // Catches a literal that is well formed but too large, such as 1e400. The position goes
        // back to the number's first character.
        if (real.ec != std::errc{} || real.ptr != last || !std::isfinite(v.number))
            FailAt(PositionOf(begin), "number " + Excerpt(literal, false) + " is out of range");
        if (integerForm) {
            // Only a literal without fraction or exponent can be an integer: 100 is one, 100.0 and
            // 1e2 are not. A whole number too large for v.integer is no error; isInteger stays
            // false and v.number holds the nearest value.
            const auto whole = std::from_chars(first, last, v.integer);
            v.isInteger = whole.ec == std::errc{} && whole.ptr == last;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    mutable std::size_t m_cacheOffset = 0;
    mutable Position m_cache;
};

}  // namespace

// what() carries the position in front, as in "3:14: message", while the position and the bare
// reason are also kept apart.
Error::Error(Position at, const std::string& message)
    : std::runtime_error(std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message),
      m_at(at),
      m_reason(message) {}

// A length_error without a position, since the text is refused before any of it is read.
InputTooLarge::InputTooLarge()
    : std::length_error("the input is larger than " + std::to_string(kMaxInputBytes) +
                        " bytes, more than any card's description takes") {}

std::string Excerpt(std::string_view text, bool quoted) {
    static const char* hex = "0123456789abcdef";
    std::string out = quoted ? "\"" : "";
    std::size_t characters = 0, at = 0;
    for (; at < text.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // Only a byte that begins a character is counted, so the cut never falls inside a UTF-8
        // sequence. Breaking at the first character too many leaves at short of the size, which
        // the tests below read as "was cut".
        if ((c & 0xC0) != 0x80 && characters++ == kExcerptCharacters)
            break;
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (at < text.size())
        out += "...";
    if (quoted)
        out += '"';
    // The full size comes after the closing quote, so it cannot be taken for part of the text.
    if (at < text.size())
        out += " (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Null means no such member; a member written as null gives a pointer to a Value of Kind::Null.
// The pointer leads into members and lasts only as long as they do. Parsed keys are unique, so the
// first match is the only one.
const Value* Value::Find(std::string_view key) const {
    for (const Member& m : members)
        if (m.key == key)
            return &m.value;
    return nullptr;
}

Value Parse(std::string_view text) { return Parser(text).Document(); }

// The names bring their article, so they can be put straight into a sentence.
const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
    }
    return "a value";
}

}  // namespace json
