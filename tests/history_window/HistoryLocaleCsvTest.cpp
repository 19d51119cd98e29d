// The history's CSV exports in the list separator and decimal symbol of the Windows user:
// an English user's, then a French user's, set in the test prefix as Control Panel sets
// them (sList and sDecimal of the user's International settings, which Wine honours from
// the next read on) and restored afterwards. The files go to the folder given at build
// time, where locale_csv_read_back.py reads them with Python's csv module.
#include "res/resource.h"
#include "tests/history_window/HistoryFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// The user's list separator and decimal symbol set for the object's life, then restored.
class UserNumberSettings {
public:
    UserNumberSettings(const wchar_t* pszSeparator, const wchar_t* pszDecimal)
        : m_separator(Setting(LOCALE_SLIST)), m_decimal(Setting(LOCALE_SDECIMAL)) {
        m_bSet = ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, pszSeparator) &&
                 ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, pszDecimal);
    }
    ~UserNumberSettings() {
        ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, m_separator.c_str());
        ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_decimal.c_str());
    }
    UserNumberSettings(const UserNumberSettings&) = delete;
    UserNumberSettings& operator=(const UserNumberSettings&) = delete;
    bool set() const { return m_bSet; }
    static std::wstring Setting(LCTYPE type) {
        wchar_t szValue[16] = {};
        ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, szValue, 16);
        return szValue;
    }

private:
    std::wstring m_separator, m_decimal;
    bool m_bSet = false;
};

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class HistoryLocaleCsvTest : public HistoryTest {};

TEST_F(HistoryLocaleCsvTest, TheSummaryAndThePhaseStatisticsTakeTheUsersSeparatorAndDecimalSymbol) {
    const fs::path readBack(LOCALE_CSV_DIR);
    std::error_code ignored;
    fs::remove_all(readBack, ignored);
    fs::create_directories(readBack);
    const struct {
        const char* name;
        const wchar_t *separator, *decimal;
        const char* headings;  // the summary's first
    } users[] = {{"en", L",", L".", "\xEF\xBB\xBF" "Date and Time,Duration,"},
                 {"fr", L";", L",", "\xEF\xBB\xBF" "Date and Time;Duration;"}};
    const std::wstring separatorBefore = UserNumberSettings::Setting(LOCALE_SLIST);
    for (const auto& user : users) {
        SCOPED_TRACE(user.name);
        {
            const UserNumberSettings settings(user.separator, user.decimal);
            ASSERT_TRUE(settings.set());
            OpenHistory();
            for (const int nID : {IDC_HISTORY_SUMMARY, IDC_HISTORY_PHASES}) {
                prompts.messages.clear();
                PressButton(history->m_hWnd, nID);
                ASSERT_EQ(prompts.messages.size(), 1u);
                EXPECT_EQ(prompts.messages[0].text, "1 file has been saved to \"" + exportDir + "\".");
            }
            history.reset();
        }
        const std::string summary = FileBytes(fs::path(exportDir) / "History.csv");
        EXPECT_EQ(summary.rfind(user.headings, 0), 0u) << summary.substr(0, 40);
        // Moved out of the export folder, so that the next user's export asks about none.
        for (const char* file : {"History.csv", "Phases.csv"}) {
            fs::copy_file(fs::path(exportDir) / file, readBack / (std::string(user.name) + "_" + file),
                          fs::copy_options::overwrite_existing);
            fs::remove(fs::path(exportDir) / file);
        }
    }
    EXPECT_EQ(UserNumberSettings::Setting(LOCALE_SLIST), separatorBefore) << "the prefix's setting not restored";
}

}  // namespace
