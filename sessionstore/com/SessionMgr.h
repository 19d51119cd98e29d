// The session manager: the COM object behind CLSID_SessionMgr. It holds at most one
// session file, parsed once when it is opened (read-only) or emptied (on the handle it
// was emptied with), and a current session within it; every read answers from that
// parsed copy.
#pragma once

#include "sessionstore/msf/SessionFile.h"
#include "store/ISessionMgr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sessionstore {

// How the manager opens the files it reads and empties: msf::OpenBlockFile, or in tests
// files whose failures and changes the test decides.
using FileOpener = msf::FileOpener;

class SessionMgr final : public ISessionMgr, public ISupportErrorInfo {
public:
    explicit SessionMgr(FileOpener openFile = msf::OpenBlockFile);
    ~SessionMgr();
    SessionMgr(const SessionMgr&) = delete;
    SessionMgr& operator=(const SessionMgr&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type information and no late binding.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // ISupportErrorInfo
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

    // ISessionMgr
    HRESULT STDMETHODCALLTYPE raw_SelectSession(long nIndex) override;
    HRESULT STDMETHODCALLTYPE raw_InitSessionFile(BSTR bstrPath, long nMode) override;
    HRESULT STDMETHODCALLTYPE raw_OpenSessionFile(BSTR bstrPath) override;
    HRESULT STDMETHODCALLTYPE raw_GetSessionCount(long* pnCount) override;
    HRESULT STDMETHODCALLTYPE raw_GetApiVersion(long* pnVersion) override;
    HRESULT STDMETHODCALLTYPE raw_GetDeviceType(long* pnType) override;
    HRESULT STDMETHODCALLTYPE raw_GetSessionDate(DATE* pDate) override;
    HRESULT STDMETHODCALLTYPE raw_GetSessionDuration(float* pfSeconds) override;
    HRESULT STDMETHODCALLTYPE raw_GetChannelMask(long* pnMask) override;
    HRESULT STDMETHODCALLTYPE raw_GetDeviceSerial(BSTR* pbstrSerial) override;
    HRESULT STDMETHODCALLTYPE raw_GetIntValue(long nProperty, long nIndex, long* pnValue) override;
    HRESULT STDMETHODCALLTYPE raw_GetRealValue(long nProperty, long nIndex, float* pfValue) override;
    HRESULT STDMETHODCALLTYPE raw_GetTextValue(long nProperty, long nIndex, BSTR* pbstrValue) override;
    HRESULT STDMETHODCALLTYPE raw_GetFileInfo(FileInfoRecord* pInfo) override;
    HRESULT STDMETHODCALLTYPE raw_GetSessionInfo(SessionInfoRecord* pInfo) override;

#define SESSIONSTORE_RESERVED(n) \
    HRESULT STDMETHODCALLTYPE raw_Reserved##n() override { return NotImplemented(); }
    SESSIONSTORE_RESERVED(7) SESSIONSTORE_RESERVED(8) SESSIONSTORE_RESERVED(10) SESSIONSTORE_RESERVED(11)
    SESSIONSTORE_RESERVED(13) SESSIONSTORE_RESERVED(15) SESSIONSTORE_RESERVED(18) SESSIONSTORE_RESERVED(19)
    SESSIONSTORE_RESERVED(20) SESSIONSTORE_RESERVED(21) SESSIONSTORE_RESERVED(22) SESSIONSTORE_RESERVED(23)
    SESSIONSTORE_RESERVED(24) SESSIONSTORE_RESERVED(25) SESSIONSTORE_RESERVED(27) SESSIONSTORE_RESERVED(28)
    SESSIONSTORE_RESERVED(31) SESSIONSTORE_RESERVED(32) SESSIONSTORE_RESERVED(33) SESSIONSTORE_RESERVED(34)
    SESSIONSTORE_RESERVED(40) SESSIONSTORE_RESERVED(41) SESSIONSTORE_RESERVED(42) SESSIONSTORE_RESERVED(43)
    SESSIONSTORE_RESERVED(44) SESSIONSTORE_RESERVED(45) SESSIONSTORE_RESERVED(46) SESSIONSTORE_RESERVED(47)
#undef SESSIONSTORE_RESERVED

private:
    // Runs the body of an ISessionMgr call: S_OK, or the failure it raised with its
    // error object set. Nothing thrown leaves it.
    template <class Body>
    HRESULT Guard(Body&& body) noexcept;
    HRESULT NotImplemented() noexcept;

    const msf::SessionFile& File() const;
    const msf::Session& Current() const;
    const msf::Property& Value(long nProperty, long nIndex, msf::ValueType type) const;
    const msf::Property& Builtin(msf::BuiltinProperty id, msf::ValueType type, const wchar_t* pszName) const;

    // What is known of the open file to tell later whether a file is still that one.
    struct FileMark {
        std::optional<msf::FileIdentity> identity;
        msf::FileHeader header;
    };
    static bool IsMarkedFile(msf::SessionFile& file, const FileMark& mark);

    void Close();
    void OpenReadOnly(const std::wstring& shownPath, const std::wstring& fullPath);
    void ReopenIfUnchanged(const std::wstring& shownPath, const std::wstring& fullPath, const FileMark& mark) noexcept;
    void CreateSessionFileAt(const std::wstring& path);
    void EmptyOpenFile(const std::wstring& path);

    FileOpener m_openFile;
    LONG m_refs = 1;
    std::optional<msf::SessionFile> m_file;
    std::wstring m_shownPath;  // the open file's path as the caller gave it, for messages
    std::wstring m_fullPath;   // and its absolute form, which it is opened by
    long m_selected = -1;      // current session, -1 for none
};

}  // namespace sessionstore
