// A batch of reports' file names, with the file system's reading and comparison of names
// passed in: Windows-1252 or a double-byte code page, names compared with the case of
// every Latin-1 letter ignored, as Windows compares them, or of ASCII letters only.
#include "report/ReportBatchNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Names = std::vector<std::string>;

std::u16string ReadWindows1252(std::string_view bytes) {
    std::u16string text;
    for (char ch : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(ch));
    return text;
}

// A double-byte code page: a byte from 0x80 on leads a character of two bytes; one left
// alone at the end reads as nothing, as Windows XP read an incomplete character.
std::u16string ReadDoubleByte(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
            text += static_cast<char16_t>(lead);
        else if (i + 1 < bytes.size())
            text += static_cast<char16_t>(0x3000 + ((lead & 0x7F) << 8) + static_cast<unsigned char>(bytes[++i]));
    }
    return text;
}

char16_t UpperLatin1(char16_t ch) {
    const bool lower = (ch >= u'a' && ch <= u'z') || (ch >= u'\u00E0' && ch <= u'\u00FE' && ch != u'\u00F7');
    return lower ? static_cast<char16_t>(ch - 0x20) : ch;
}

int CompareAs(std::u16string_view a, std::u16string_view b, char16_t (*upper)(char16_t)) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return upper(a[i]) < upper(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// As Windows compares file names: the case of every letter ignored.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) { return CompareAs(a, b, UpperLatin1); }
// The fault this guards against: only ASCII letters folded.
int CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return CompareAs(a, b, [](char16_t ch) { return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - 0x20) : ch; });
}

constexpr std::size_t kRoomEnough = 200;

TEST(ReportBatchNames, NamesAlikeForTheFileSystemAreNumberedInTurn) {
    const struct {
        const char* what;
        Names typed;
        FileNameOrder order;
        Names names;
    } cases[] = {
        {"different names", {"Session1012AM4", "Session1027JD4"}, CompareIgnoringCase,
         {"Session1012AM4.html", "Session1027JD4.html"}},
        {"a name typed three times", {"S1", "S1", "S1"}, CompareIgnoringCase, {"S1.html", "S1_2.html", "S1_3.html"}},
        {"ASCII case", {"Session1012AM4", "Session1012am4"}, CompareIgnoringCase,
         {"Session1012AM4.html", "Session1012am4_2.html"}},
        {"the case of an accented letter", {"Session1058\xC9L1", "Session1058\xE9L1", "Session1058\xC9L1"},
         CompareIgnoringCase, {"Session1058\xC9L1.html", "Session1058\xE9L1_2.html", "Session1058\xC9L1_3.html"}},
        {"accented letters where the file system tells them apart", {"Session1058\xC9L1", "Session1058\xE9L1"},
         CompareIgnoringAsciiCase, {"Session1058\xC9L1.html", "Session1058\xE9L1.html"}},
        {"names typed in both cases, in turn", {"S1", "S1", "s1", "S1"}, CompareIgnoringCase,
         {"S1.html", "S1_2.html", "s1_3.html", "S1_4.html"}},
        {"a number a typed name holds already", {"S1_2", "S1", "S1", "s1_3"}, CompareIgnoringCase,
         {"S1_2.html", "S1.html", "S1_3.html", "s1_3_2.html"}},
        {"names made alike by the file name's rules", {"A:B", "A?B", "A.B"}, CompareIgnoringCase,
         {"A_B.html", "A_B_2.html", "A_B_3.html"}},
        {"a device name and its file", {"NUL", "nul_"}, CompareIgnoringCase, {"NUL_.html", "nul__2.html"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BatchReportNames(c.typed, {".html", kRoomEnough, ReadWindows1252, c.order}), c.names);
    }
}

TEST(ReportBatchNames, ANameTooLongLosesTheEndOfItsTypedPartWholeCharacters) {
    const std::string kana = "\x82\xA0";  // one character of the double-byte code page
    std::string kanaName;
    for (int i = 0; i < 10; ++i)
        kanaName += kana;
    const struct {
        const char* what;
        Names typed;
        std::size_t room;
        AnsiToUtf16 readAnsi;
        Names names;
    } cases[] = {
        {"a name that just fits", {"Session1012AM12"}, 19, ReadWindows1252, {"Session1012AM12.txt"}},
        {"a name one too long", {"Session1012AM12"}, 18, ReadWindows1252, {"Session1012AM1.txt"}},
        // Cut alike, the second is numbered, and cut further for its number.
        {"long names alike once cut", {"Session1012ABCDEF1", "Session1012ABCDEF2", "Session1012ABCDEF3"}, 15,
         ReadWindows1252, {"Session1012.txt", "Session10_2.txt", "Session10_3.txt"}},
        {"a number and extension that leave no room", {"AB", "AB"}, 5, ReadWindows1252, {"A.txt", "_2.txt"}},
        // Two bytes a character, each one UTF-16 unit: the room counts units, not bytes.
        {"double-byte characters", {kanaName}, 12, ReadDoubleByte, {kanaName.substr(0, 16) + ".txt"}},
        {"a cut that would split a character", {"A" + kanaName}, 12, ReadDoubleByte, {("A" + kanaName).substr(0, 15) + ".txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BatchReportNames(c.typed, {".txt", c.room, c.readAnsi, CompareIgnoringCase}), c.names);
    }
}

// A path holds 259 units and its terminating null: a folder that takes them all, or more,
// leaves no room rather than wrapping round to a huge one.
TEST(ReportBatchNames, TheRoomIsWhatTheFolderLeavesOfAPath) {
    const struct {
        std::size_t folder, room;
    } cases[] = {{0, 259}, {200, 59}, {258, 1}, {259, 0}, {300, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FileNameRoom(c.folder), c.room) << "a folder of " << c.folder;
}

}  // namespace
