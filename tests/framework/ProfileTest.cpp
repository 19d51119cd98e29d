/*
 * Exercises the application's profile calls against the live registry. One test reads the value
 * back with the raw registry API to pin down its key, and the others go through the profile calls
 * both ways. The fixture deletes the executable's own subtree under HKEY_CURRENT_USER before and
 * after each test, so a value not yet written is really absent.
 */
#include "framework/CWinApp.h"

#include <gtest/gtest.h>

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    void Clear() {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\Quillmark Ltd\\") + AfxGetAppName()).c_str());
    }
};

TEST_F(ProfileTest, LivesUnderTheCompanyAndTheExecutablesBaseName) {
    EXPECT_STREQ(AfxGetAppName(), "framework_tests");
    AfxGetApp()->WriteProfileInt("Language", "LanguageIndex", 3);
    DWORD value = 0, size = sizeof value;
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, "Software\\Quillmark Ltd\\framework_tests\\Language", "LanguageIndex",
                             RRF_RT_REG_DWORD, nullptr, &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
}

TEST_F(ProfileTest, IntegersRoundTripAndAMissingValueGivesTheDefault) {
    CWinApp* app = AfxGetApp();
    EXPECT_EQ(static_cast<int>(app->GetProfileInt("Language", "LanguageIndex", -1)), -1);
    app->WriteProfileInt("Language", "LanguageIndex", -1);
    // The default is 7 here, so -1 can only come from the registry.
    EXPECT_EQ(static_cast<int>(app->GetProfileInt("Language", "LanguageIndex", 7)), -1);
    app->WriteProfileInt("Language", "LanguageIndex", 5);
    EXPECT_EQ(app->GetProfileInt("Language", "LanguageIndex", -1), 5u);
}

TEST_F(ProfileTest, StringsRoundTripAndAMissingValueGivesTheDefault) {
    CWinApp* app = AfxGetApp();
    EXPECT_STREQ(app->GetProfileString("Export", "ClinicInfo", "none"), "none");
    app->WriteProfileString("Export", "ClinicInfo", "Clinique du Parc\r\nLyon");
    EXPECT_STREQ(app->GetProfileString("Export", "ClinicInfo"), "Clinique du Parc\r\nLyon");
    // An empty string is a stored value, so the default must not replace it.
    app->WriteProfileString("Export", "ClinicInfo", "");
    EXPECT_STREQ(app->GetProfileString("Export", "ClinicInfo", "none"), "");
}
