// Removable drives that can hold the session file, and their root folders' entries.
#pragma once

#include <windows.h>

#include <string>

// True for a removable drive with a card and 512-byte sectors; nSize is then its size in bytes.
bool CheckRemovableDrive(char cLetter, ULONGLONG& nSize);

// The first entry a search of pattern yields; the search is closed at once.
bool FindFirstEntry(const char* pszPattern, std::string& strName);
// 0, 1 or 2 (two or more) entries in a search of pattern; the search is closed at once.
int CountEntriesUpToTwo(const char* pszPattern);

// Drives d to z: bit positions 3 to 25 of the logical-drive mask.
constexpr int FIRST_CARD_DRIVE = 3;
constexpr int LAST_CARD_DRIVE = 25;
