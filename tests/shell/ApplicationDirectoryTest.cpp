#include "framework/KnownFolder.h"
#include "shell/AppDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {
bool IsFolder(const std::string& path) {
    const DWORD n = ::GetFileAttributesA(path.c_str());
    return n != INVALID_FILE_ATTRIBUTES && (n & FILE_ATTRIBUTE_DIRECTORY);
}

std::string TempFolder() {
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    return temp;
}

// Where a start folder is made: a folder of its own under a parent.
enum class Parent { Temp, ProgramFiles, ProgramFilesX86 };

struct StartCase {
    const char* name;
    Parent parent;
    bool exportIsFile;  // "export" in the start folder is a file, not a folder
    bool shortName;     // the start folder given by its short name
    bool documents;     // the application directory is the Documents folder
};

const StartCase kStarts[] = {
    {"PortableFolder", Parent::Temp, false, false, false},
    {"ExportFolderCannotBeMade", Parent::Temp, true, false, true},
    {"InstalledInProgramFiles", Parent::ProgramFiles, false, false, true},
    {"InstalledInProgramFilesX86", Parent::ProgramFilesX86, false, false, true},
    {"ProgramFilesByShortName", Parent::ProgramFiles, false, true, true},
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class ApplicationDirectoryTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        m_documents = KnownFolderPath(FOLDERID_Documents).str() + "\\" + DOCUMENTS_APP_FOLDER;
        m_documentsWasThere = IsFolder(m_documents);
    }
    void TearDown() override {
        ::DeleteFileA((m_start + "\\export").c_str());
        ::RemoveDirectoryA((m_start + "\\export").c_str());
        ::RemoveDirectoryA(m_start.c_str());
        if (!m_documentsWasThere) {
            ::RemoveDirectoryA((m_documents + "\\export").c_str());
            ::RemoveDirectoryA(m_documents.c_str());
        }
    }

    std::string MakeStartFolder(const StartCase& c) {
        std::string parent = c.parent == Parent::Temp           ? TempFolder()
                             : c.parent == Parent::ProgramFiles ? KnownFolderPath(FOLDERID_ProgramFiles).str()
                                                                : KnownFolderPath(FOLDERID_ProgramFilesX86).str();
        if (parent.back() != '\\')
            parent += '\\';
        m_start = parent + "Orvexa start folder " + std::to_string(::GetCurrentProcessId());
        if (!::CreateDirectoryA(m_start.c_str(), nullptr))
            return std::string();
        if (c.exportIsFile) {
            HANDLE h = ::CreateFileA((m_start + "\\export").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                return std::string();
            ::CloseHandle(h);
        }
        if (!c.shortName)
            return m_start;
        char shortPath[MAX_PATH] = "";
        const DWORD n = ::GetShortPathNameA(m_start.c_str(), shortPath, sizeof shortPath);
        return n > 0 && n < sizeof shortPath && m_start != shortPath ? shortPath : std::string();
    }

    std::string m_documents;
    bool m_documentsWasThere = false;
    std::string m_start;
};
}  // namespace

// The application directory follows the start folder unless that is an install folder or
// cannot take the export folder; the Documents folder then comes with its export folder,
// and nothing is left in a start folder that is kept.
TEST_P(ApplicationDirectoryTest, IsTheStartFolderOrTheUsersOwn) {
    const StartCase& c = GetParam();
    ASSERT_FALSE(KnownFolderPath(FOLDERID_Documents).IsEmpty());
    const std::string start = MakeStartFolder(c);
    ASSERT_FALSE(start.empty()) << "cannot make the start folder " << m_start;

    const std::string directory = ApplicationDirectory(start.c_str()).str();

    if (c.documents) {
        EXPECT_EQ(directory, m_documents);
        EXPECT_TRUE(IsFolder(m_documents + "\\export"));
    } else {
        EXPECT_EQ(directory, start);
        EXPECT_FALSE(::GetFileAttributesA((start + "\\export").c_str()) != INVALID_FILE_ATTRIBUTES)
            << "the export folder was made in the start folder";
        EXPECT_TRUE(::RemoveDirectoryA(start.c_str())) << "the start folder is not left empty";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ApplicationDirectoryTest, ::testing::ValuesIn(kStarts),
                         [](const auto& param) { return std::string(param.param.name); });
