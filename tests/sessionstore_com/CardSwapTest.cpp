// Delete All after the card in the reader was swapped: behind the open file's path on the
// test prefix's E: (a removable drive whose card is the folder build/cards/e, see
// scripts/test) the card's folder gives way to another card's, as when the clinician
// changes cards while the first one's sessions are shown.
#include "tests/support/CardDrives.h"
#include "tests/support/StoreFixture.h"

#include <filesystem>

namespace {

constexpr wchar_t kOpenedPath[] = L"e:\\Flash.msf";

// Whether a file made on E: shows in the folder.
bool IsFolderOfE(const std::wstring& folder) {
    const wchar_t probe[] = L"E:\\card-swap-probe";
    WriteBytes(probe, {});
    const bool seen = Exists(folder + L"\\card-swap-probe");
    ::DeleteFileW(probe);
    return seen;
}

class CardSwap : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (HasFatalFailure())
            return;
        m_card = CardFolderOfE();
        m_first = m_card + L"-first";
        m_second = m_card + L"-second";
        if (::GetDriveTypeW(L"E:\\") != DRIVE_REMOVABLE || !IsFolderOfE(m_card))
            GTEST_SKIP() << "E: is not the removable drive of " << Ansi(m_card) << " (scripts/test sets it up)";
        ASSERT_TRUE(::CreateDirectoryW(m_second.c_str(), nullptr));
        m_ready = true;
    }
    void TearDown() override {
        m_store.Release();  // a file it holds would stay
        if (m_ready) {
            ::DeleteFileW(kOpenedPath);
            std::error_code ignored;
            std::filesystem::remove_all(m_second, ignored);
        }
        StoreTest::TearDown();
    }

    std::wstring m_card, m_first, m_second;
    bool m_ready = false;
};

TEST_F(CardSwap, DeleteAllLeavesBothCardsAsTheyWereAndNoFileOpen) {
    struct Case {
        const char* name;
        bool copyOfTheFirst;  // then only which file it is tells the two apart
    };
    for (const Case c : {Case{"a copy of the first card's file", true}, Case{"a file of other sessions", false}}) {
        SCOPED_TRACE(c.name);
        store().OpenSessionFile("");
        WriteSessionFile(kOpenedPath, SampleSessions());
        const std::vector<unsigned char> first = ReadBytes(kOpenedPath);
        const std::wstring secondFile = m_second + L"\\Flash.msf";
        if (c.copyOfTheFirst)
            WriteBytes(secondFile, first);
        else
            WriteSessionFile(secondFile, {SampleSessions()[1]}, 512);
        const std::vector<unsigned char> second = ReadBytes(secondFile);
        store().OpenSessionFile(Ansi(kOpenedPath).c_str());
        {
            const SwappedCards swapped(m_card, m_first, m_second);
            ASSERT_TRUE(swapped.swapped());
            const Refused refused = RefusalOf([&] { store().InitSessionFile(Ansi(kOpenedPath).c_str(), SMF_EMPTY_OPEN_FILE); });
            EXPECT_EQ(refused.hr, SS_E_FILE_CHANGED);
            EXPECT_EQ(refused.description,
                      "Cannot empty e:\\Flash.msf: the file there is no longer the session file that was opened; "
                      "nothing was changed.");
            EXPECT_EQ(ReadBytes(kOpenedPath), second);
            EXPECT_EQ(ReadBytes(m_first + L"\\Flash.msf"), first);
            EXPECT_EQ(RefusalOf([&] { store().GetSessionCount(); }).hr, SS_E_NO_FILE);
        }
    }
}

}  // namespace
