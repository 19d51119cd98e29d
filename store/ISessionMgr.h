// The session store's programming interface: the COM class and its dual interface,
// slot for slot, and the two records it reports; the property ids are in SessionProperties.h.
//
// The raw_ members are the vtable; the plain members are wrappers that raise a
// _com_error for a failed call, with the store's error information when it gives some.
#pragma once

#include "framework/ComSupport.h"
#include "store/SessionProperties.h"

#include <cstddef>
#include <oaidl.h>
#include <string>

// InitSessionFile modes.
enum : long { SMF_EMPTY_OPEN_FILE = 0, SMF_CREATE_FILE = 1 };

#pragma pack(push, 4)
struct FileInfoRecord {
    DATE CreatedDate;         // when the file was created (OLE automation date, local time)
    ULONG SessionCount;
    ULONG EndBlock;           // first free block
    ULONG FirstSessionBlock;  // first block of the session area
    ULONG BlockSize;          // bytes per block
    BYTE Reserved[160];
    ULONG CapacityBlocks;     // size of the session file in 512-byte blocks
    BYTE Reserved2[4];
};

struct SessionInfoRecord {
    LONG Index;            // the selected session, -1 when none is
    ULONG StartBlock;      // first block of its property record
    ULONG RecordBlocks;    // blocks of its property record
    ULONG PropertyCount;
    BYTE Reserved[8];
    ULONG EndBlock;        // first block after the session's data, counted from the file's start
    BYTE Reserved2[12];
};
#pragma pack(pop)

static_assert(sizeof(FileInfoRecord) == 192 && offsetof(FileInfoRecord, CapacityBlocks) == 184);
static_assert(sizeof(SessionInfoRecord) == 40 && offsetof(SessionInfoRecord, EndBlock) == 24);

extern "C" const CLSID CLSID_SessionMgr;
extern "C" const IID IID_ISessionMgr;

// Slots 0 to 6 are IUnknown and IDispatch. Reserved slots keep every operation at its
// slot number; a server answers them with E_NOTIMPL.
struct ISessionMgr : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_SelectSession(long nIndex) = 0;                     // 9
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved11() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_InitSessionFile(BSTR bstrPath, long nMode) = 0;     // 12
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved13() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_OpenSessionFile(BSTR bstrPath) = 0;                 // 14
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved15() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetSessionCount(long* pnCount) = 0;                 // 16
    virtual HRESULT STDMETHODCALLTYPE raw_GetApiVersion(long* pnVersion) = 0;                 // 17
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved18() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved19() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved21() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved22() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved23() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved24() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved25() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetDeviceType(long* pnType) = 0;                    // 26
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved27() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved28() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetSessionDate(DATE* pDate) = 0;                    // 29
    virtual HRESULT STDMETHODCALLTYPE raw_GetSessionDuration(float* pfSeconds) = 0;           // 30
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved31() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved32() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved33() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved34() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetChannelMask(long* pnMask) = 0;                   // 35
    virtual HRESULT STDMETHODCALLTYPE raw_GetDeviceSerial(BSTR* pbstrSerial) = 0;             // 36
    virtual HRESULT STDMETHODCALLTYPE raw_GetIntValue(long nProperty, long nIndex, long* pnValue) = 0;     // 37
    virtual HRESULT STDMETHODCALLTYPE raw_GetRealValue(long nProperty, long nIndex, float* pfValue) = 0;   // 38
    virtual HRESULT STDMETHODCALLTYPE raw_GetTextValue(long nProperty, long nIndex, BSTR* pbstrValue) = 0; // 39
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved40() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved41() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved42() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved43() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved44() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved45() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved46() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_Reserved47() = 0;
    virtual HRESULT STDMETHODCALLTYPE raw_GetFileInfo(FileInfoRecord* pInfo) = 0;             // 48
    virtual HRESULT STDMETHODCALLTYPE raw_GetSessionInfo(SessionInfoRecord* pInfo) = 0;       // 49

    void SelectSession(long nIndex) { Check(raw_SelectSession(nIndex)); }
    void InitSessionFile(const char* pszPath, long nMode) { Check(raw_InitSessionFile(CBStr(pszPath), nMode)); }
    void OpenSessionFile(const char* pszPath) { Check(raw_OpenSessionFile(CBStr(pszPath))); }
    long GetSessionCount() { long n = 0; Check(raw_GetSessionCount(&n)); return n; }
    long GetApiVersion() { long n = 0; Check(raw_GetApiVersion(&n)); return n; }
    long GetDeviceType() { long n = 0; Check(raw_GetDeviceType(&n)); return n; }
    DATE GetSessionDate() { DATE d = 0; Check(raw_GetSessionDate(&d)); return d; }
    float GetSessionDuration() { float f = 0; Check(raw_GetSessionDuration(&f)); return f; }
    long GetChannelMask() { long n = 0; Check(raw_GetChannelMask(&n)); return n; }
    std::string GetDeviceSerial() { BSTR b = nullptr; Check(raw_GetDeviceSerial(&b)); return TakeBStr(b); }
    long GetIntValue(long nProperty, long nIndex) { long n = 0; Check(raw_GetIntValue(nProperty, nIndex, &n)); return n; }
    float GetRealValue(long nProperty, long nIndex) { float f = 0; Check(raw_GetRealValue(nProperty, nIndex, &f)); return f; }
    std::string GetTextValue(long nProperty, long nIndex) { BSTR b = nullptr; Check(raw_GetTextValue(nProperty, nIndex, &b)); return TakeBStr(b); }
    FileInfoRecord GetFileInfo() { FileInfoRecord r{}; Check(raw_GetFileInfo(&r)); return r; }
    SessionInfoRecord GetSessionInfo() { SessionInfoRecord r{}; Check(raw_GetSessionInfo(&r)); return r; }

private:
    void Check(HRESULT hr) {
        if (FAILED(hr))
            _com_issue_errorex(hr, this, IID_ISessionMgr);
    }
};

__CRT_UUID_DECL(ISessionMgr, 0x2D923FBC, 0xF18A, 0x4AC4, 0xB3, 0x43, 0x6A, 0x78, 0xF8, 0x60, 0xFD, 0x4C)

using ISessionMgrPtr = ComPtr<ISessionMgr>;
