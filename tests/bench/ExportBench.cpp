// Benchmark: the report writer's work after the export dialog's OK (ExportReport: the
// document built from the selected session's fragments and written to its file) for each
// format, against the file system writing a file of the same size, in turn.
#include "report/ReportLayout.h"
#include "tests/bench/BenchSessions.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/BenchWindow.h"

#include <stdexcept>
#include <string>

namespace {
constexpr int kRuns = 7;
constexpr int kExportsPerRun = 20;

constexpr struct {
    int format;
    const char* name;
    const char* file;
} kFormats[] = {{report::RF_TEXT, "text", "Session07JD1.txt"},
                {report::RF_CSV, "CSV", "Session07JD1.csv"},
                {report::RF_HTML, "HTML", "Session07JD1.html"}};

// The entries of the export dialog as a user leaves them.
void EnterExport(CCFUtilityDlg& dlg, int nFormat, const std::string& path) {
    dlg.m_strRptClientName = "Jane Doe";
    dlg.m_strRptFilePath = path.c_str();
    dlg.m_strRptNotes = "Good progress on the endurance phases.\r\nKeep the work/rest script for two weeks.";
    dlg.m_strRptClinicInfo = "Riverside Physiotherapy\r\n12 Mill Lane";
    dlg.m_strRptSessionDescription = "Follow-up, week 6";
    dlg.m_bRptOpenFile = FALSE;
    dlg.m_nRptFormat = nFormat;
}

// Seconds of one write of a file of that many bytes: created, written in one go, closed.
double WriteSeconds(const std::string& path, const std::string& bytes) {
    return bench::SecondsOf([&] {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD nWritten = 0;
        const bool bWritten = h != INVALID_HANDLE_VALUE &&
                              ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr) &&
                              nWritten == bytes.size();
        if (h == INVALID_HANDLE_VALUE || !::CloseHandle(h) || !bWritten)
            throw std::runtime_error("cannot write " + path);
    });
}

int Run() {
    const bench::WorkFile sessionFile("export_bench.msf");
    const bench::WorkFile plainFile("export_bench_plain.txt");
    bench::WriteSessionFile(sessionFile.path(), {bench::TenPhaseSession()});
    bench::BenchWindow window;
    window.Find(sessionFile.path());  // the details leave the session's report fragments
    for (const auto& format : kFormats) {
        const bench::WorkFile report(format.file);
        EnterExport(window.dlg, format.format, report.path());
        // One export first gives the size of the file the floor writes.
        window.dlg.ExportReport();
        const std::uint64_t nBytes = bench::FileSize(report.path());
        if (nBytes == 0)
            throw std::runtime_error(std::string("the ") + format.name + " export wrote nothing");
        const std::string bytes(static_cast<size_t>(nBytes), 'x');
        const auto [writeSeconds, exportSeconds] = bench::MediansInTurn(
            kRuns,
            [&] {
                double seconds = 0;
                for (int i = 0; i < kExportsPerRun; ++i)
                    seconds += WriteSeconds(plainFile.path(), bytes);
                return seconds / kExportsPerRun;
            },
            [&] {
                return bench::SecondsOf([&] {
                           for (int i = 0; i < kExportsPerRun; ++i)
                               window.dlg.ExportReport();
                       }) /
                       kExportsPerRun;
            });
        std::string measure = "export, ";
        measure += format.name;
        measure += " (";
        measure += std::to_string(nBytes);
        measure += " bytes), per export";
        bench::PrintRow(measure, {exportSeconds * 1e6, "us"}, kRuns, "writing a file of the same size",
                        {writeSeconds * 1e6, "us"});
    }
    window.CloseFile();
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
