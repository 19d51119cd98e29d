/*
 * Supplies the benchmark programs with their figures, output rows, store object and work files.
 * RunBench is the outer frame: it sets up COM, which CreateStore needs on the same thread, and
 * turns the exceptions thrown by the other functions into a message and an exit code. Paths start
 * from ProgramFolder, which WorkFile uses to place its files and ThroughShare to map a path onto
 * the share. Rows go to stdout and messages to stderr, so the table can be gathered apart from the
 * log.
 */
#include "tests/bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace bench {
namespace {
// About three significant digits, without an exponent: 0.012, 1.23, 12.3, 123, 1234.
std::string FigureText(double value) {
    // The sign is dropped only to choose the decimals. They are chosen before rounding, so 9.996
    // gets two and prints as 10.00.
    const double magnitude = value < 0 ? -value : value;
    const int decimals = magnitude >= 100 ? 0 : magnitude >= 10 ? 1 : magnitude >= 1 ? 2 : 3;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::uint64_t ReadWhole(const std::vector<std::string>& paths) {
    std::vector<char> buffer(kPieceBytes);
    std::uint64_t total = 0;
    for (const std::string& path : paths) {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open " + path + ": error " + std::to_string(::GetLastError()));
        DWORD read = 0;
        BOOL ok = TRUE;
        // A successful read of zero bytes is the end of the file, while a failed read leaves ok
        // false; the two are told apart after the handle is closed.
        while ((ok = ::ReadFile(h, buffer.data(), kPieceBytes, &read, nullptr)) && read > 0)
            total += read;
        ::CloseHandle(h);
        if (!ok)
            throw std::runtime_error("cannot read " + path);
    }
    return total;
}

}  // namespace

// Takes a copy, since it sorts. With an even count it averages the middle pair: 4, 1, 3, 2 gives
// (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty())
        throw std::logic_error("a median of no runs");
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintRow(const std::string& measure, Figure figure, int runs, const std::string& comparedWith, Figure compared,
              std::optional<double> goal) {
    // Nine fields parted by tabs, so the texts passed in must hold no tab or line break. The
    // temporary strings live until printf returns.
    std::printf("BENCH\t%s\t%s\t%s\t%d\t%s\t%s\t%s\t%s\n", measure.c_str(), FigureText(figure.value).c_str(),
                figure.unit, runs, comparedWith.c_str(), FigureText(compared.value).c_str(), compared.unit,
                goal ? FigureText(*goal).c_str() : "-");
    // Redirected output is buffered; flushing gets each row out even if a later run ends the
    // program.
    std::fflush(stdout);
}

void PrintRow(const std::string& measure, Figure figure, int runs) {
    // The four dashes keep the row at nine fields, like the one with a comparison.
    std::printf("BENCH\t%s\t%s\t%s\t%d\t-\t-\t-\t-\n", measure.c_str(), FigureText(figure.value).c_str(), figure.unit,
                runs);
    std::fflush(stdout);
}

// Names the piece size in words, so it must change together with kPieceBytes.
const char kReadWholeName[] = "ReadFile of the same bytes (sequential, 1 MiB pieces)";

double ReadWholeSeconds(const std::vector<std::string>& paths) {
    std::uint64_t bytes = 0;
    // Sizes are added up before the clock starts, so only opening, reading and closing are timed.
    for (const std::string& path : paths)
        bytes += FileSize(path);
    std::uint64_t read = 0;
    const double seconds = SecondsOf([&] { read = ReadWhole(paths); });
    if (read != bytes)
        throw std::runtime_error("ReadWhole read " + std::to_string(read) + " bytes, not " + std::to_string(bytes));
    return seconds;
}

ISessionMgrPtr CreateStore() {
    IUnknown* pUnknown = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&pUnknown))))
        throw std::runtime_error("the session store is not registered (regsvr32 SessionStore.dll)");
    ISessionMgrPtr store;
    const HRESULT hr = store.QueryFrom(pUnknown);
    // Released before the result is checked, so the first reference is given back on failure too.
    pUnknown->Release();
    if (FAILED(hr))
        throw _com_error(hr);
    return store;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string program(path);
    return program.substr(0, program.find_last_of('\\') + 1);
}

std::string ThroughShare(const std::string& path) {
    static const char kShare[] = "\\\\BENCH-SRV\\tests\\";
    const std::string folder = ProgramFolder();
    // The comparison is by exact characters, case included, so build the path from ProgramFolder.
    if (path.compare(0, folder.size(), folder) != 0)
        throw std::logic_error(path + " is not under " + folder);
    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, program, sizeof program);
    const std::string name = std::string(program).substr(folder.size());
    // Tests the share by looking through it for a file with the running program's name.
    if (::GetFileAttributesA((kShare + name).c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error(std::string(kShare) + " does not lead to " + folder + " (scripts/bench makes it so)");
    return kShare + path.substr(folder.size());
}

// Only clears the place; the caller creates the file. Two live objects must not share a name, as
// each removes that file.
WorkFile::WorkFile(const char* pszName) : m_folder(ProgramFolder() + "bench_files") {
    ::CreateDirectoryA(m_folder.c_str(), nullptr);
    m_path = m_folder + "\\" + pszName;
    RemoveWorkFile(m_path);
}

WorkFile::~WorkFile() {
    // An exception leaving a destructor would end the program, so a failed removal is only
    // reported.
    try {
        RemoveWorkFile(m_path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());  // the run's log says what stays behind
    }
    ::RemoveDirectoryA(m_folder.c_str());  // fails while other files are left in it
}

std::uint64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        throw std::runtime_error("cannot read the size of " + path + ": error " + std::to_string(::GetLastError()));
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void RemoveWorkFile(const std::string& path) {
    // A missing file or folder counts as success, so this can be called before the file was ever
    // made.
    if (!::DeleteFileA(path.c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND && ::GetLastError() != ERROR_PATH_NOT_FOUND)
        throw std::runtime_error("cannot remove " + path + ": error " + std::to_string(::GetLastError()));
}

int RunBench(int (*body)()) {
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fprintf(stderr, "CoInitializeEx failed\n");
        return 1;
    }
    try {
        return body();
    } catch (const _com_error& e) {
        // _com_error does not derive from std::exception and needs its own handler. Objects in
        // body, work files among them, are already destroyed when either handler runs.
        std::fprintf(stderr, "store error 0x%08lx: %s\n", static_cast<unsigned long>(e.Error()),
                     e.Description().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}

}  // namespace bench
