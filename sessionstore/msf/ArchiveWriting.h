// What putting a file into an archive folder takes, shared by an archive run (Archive.cpp)
// and the copy of an archive folder (ArchiveCopy.cpp): progress that a Cancel stops, the
// temporaries a crash left, the free space, bytes compared piece by piece, the temporary
// taken away on a failure, and the finished file renamed into place. Internal to msf.
#pragma once

#include "sessionstore/msf/Archive.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace msf::detail {

// What a progress callback's false throws, to leave the run wherever it is.
struct Cancelled {};

class Progress {
public:
    explicit Progress(const ArchiveProgress& report) : m_report(report) {}
    // Counts anew, done of total.
    void Restart(std::uint64_t total) {
        m_done = 0;
        m_total = total;
        Check();
    }
    // More work found: the total grows.
    void Expect(std::uint64_t bytes) {
        m_total += bytes;
        Check();
    }
    void Add(std::uint64_t bytes) {
        m_done += bytes;
        Check();
    }
    // Throws Cancelled when the run is to stop.
    void Check() const {
        if (m_report && !m_report(m_done, m_total))
            throw Cancelled{};
    }
    std::uint64_t done() const { return m_done; }

private:
    const ArchiveProgress& m_report;
    std::uint64_t m_total = 0;
    std::uint64_t m_done = 0;
};

// Removes the temporaries an interrupted run left among the names of the folder, and
// returns the names that stay. Only one of no writer or of an ended process of this
// computer is left over, and only when no handle holds it open; any other is another
// run's at work (in this process or another, on this computer or another): it stays,
// read-only if it is, and its name is taken.
std::vector<std::string> RemoveStaleTemporaries(ArchiveFiles& files, const std::string& folder,
                                                std::vector<std::string> names);

// Throws Error when the volume of path, a file in folder, is known to have fewer than
// bytes free: "the archive folder F has too little free space: " + needs + " N bytes, M are free".
void CheckFreeSpace(ArchiveFiles& files, const std::string& folder, const std::string& path, std::uint64_t bytes,
                    const std::string& needs);
// " (its volume has N bytes free)" when the volume of path is known to have fewer than
// bytes free, else empty: said with a failed write, when the volume filled up meanwhile.
std::string FreeSpaceNote(ArchiveFiles& files, const std::string& path, std::uint64_t bytes);

// Reads size bytes at offset into data; throws Error, naming what it read, when it cannot.
using ReadPiece = std::function<void(std::uint64_t offset, unsigned char* data, std::size_t size)>;
// The room of the two pieces SameBytes compares, made on its first use and kept for the
// next: a fresh megabyte costs the faults of its pages again (under Wine about half a
// millisecond), for each session compared.
struct ComparedPieces {
    std::vector<unsigned char> first, second;
};
// Whether the length bytes that a and b read are the same, read in pieces of
// SessionFile::kCopyChunkBytes into pieces, each piece of a given to seen once both are
// read; it stops after the first piece that differs.
bool SameBytes(std::uint64_t length, const ReadPiece& a, const ReadPiece& b,
               const std::function<void(const unsigned char* piece, std::size_t size)>& seen, ComparedPieces& pieces);

// Takes the temporary away, writable again first; empty when it is gone, else what a
// message adds: "; the unfinished T stays until the next run: reason".
std::string DiscardTemporary(ArchiveFiles& files, const std::string& temporary);

// Runs write, which finishes the temporary this run made and puts it in place, and returns
// what it returns. Nothing half-written stays: on a failure or a Cancel the temporary goes
// (write has closed it by then, its handles being its own), and the Error says so when it
// cannot; a Cancel that leaves it throws Error, any other goes on as Cancelled.
template <class Write>
auto Discarding(ArchiveFiles& files, const std::string& temporary, Write&& write) {
    try {
        return write();
    } catch (const Cancelled&) {
        const std::string left = DiscardTemporary(files, temporary);
        if (!left.empty())
            throw Error("cancelled" + left);
        throw;
    } catch (const Error& e) {
        throw Error(e.what() + DiscardTemporary(files, temporary));
    } catch (...) {
        DiscardTemporary(files, temporary);
        throw;
    }
}

// Renames the finished temporary to name in folder, durably, or, when another run into the
// folder took that name since it was chosen, to the one freeName gives of the names there
// then (a few times); the path it got.
std::string PutInPlace(ArchiveFiles& files, const std::string& folder, const std::string& temporary, std::string name,
                       const std::function<std::string(const std::vector<std::string>& taken)>& freeName);

}  // namespace msf::detail
