// Removable drives that can hold the session file, and their root folders' entries.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// True for a removable drive with a card and 512-byte sectors; nSize is then its size in bytes.
bool CheckRemovableDrive(char cLetter, ULONGLONG& nSize);

// The first entry a search of pattern yields; the search is closed at once.
bool FindFirstEntry(const char* pszPattern, std::string& strName);
// 0, 1 or 2 (two or more) entries in a search of pattern; the search is closed at once.
int CountEntriesUpToTwo(const char* pszPattern);

// Walks the drives d to z that pass the drive test, in this order, reading the
// logical-drive mask once: visit gets each one's letter and size, and ends the walk by
// returning true. True when a visit did.
bool WalkCardDrives(const std::function<bool(char cLetter, ULONGLONG nSize)>& visit);
