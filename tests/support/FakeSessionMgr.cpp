/*
 * Answers the store's COM calls from tables a test fills, and logs them for the test to read
 * afterwards. A method looks up its answer by slot, or by property and index, fills the out
 * parameter and passes both call and answer to Record, whose result it returns. Install puts the
 * object behind the global g_pSessionMgr, where the program picks it up, and the destructor takes
 * it out again.
 */
#include "tests/support/FakeSessionMgr.h"

#include "shell/CFUtilityApp.h"

#include <oleauto.h>

namespace {
// An incoming BSTR stays the caller's under COM rules, so a copy goes to TakeBStr.
std::string Narrow(BSTR bstr) { return TakeBStr(::SysAllocString(bstr)); }
}  // namespace

FakeSessionMgr::~FakeSessionMgr() {
    // The global is cleared only while it still points here; a store put there since is left
    // alone.
    if (g_pSessionMgr.GetInterfacePtr() == static_cast<ISessionMgr*>(this))
        g_pSessionMgr.Release();
}

void FakeSessionMgr::Install() {
    // Attach takes over a reference without adding one, so the global's is counted by hand first.
    // The Release in the destructor gives it back.
    AddRef();
    g_pSessionMgr.Attach(this);
}

STDMETHODIMP FakeSessionMgr::QueryInterface(REFIID riid, void** ppv) {
    // Both bases derive from IUnknown, so a direct cast to it would be ambiguous. Going through
    // ISessionMgr also gives one identity pointer for the object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_ISessionMgr))
        *ppv = static_cast<ISessionMgr*>(this);
    else if (IsEqualIID(riid, IID_ISupportErrorInfo))
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else
        return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT FakeSessionMgr::Record(FakeCall call, const FakeAnswer& answer) {
    // Logged before the result is looked at, so failed calls appear in the list too.
    calls.push_back(std::move(call));
    if (FAILED(answer.hr)) {
        ICreateErrorInfo* pCreate = nullptr;
        if (SUCCEEDED(::CreateErrorInfo(&pCreate))) {
            pCreate->SetDescription(const_cast<LPOLESTR>(answer.description.c_str()));
            IErrorInfo* pInfo = nullptr;
            if (SUCCEEDED(pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pInfo)))) {
                ::SetErrorInfo(0, pInfo);
                // SetErrorInfo holds its own reference, so both local ones are dropped.
                pInfo->Release();
            }
            pCreate->Release();
        }
    }
    return answer.hr;
}

const FakeAnswer& FakeSessionMgr::PropertyAnswer(long nProperty, long nIndex) {
    // Looked up with find, so a miss adds no entry and fails with E_INVALIDARG. SlotAnswer
    // differs: an unscripted slot gets a default entry, S_OK with value 0.
    auto it = properties.find({nProperty, nIndex});
    if (it != properties.end())
        return it->second;
    // Static, because the caller receives a reference.
    static const FakeAnswer missing{E_INVALIDARG, 0, {}, L"property not recorded"};
    return missing;
}

STDMETHODIMP FakeSessionMgr::raw_SelectSession(long nIndex) {
    return Record({SLOT_SELECT_SESSION, nIndex}, SlotAnswer(SLOT_SELECT_SESSION));
}

STDMETHODIMP FakeSessionMgr::raw_InitSessionFile(BSTR bstrPath, long nMode) {
    // The mode lands in the record's first integer, the second stays 0, and the path is the text.
    return Record({SLOT_INIT_SESSION_FILE, nMode, 0, Narrow(bstrPath)}, SlotAnswer(SLOT_INIT_SESSION_FILE));
}

STDMETHODIMP FakeSessionMgr::raw_OpenSessionFile(BSTR bstrPath) {
    return Record({SLOT_OPEN_SESSION_FILE, 0, 0, Narrow(bstrPath)}, SlotAnswer(SLOT_OPEN_SESSION_FILE));
}

// The table holds a double, converted to the result type: 12.7 reads as 12 through a long getter.
// The value is written even when the answer is a failure.
#define FAKE_VALUE_GETTER(method, slot, type)                          \
    STDMETHODIMP FakeSessionMgr::method(type* pValue) {                \
        const FakeAnswer& answer = SlotAnswer(slot);                   \
        *pValue = static_cast<type>(answer.value);                     \
        return Record({slot}, answer);                                 \
    }
FAKE_VALUE_GETTER(raw_GetSessionCount, SLOT_GET_SESSION_COUNT, long)
FAKE_VALUE_GETTER(raw_GetApiVersion, SLOT_GET_API_VERSION, long)
FAKE_VALUE_GETTER(raw_GetDeviceType, SLOT_GET_DEVICE_TYPE, long)
FAKE_VALUE_GETTER(raw_GetSessionDate, SLOT_GET_SESSION_DATE, DATE)
FAKE_VALUE_GETTER(raw_GetSessionDuration, SLOT_GET_SESSION_DURATION, float)
FAKE_VALUE_GETTER(raw_GetChannelMask, SLOT_GET_CHANNEL_MASK, long)
#undef FAKE_VALUE_GETTER

STDMETHODIMP FakeSessionMgr::raw_GetDeviceSerial(BSTR* pbstrSerial) {
    // On success the caller owns a new BSTR; on failure it gets null.
    const FakeAnswer& answer = SlotAnswer(SLOT_GET_DEVICE_SERIAL);
    *pbstrSerial = SUCCEEDED(answer.hr) ? ::SysAllocString(answer.text.c_str()) : nullptr;
    return Record({SLOT_GET_DEVICE_SERIAL}, answer);
}

STDMETHODIMP FakeSessionMgr::raw_GetIntValue(long nProperty, long nIndex, long* pnValue) {
    // The three property getters share one table, so an entry with value 2.5 reads as 2 here and
    // as 2.5 through raw_GetRealValue.
    const FakeAnswer& answer = PropertyAnswer(nProperty, nIndex);
    *pnValue = static_cast<long>(answer.value);
    return Record({SLOT_GET_INT_VALUE, nProperty, nIndex}, answer);
}

STDMETHODIMP FakeSessionMgr::raw_GetRealValue(long nProperty, long nIndex, float* pfValue) {
    const FakeAnswer& answer = PropertyAnswer(nProperty, nIndex);
    *pfValue = static_cast<float>(answer.value);
    return Record({SLOT_GET_REAL_VALUE, nProperty, nIndex}, answer);
}

STDMETHODIMP FakeSessionMgr::raw_GetTextValue(long nProperty, long nIndex, BSTR* pbstrValue) {
    const FakeAnswer& answer = PropertyAnswer(nProperty, nIndex);
    *pbstrValue = SUCCEEDED(answer.hr) ? ::SysAllocString(answer.text.c_str()) : nullptr;
    return Record({SLOT_GET_TEXT_VALUE, nProperty, nIndex}, answer);
}

STDMETHODIMP FakeSessionMgr::raw_GetFileInfo(FileInfoRecord* pInfo) {
    *pInfo = fileInfo;
    return Record({SLOT_GET_FILE_INFO}, SlotAnswer(SLOT_GET_FILE_INFO));
}

STDMETHODIMP FakeSessionMgr::raw_GetSessionInfo(SessionInfoRecord* pInfo) {
    *pInfo = sessionInfo;
    return Record({SLOT_GET_SESSION_INFO}, SlotAnswer(SLOT_GET_SESSION_INFO));
}
