// A file written piece by piece as its document is made (WriteFileStreamed): whole or not at
// all, the file there before kept as it was and no new file left behind whatever fails.
#include "report/ExportFiles.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/support/CardDrives.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps each \r\n as it is on disk, so comparisons are exact to the byte. A file that
// can't be opened gives an empty string, just as an empty file does.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
// The temporary stream is closed at the end of the statement, so the file is complete and no
// longer held open when the code under test replaces it.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The names of the folder's files.
std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Subfolders are skipped, and with them the "." and ".." entries that the pattern also
        // finds.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// A document of many pieces, 20 MB in all.
void Pieces(const DocumentSink& sink) {
    // 20000 rows of 1000 bytes make 20,000,000 bytes.
    const std::string row(1000, 'x');
    for (int i = 0; i < 20000; ++i)
        sink(row);
}

TEST(StreamedFile, ReplacesTheFileWithTheWholeDocument) {
    ScratchFolder folder;
    const std::string path = folder.Path("History.csv");
    Write(path, "old");
    ASSERT_TRUE(WriteFileStreamed(path.c_str(), [](const DocumentSink& sink) {
        sink("a;b\r\n");
        sink("");
        // The empty piece before this one must add nothing and not end the document: 5 + 0 + 7
        // bytes give the 12 expected.
        sink("1,5;2\r\n");
    }));
    EXPECT_EQ(Bytes(path), "a;b\r\n1,5;2\r\n");
    EXPECT_EQ(Files(folder.path()), std::vector<std::string>{"History.csv"});
}

TEST(StreamedFile, AProducerFailingPartWayKeepsTheOldFileAndLeavesNoNewOne) {
    ScratchFolder folder;
    const std::string path = folder.Path("History.csv");
    Write(path, "old");
    // The producer's exception must come out with its own type, not be turned into a false result.
    EXPECT_THROW(WriteFileStreamed(path.c_str(),
                                   [](const DocumentSink& sink) {
                                       Pieces(sink);  // past the buffer: written already
                                       throw msf::Error("archive.msf: the file cannot be read");
                                   }),
                 msf::Error);
    EXPECT_EQ(Bytes(path), "old");
    EXPECT_EQ(Files(folder.path()), std::vector<std::string>{"History.csv"});
}

TEST(StreamedFile, AFolderInTheFilesPlaceIsNoFileAndLeavesNoNewOne) {
    ScratchFolder folder;
    const std::string path = folder.Path("History.csv");
    ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_FALSE(WriteFileStreamed(path.c_str(), [](const DocumentSink& sink) { sink("a\r\n"); }));
    EXPECT_NE(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // The folder named History.csv is still there, but Files lists no folders, so an empty list
    // means that no file was left beside it.
    EXPECT_TRUE(Files(folder.path()).empty());
}

// A card that fills up while the document is written: the disk's error, the old file kept.
TEST(StreamedFile, AFullVolumeKeepsTheOldFileAndLeavesNoNewOne) {
    // This check must stay ahead of RemoveTree and the filling of the volume, so that another kind
    // of drive at F: is left untouched.
    if (!IsSmallRemovableCard("F:\\", 64ull * 1024 * 1024))
        GTEST_SKIP() << "F: is not a small removable volume";
    RemoveTree("F:\\cfx_streamed_test");
    ASSERT_TRUE(::CreateDirectoryA("F:\\cfx_streamed_test", nullptr));
    const std::string path = "F:\\cfx_streamed_test\\History.csv";
    Write(path, "old");
    // Measured after the old file is written, so its space is already taken off.
    const std::uint64_t nFree = FreeBytes("F:\\");
    std::size_t nPieces = 0;
    const bool bWritten = WriteFileStreamed(path.c_str(), [&](const DocumentSink& sink) {
        const std::string piece(1 << 20, 'x');
        // One piece more than could fit is offered: with 10.5 MiB free, n runs from 0 to 11, which
        // is 12 pieces. nPieces grows only after sink returns, so a piece whose sink throws isn't
        // counted.
        for (std::uint64_t n = 0; n <= nFree / piece.size() + 1; ++n, ++nPieces)
            sink(piece);
    });
    // Read at once, before the file calls below can overwrite the thread's last error. The results
    // are gathered and the folder removed before they are checked.
    const DWORD nError = ::GetLastError();
    const std::string kept = Bytes(path);
    const std::vector<std::string> files = Files("F:\\cfx_streamed_test");
    RemoveTree("F:\\cfx_streamed_test");
    EXPECT_FALSE(bWritten);
    EXPECT_TRUE(nError == ERROR_DISK_FULL || nError == ERROR_HANDLE_DISK_FULL) << nError;
    // With 10.5 MiB free the limit is 11, so a producer that ran through all 12 pieces fails here.
    EXPECT_LE(nPieces, nFree / (1 << 20) + 1) << "the document went on being made after the disk was full";
    EXPECT_EQ(kept, "old");
    EXPECT_EQ(files, std::vector<std::string>{"History.csv"});
}

}  // namespace
