// The local dates are cut from the session list's own date, so that a session's day and
// time, rounded to the second, are those the list shows.
#include "history/LocalFormat.h"

#include "sessions/ListFormats.h"

#include <algorithm>

namespace chart {

namespace {

// The session list's formats, whose month names its dates hold.
const LocalFormat kListFormat{};

// Holds for 0 to 99 only, as each digit is computed on its own: 7 gives "07".
std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

}  // namespace

std::string FormatDay(std::int64_t day, std::string_view pattern, const LocalFormat& format) {
    const CivilDate date = CivilFromOleDay(day);
    std::string text;
    // Longer parts are tested before shorter ones: with "d" first, "dd" on the 7th would come out
    // as "77" instead of "07".
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) {
            const std::string year = std::to_string(date.year);
            // Padded to four digits: year 987 is written "0987".
            text += std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
            i += 4;
        } else if (rest.starts_with("MMM")) {
            text += format.months[static_cast<std::size_t>(date.month - 1)];
            i += 3;
        } else if (rest.starts_with("dd")) {
            text += TwoDigits(date.day);
            i += 2;
        } else if (rest.starts_with("d")) {
            text += std::to_string(date.day);
            i += 1;
        } else {
            // Also takes a run too short to be a part, such as "MM", letter by letter.
            text += pattern[i++];
        }
    }
    return text;
}

std::string LocalDay(std::int64_t day, const LocalFormat& format) { return FormatDay(day, format.dayPattern, format); }

std::string LocalDateTime(double date, const LocalFormat& format) {
    // "2026 Nov 26 11:34:47"
    const std::string shown = FormatSessionDate(date);
    // The placeholder must leave here, since the fixed offsets below fit only a shown date.
    if (!IsShownSessionDate(date))
        return shown;
    const auto& months = kListFormat.months;
    // Looked up in the list's own names, not the caller's, because the text holds those: "Nov" is
    // at index 10, so month 11.
    const auto month = std::find(months.begin(), months.end(), shown.substr(5, 3));
    const CivilDate civil{std::stoi(shown.substr(0, 4)), static_cast<int>(month - months.begin()) + 1,
                          std::stoi(shown.substr(9, 2))};
    // Offset 11 is the space before the time, so "26 nov. 2026" and " 11:34:47" join without
    // another one.
    return LocalDay(OleDayFromCivil(civil), format) + shown.substr(11);
}

std::string LocalDecimal(std::string_view number, const LocalFormat& format) {
    std::string text;
    for (char c : number) {
        // Replaces every point, so the number must come without points as group separators.
        if (c == '.')
            text += format.decimal;
        else
            text += c;
    }
    return text;
}

}  // namespace chart
