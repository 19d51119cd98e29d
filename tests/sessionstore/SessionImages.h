// The sessions and session file images that the session file tests start from.
#pragma once

#include "SessionFile.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kCapacity = 4000;

// A session of some ten seconds times n, told apart from the others by its serial number.
msf::NewSession MakeSession(int n);

std::vector<unsigned char> EmptyImage();
// Two sessions appended to an empty image.
std::vector<unsigned char> TwoSessionImage();

msf::SessionFile OpenImage(const std::vector<unsigned char>& bytes);
