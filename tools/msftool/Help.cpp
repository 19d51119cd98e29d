// help: what msftool does, its commands, the card description and the exit codes.
#include "tools/msftool/Commands.h"

#include <iostream>

namespace msftool {
namespace {

// One literal joined from adjacent pieces, so a piece without its own \n would run into the next.
// It repeats facts held elsewhere that must be changed together: the exit codes of ExitCode in
// CommandLine.h, the default of 100000 blocks in card::kDefaultCapacityBlocks, and the card's
// field names described in Card.h. By its rule of 20 blocks a second, the example's 870 s would
// take 17400 blocks of data if "end_block" were left out. Backslashes are doubled, so \\xNN prints
// as \xNN, the form QuotedText in Display.cpp writes.
const char kHelp[] =
    "Usage: msftool COMMAND ARGUMENTS\n"
    "Makes, fills, lists, checks, archives, salvages and reports Orvexa session files (.msf).\n"
    "\n"
    "  create FILE [--capacity-blocks N]\n"
    "      Creates an empty session file of N blocks of 512 bytes, replacing FILE. By\n"
    "      default it takes the volume's free space less a reserve, as the utility does,\n"
    "      counting the space FILE frees. Nothing is removed when the file cannot be made.\n"
    "  build CARD.json FILE [--capacity-blocks N]\n"
    "      Writes a whole session file from a card description, replacing FILE: the\n"
    "      sessions in order, as the device records them. N overrides the card's\n"
    "      \"capacity_blocks\" (default 100000).\n"
    "  add FILE SESSION.json\n"
    "      Appends one session, described as one object of a card's \"sessions\".\n"
    "  list FILE\n"
    "      One line per session: number, start, duration, device type, client, session\n"
    "      type, script or open-session graph, and the blocks it takes.\n"
    "  show FILE N\n"
    "      Every property that session N (from 1) holds: id, index, type and value. Texts,\n"
    "      here and in list, are quoted as in JSON, control characters escaped, and each\n"
    "      byte that is not part of a UTF-8 character shown as \\xNN.\n"
    "  verify FILE\n"
    "      Checks the header, every session record and, where a session records one, its\n"
    "      data checksum. A .msf file is taken as an archive file, which never falls back\n"
    "      to its previous generation: when its newest header's sessions do not check it\n"
    "      is damaged, and verify tells which sessions are and how many are intact. Any\n"
    "      other file opened from its previous generation (a commit cut on a card) says\n"
    "      so. Exit code 1 for any damage.\n"
    "  archive CARD ARCHIVE-FOLDER\n"
    "      Copies the sessions of CARD that no archive file in ARCHIVE-FOLDER holds yet\n"
    "      (the same properties and data bytes) into a new archive file there, itself a\n"
    "      session file, named after the date and time and this computer\n"
    "      (\"2026-12-18 09-41-07 FRONTDESK.msf\"), so that several computers can archive\n"
    "      into one shared folder. It is checked against the card before it takes its\n"
    "      name, and made read-only. The folder is made when missing; CARD is only read.\n"
    "  salvage FILE ARCHIVE-FOLDER\n"
    "      Copies every session of a damaged FILE (card or archive file) that still checks\n"
    "      into a new archive file in ARCHIVE-FOLDER, as archive does, and names the\n"
    "      damaged ones, which it leaves out. Exit code 1 when any could not be saved.\n"
    "  report FILE N --format txt|csv|html [--texts MODULE.dll] [--out PATH]\n"
    "      The report of session N (from 1) as the utility's Export writes it with nothing\n"
    "      typed in its dialog, to stdout or PATH. English, or with --texts (Windows only)\n"
    "      in the language of that language module. A session of another device or of a\n"
    "      type the utility does not report is refused with exit code 3.\n"
    "  summary FILE... [--out PATH] [--separator X] [--decimal X]\n"
    "      One CSV (UTF-8, byte-order mark, CRLF) of every session of this device in the\n"
    "      files, each once (the same properties, data length and data checksum), newest\n"
    "      first: the list's columns, each channel's work mean and maximum and rest mean\n"
    "      in uV. Dates and times ISO 8601 (2026-11-26 11:34:47), durations h:mm:ss.\n"
    "      Cells are separated by X (default \",\"), decimals written with X (default\n"
    "      \".\"): \"--separator ; --decimal ,\" as a French or German spreadsheet reads\n"
    "      them. To stdout or PATH.\n"
    "  phases FILE... [--out PATH] [--separator X] [--decimal X]\n"
    "      The phase statistics of the same sessions as one CSV, as summary writes it:\n"
    "      a row per session, phase and recorded channel (date, client, script, phase\n"
    "      number, activity, channel, min, max, mean and S.Dev in uV, then the rest\n"
    "      record's of a work/rest phase), for a pivot table to group by activity.\n"
    "\n"
    "Card description (JSON; a field left out is not recorded):\n"
    "  { \"capacity_blocks\": 100000, \"created\": \"2026-01-05 08:00:00\",\n"
    "    \"sessions\": [ { \"device_type\": 7, \"serial\": \"OX-00123\",\n"
    "      \"start\": \"2026-01-12 09:30:00\", \"duration_s\": 870, \"channel_mask\": 1,\n"
    "      \"end_block\": 17408, \"client_id\": 1012, \"initials\": \"AM\", \"session_type\": 2,\n"
    "      \"phase_count\": 3, \"phases\": [{\"kind\": 1}, {\"kind\": 3, \"sets\": 10}, {\"kind\": 5}],\n"
    "      \"period_durations_ms\": [60000, 10000, 10000, 60000],\n"
    "      \"stat_records\": [[0.9, 4.1, 2.3, 0.6]], \"open_session_graph\": 2,\n"
    "      \"script_name\": \"Pelvic floor - strength\",\n"
    "      \"int_props\": {\"4131\": [0]}, \"real_props\": {}, \"text_props\": {}, \"date_props\": {} } ] }\n"
    "  \"start\" is local time \"YYYY-MM-DD HH:MM:SS\" or an OLE automation date. Without\n"
    "  \"end_block\" a session's data takes 20 blocks a second of \"duration_s\". Indexes\n"
    "  count from 0 in array order; null leaves a value out.\n"
    "\n"
    "Exit codes: 0 done, 1 damaged or unreadable file or failed operation, 2 usage error,\n"
    "3 bad JSON input, a language module that cannot be loaded or a session with no report.\n";

}  // namespace

// The arguments are ignored, so words after the command neither change the text nor raise a
// UsageError. The parameter stays because the commands share one signature.
int Help(const Arguments&) {
    // Goes to stdout, not stderr, because the text is this command's result and can be piped or
    // redirected like a list or report.
    std::cout << kHelp;
    // Asking for help counts as success, unlike a usage error, which has exit code 2.
    return kOk;
}

}  // namespace msftool
