// The folder operations that putting a finished file in place takes: making the folder,
// reading what it holds, renaming a file durably without replacing another, and marking a
// file read-only. Paths are UTF-8, as for BlockFile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace msf {

// name inside folder, with the platform's separator between them unless folder ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

// Makes the folder and every missing folder above it; true when it exists afterwards.
bool CreateFolders(const std::string& folder, std::string* pError);

// The names of the files in folder (not its folders), FIFOs and devices too, whose names
// are taken, looked at without being opened; nothing, with the reason, when it cannot be
// read.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError);

// Renames the file from to the name to, in the same folder, never replacing a file there,
// and makes the rename durable before returning true: on Windows MoveFileEx with
// MOVEFILE_WRITE_THROUGH, on POSIX a rename refusing to replace, then the folder flushed.
bool RenameDurably(const std::string& from, const std::string& to, std::string* pError);

// Makes a file read-only (Windows: its read-only attribute; POSIX: no write permission for
// anyone), or writable again, so that it can be removed where read-only files cannot.
bool SetReadOnly(const std::string& path, bool readOnly, std::string* pError);

// This computer's name, "FRONT-DESK" (UTF-8); empty when the system does not tell it.
std::string ComputerName();

// Whether a process of this id runs on this computer now.
bool IsProcessRunning(std::uint64_t pid);

// This process among the writers of a shared folder: ComputerName() and the process id,
// "FRONT-DESK-4242", which no other process running now has.
std::string WriterName();

}  // namespace msf
