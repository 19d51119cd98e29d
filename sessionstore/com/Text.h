// The server's text conversions between its UTF-16 BSTRs and the session file library's
// UTF-8: the library's own, in the server's namespace.
#pragma once

#include "sessionstore/msf/Utf16.h"

namespace sessionstore {

using msf::Utf8FromWide;
using msf::WideFromUtf8;

}  // namespace sessionstore
