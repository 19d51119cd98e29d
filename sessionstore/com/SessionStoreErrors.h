// The results with which SessionStore.dll's session manager refuses a call. Every failed
// call also sets an error object (ISupportErrorInfo answers S_OK for ISessionMgr) whose
// description says what went wrong in a sentence, e.g. "No session file is open." or
// "Cannot open e:\Flash.msf: header checksum mismatch."
//
//   SS_E_NO_FILE          0x80040201  no session file is open
//   SS_E_NO_SESSION       0x80040202  a file is open but no session is selected
//   SS_E_NO_SUCH_SESSION  0x80040203  SelectSession with an index outside the file's sessions
//   SS_E_NO_VALUE         0x80040204  the current session holds no value of that id and index
//   SS_E_WRONG_TYPE       0x80040205  the value exists but is of another type than the call reads
//   SS_E_CANNOT_OPEN      0x80040206  the system cannot open the file (missing, a folder, denied)
//   SS_E_BAD_FILE         0x80040207  the file opened but is damaged or no session file
//   SS_E_NOT_OPEN_FILE    0x80040208  InitSessionFile mode 0 with a path other than the open file's
//   SS_E_CANNOT_WRITE     0x80040209  creating or emptying a session file failed
//   SS_E_FILE_CHANGED     0x8004020A  InitSessionFile mode 0 found at the open file's path a file other
//                                     than the one opened (another card in the reader), or the same
//                                     file changed since it was read, or could not tell: nothing was
//                                     emptied, and no file is open afterwards
//   E_INVALIDARG          an InitSessionFile mode other than 0 and 1, or no path to create
//   E_POINTER             a null result pointer
//   E_OUTOFMEMORY         memory ran out
//   E_NOTIMPL             a reserved slot, or IDispatch's type information and late binding
#pragma once

// HRESULT is winnt.h's, FACILITY_ITF winerror.h's: both through windows.h.
#include <windows.h>

constexpr HRESULT SessionStoreError(unsigned code) {
    return static_cast<HRESULT>(0x80000000u | (static_cast<unsigned>(FACILITY_ITF) << 16) | code);
}

constexpr HRESULT SS_E_NO_FILE = SessionStoreError(0x0201);
constexpr HRESULT SS_E_NO_SESSION = SessionStoreError(0x0202);
constexpr HRESULT SS_E_NO_SUCH_SESSION = SessionStoreError(0x0203);
constexpr HRESULT SS_E_NO_VALUE = SessionStoreError(0x0204);
constexpr HRESULT SS_E_WRONG_TYPE = SessionStoreError(0x0205);
constexpr HRESULT SS_E_CANNOT_OPEN = SessionStoreError(0x0206);
constexpr HRESULT SS_E_BAD_FILE = SessionStoreError(0x0207);
constexpr HRESULT SS_E_NOT_OPEN_FILE = SessionStoreError(0x0208);
constexpr HRESULT SS_E_CANNOT_WRITE = SessionStoreError(0x0209);
constexpr HRESULT SS_E_FILE_CHANGED = SessionStoreError(0x020A);

// Where the server reads its settings, under HKEY_CURRENT_USER.
#define SESSIONSTORE_SETTINGS_KEY L"Software\\Quillmark Ltd\\SessionStore"
// REG_DWORD: the capacity in 512-byte blocks of files that InitSessionFile creates.
#define SESSIONSTORE_CAPACITY_VALUE L"CreateCapacityBlocks"
