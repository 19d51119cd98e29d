// What the archive tests share: a scratch folder, cards built from card descriptions with
// recorded data that differs block by block (a copy from the wrong place shows), and an
// independent check that an archive file holds given sessions of a card byte for byte.
#pragma once

#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The demo card's description, demo/card.json.
std::string DemoCardDescription();
// A session of device 7 that its number sets apart: serial "OX-number", a start on a day
// of its own, and its seconds of recorded data (20 blocks, 10 KiB, a second).
std::string SessionJson(int number, double seconds);
// A card description of capacityBlocks holding these sessions.
std::string CardJson(std::uint32_t capacityBlocks, const std::vector<std::string>& sessions);

// Builds the card at path from a description as msftool's builder does, then fills every
// session's recorded data and the unused end of its record's last block with bytes of
// their own (the builder writes neither); returns how many sessions it holds.
std::size_t BuildCard(const std::string& path, const std::string& description);
// Appends sessions to the card as the device does, with their data.
void AddToCard(const std::string& path, const std::vector<std::string>& sessions);

// A digest of a file's bytes, to show that a file did not change.
std::uint64_t ContentDigest(const std::string& path);
// The files in folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);
// The archive files (*.msf) in folder, sorted.
std::vector<std::string> ArchiveFilesIn(const std::string& folder);
bool IsReadOnly(const std::string& path);

// Checks that the archive file holds exactly the card's sessions of these indexes, in this
// order: the same properties and record bytes, with the data checksum's entry put in and
// the fields that follow the new place, the same data bytes, and a capacity of exactly the
// blocks used. Read with nothing of the archive code.
void ExpectArchiveOf(const std::string& archivePath, const std::string& cardPath, const std::vector<std::size_t>& sessions);
// Checks that the copy is session of the card, as ExpectArchiveOf checks each; the copy's
// file read as what checks of it.
void ExpectCopyOf(const msf::ArchivedCopy& copy, const std::string& cardPath, std::size_t session);
// The indexes 0 .. count - 1.
std::vector<std::size_t> FirstSessions(std::size_t count);

// Flips one byte of session index of the file at path (read-only or not), in its record
// (past the record's header) or in its recorded data.
enum class SessionPart { Record, Data };
void FlipSessionByte(const std::string& path, std::size_t index, SessionPart part);

// A fixed run time: 2026-12-18 09:41:07.
msf::LocalTime RunTime(int second = 7);
// The name of the archive file that a run at RunTime(second) on this computer makes, the
// copy'th of that time: "2026-12-18 09-41-07 FRONTDESK.msf", "2026-12-18 09-41-07
// FRONTDESK (2).msf" (the computer's name, under Wine the prefix's, as it is safe in a name).
std::string RunFileName(int second = 7, int copy = 1);
