// The sessions and session file images that the session file tests start from, and the
// one text they compare what a file shows by.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr std::uint32_t kCapacity = 4000;
constexpr double kCreatedDate = 46000.0;

// A session of some ten seconds times n, told apart from the others by its serial number.
msf::NewSession MakeSession(int n);

std::vector<unsigned char> EmptyImage();
// Two sessions appended to an empty image: its newest header is in slot 0, the previous
// one (a single session) in slot 1.
std::vector<unsigned char> TwoSessionImage();
// The two-session image emptied.
std::vector<unsigned char> EmptiedImage();

msf::SessionFile OpenImage(const std::vector<unsigned char>& bytes);

// Everything a reader of the file sees: the capacity and every session, where it lies
// and every value, in one text.
std::string Content(const msf::SessionFile& file);
// The same of an image, or nothing when it does not open.
std::optional<std::string> ContentOf(const std::vector<unsigned char>& bytes);
