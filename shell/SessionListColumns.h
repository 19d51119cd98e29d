// The session list's columns, by number, and their widths for a given client width; the
// widths of the details view's script and channel lists, which share out the same width.
// Portable: no Windows header.
#pragma once

#include <array>
#include <cstdint>

// The columns of the session list, left to right. Their headings and alignments are set
// by CCFUtilityDlg::SetupSessionListColumns, their cells by the list's fill.
enum SessionListColumn : std::int32_t {
    COL_NUMBER,     // the session's number in the file, from 1; no heading
    COL_DATE,       // start date and time
    COL_DURATION,
    COL_INITIALS,   // the client's initials
    COL_CLIENT_ID,
    COL_TYPE,       // session type, or another device's name
    COL_SCRIPT,     // script name or open-session graph
    COL_SERIAL,     // device serial number
};
constexpr std::int32_t SESSION_LIST_COLUMNS = COL_SERIAL + 1;

// The width shared by columns 1 to 7: w x 0.94527364 - 20, truncated toward zero.
std::int32_t SessionListSharedWidth(std::int32_t nClientWidth);
// Width of every column in pixels; 0 or negative for a very narrow list.
std::array<std::int32_t, SESSION_LIST_COLUMNS> SessionListColumnWidths(std::int32_t nClientWidth);

// The details view's lists: the phase number (20 pixels) and the rest of the columns in
// shares of the session list's shared width of the script list. The script list has
// activity, sets and duration; a channel list has activity, minimum, maximum, mean and
// standard deviation (an open session's list shows the first five columns only).
constexpr std::int32_t SCRIPT_LIST_COLUMNS = 4;
constexpr std::int32_t CHANNEL_LIST_COLUMNS = 6;
std::array<std::int32_t, SCRIPT_LIST_COLUMNS> ScriptListColumnWidths(std::int32_t nSharedWidth);
std::array<std::int32_t, CHANNEL_LIST_COLUMNS> ChannelListColumnWidths(std::int32_t nSharedWidth);
