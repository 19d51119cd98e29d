// A small, strict JSON reader (RFC 8259): objects, arrays, strings with every escape
// (\uXXXX surrogate pairs become UTF-8), numbers, true, false and null. Each value keeps
// where it began so that callers can point at it; every error names line:column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace json {

// 1-based; columns count characters (UTF-8 sequences), a tab counting one.
struct Position {
    int line = 1;
    int column = 1;
};

// A syntax error, or a value that its reader refuses, with where it is.
class Error : public std::runtime_error {
public:
    Error(Position at, const std::string& message);
    Position position() const { return m_at; }
    // The message without the position.
    const std::string& reason() const { return m_reason; }

private:
    Position m_at;
    std::string m_reason;
};

enum class Kind { Null, Bool, Number, String, Array, Object };

struct Member;

struct Value {
    Kind kind = Kind::Null;
    Position at;
    bool boolean = false;
    double number = 0;        // every number, as the nearest double
    bool isInteger = false;   // written without fraction or exponent, and fits integer
    std::int64_t integer = 0;
    std::string text;         // a string's value, UTF-8
    std::vector<Value> items;     // an array's elements
    std::vector<Member> members;  // an object's members, in the order written, keys unique

    // The member of that key, or null.
    const Value* Find(std::string_view key) const;
};

struct Member {
    std::string key;
    Position at;  // of the key
    Value value;
};

// What Parse accepts at most: arrays and objects within each other, and bytes. A 2 GB
// card holds some thousands of sessions, a few hundred bytes to 2 KB of description each
// with their per-phase values: a few MB, and 10,000 sessions like the demo card's take
// 5 MB. The cap leaves three times that, and bounds the values read (two bytes each at
// the least, 120 bytes each held) at about 1 GB.
constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxInputBytes = 16u << 20;  // 16 MiB

// An input longer than kMaxInputBytes, refused unread: it has no line or column to name.
class InputTooLarge : public std::length_error {
public:
    InputTooLarge();
};

// Parses one JSON text (a UTF-8 byte order mark before it is skipped). Refuses
// trailing commas, comments, invalid UTF-8, lone surrogates, control characters in
// strings, numbers that do not fit a double, repeated keys in one object, nesting
// deeper than kMaxDepth and anything after the value, with json::Error; an input
// longer than kMaxInputBytes with InputTooLarge.
Value Parse(std::string_view text);

// The name of a kind, for messages: "an object", "a string"...
const char* KindName(Kind kind);

// Input text for a message, in quotes unless told otherwise: control characters shown by
// code, and a text of more than kExcerptCharacters characters cut there, marked "..." and
// followed by its length, so that no message grows with the input.
constexpr std::size_t kExcerptCharacters = 32;
std::string Excerpt(std::string_view text, bool quoted = true);

}  // namespace json
