// The client names the export dialog remembers in the per-user profile, all at once: one
// section a client ID text (IsClientIdText), each name under its initials text. The
// program's own sections are named otherwise and are left alone.
#pragma once

#include <windows.h>

#include <cstddef>

// How many names the client sections hold.
std::size_t CountRememberedClientNames();
// Deletes every client section and nothing else: ERROR_SUCCESS when they are all gone,
// else the first error met (the others are deleted all the same).
LONG ForgetRememberedClientNames();
