// A scriptable session store: every operation answers from a table (a result and a
// value per slot, or per property and index) and every call is recorded.
#pragma once

#include "store/ISessionMgr.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

enum SessionMgrSlot {
    SLOT_SELECT_SESSION = 9,
    SLOT_INIT_SESSION_FILE = 12,
    SLOT_OPEN_SESSION_FILE = 14,
    SLOT_GET_SESSION_COUNT = 16,
    SLOT_GET_API_VERSION = 17,
    SLOT_GET_DEVICE_TYPE = 26,
    SLOT_GET_SESSION_DATE = 29,
    SLOT_GET_SESSION_DURATION = 30,
    SLOT_GET_CHANNEL_MASK = 35,
    SLOT_GET_DEVICE_SERIAL = 36,
    SLOT_GET_INT_VALUE = 37,
    SLOT_GET_REAL_VALUE = 38,
    SLOT_GET_TEXT_VALUE = 39,
    SLOT_GET_FILE_INFO = 48,
    SLOT_GET_SESSION_INFO = 49,
};

struct FakeAnswer {
    HRESULT hr = S_OK;
    double value = 0;          // long, float and DATE results
    std::wstring text;         // text results
    std::wstring description;  // error description given with a failure
};

struct FakeCall {
    int slot;
    long a = 0, b = 0;  // the integer arguments in order
    std::string text;   // the text argument
};

class FakeSessionMgr : public ISessionMgr, public ISupportErrorInfo {
public:
    FakeSessionMgr() = default;
    virtual ~FakeSessionMgr();

    std::map<int, FakeAnswer> answers;                             // by slot
    std::map<std::pair<long, long>, FakeAnswer> properties;        // by property id and index
    FileInfoRecord fileInfo{};
    SessionInfoRecord sessionInfo{};
    std::vector<FakeCall> calls;

    void Answer(int slot, double value) { answers[slot].value = value; }
    void Fail(int slot, HRESULT hr, const wchar_t* description = L"") { answers[slot] = {hr, 0, {}, description}; }
    // Makes this object the program's session store.
    void Install();

    // IUnknown; the object lives on the test's stack, so counting is only checked.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_nRefs; }
    // IDispatch: not used by the utility.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override {
        return IsEqualIID(riid, IID_ISessionMgr) ? S_OK : S_FALSE;
    }

#define FAKE_RESERVED(n) STDMETHODIMP raw_Reserved##n() override { return Record({n}, FakeAnswer{E_NOTIMPL}); }
    FAKE_RESERVED(7) FAKE_RESERVED(8) FAKE_RESERVED(10) FAKE_RESERVED(11) FAKE_RESERVED(13) FAKE_RESERVED(15)
    FAKE_RESERVED(18) FAKE_RESERVED(19) FAKE_RESERVED(20) FAKE_RESERVED(21) FAKE_RESERVED(22) FAKE_RESERVED(23)
    FAKE_RESERVED(24) FAKE_RESERVED(25) FAKE_RESERVED(27) FAKE_RESERVED(28) FAKE_RESERVED(31) FAKE_RESERVED(32)
    FAKE_RESERVED(33) FAKE_RESERVED(34) FAKE_RESERVED(40) FAKE_RESERVED(41) FAKE_RESERVED(42) FAKE_RESERVED(43)
    FAKE_RESERVED(44) FAKE_RESERVED(45) FAKE_RESERVED(46) FAKE_RESERVED(47)
#undef FAKE_RESERVED

    STDMETHODIMP raw_SelectSession(long nIndex) override;
    STDMETHODIMP raw_InitSessionFile(BSTR bstrPath, long nMode) override;
    STDMETHODIMP raw_OpenSessionFile(BSTR bstrPath) override;
    STDMETHODIMP raw_GetSessionCount(long* pnCount) override;
    STDMETHODIMP raw_GetApiVersion(long* pnVersion) override;
    STDMETHODIMP raw_GetDeviceType(long* pnType) override;
    STDMETHODIMP raw_GetSessionDate(DATE* pDate) override;
    STDMETHODIMP raw_GetSessionDuration(float* pfSeconds) override;
    STDMETHODIMP raw_GetChannelMask(long* pnMask) override;
    STDMETHODIMP raw_GetDeviceSerial(BSTR* pbstrSerial) override;
    STDMETHODIMP raw_GetIntValue(long nProperty, long nIndex, long* pnValue) override;
    STDMETHODIMP raw_GetRealValue(long nProperty, long nIndex, float* pfValue) override;
    STDMETHODIMP raw_GetTextValue(long nProperty, long nIndex, BSTR* pbstrValue) override;
    STDMETHODIMP raw_GetFileInfo(FileInfoRecord* pInfo) override;
    STDMETHODIMP raw_GetSessionInfo(SessionInfoRecord* pInfo) override;

private:
    // Records the call and returns the answer's result, posting its error description.
    HRESULT Record(FakeCall call, const FakeAnswer& answer);
    const FakeAnswer& SlotAnswer(int slot) { return answers[slot]; }
    const FakeAnswer& PropertyAnswer(long nProperty, long nIndex);
    ULONG m_nRefs = 0;
};
