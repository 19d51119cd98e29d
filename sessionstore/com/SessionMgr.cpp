/*
 * Serves ISessionMgr over one session file at a time: a caller opens a file, selects a session and
 * then reads its values. The state is the open file, its shown and full paths and the selected
 * index, and Close resets all of it together. The ISessionMgr methods do their work inside Guard,
 * so helpers throw a Refusal and Guard turns it into an HRESULT with an error object. Emptying the
 * open file swaps its handle for a writable one after checking that it is still the same file.
 */
#include "sessionstore/com/SessionMgr.h"

#include "sessionstore/com/Module.h"
#include "sessionstore/com/Paths.h"
#include "sessionstore/com/SessionStoreErrors.h"
#include "sessionstore/com/Text.h"

#include <windows.h>
#include <oleauto.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace sessionstore {
namespace {

constexpr wchar_t kErrorSource[] = L"Quillmark.SessionMgr";

// A refused call: its result and the sentence that its error object carries.
struct Refusal {
    // Not derived from std::exception, so Guard needs its own handler for it.
    HRESULT hr;
    std::wstring text;
};

// Sets the calling thread's error object for a failed ISessionMgr call.
HRESULT Report(HRESULT hr, const wchar_t* pszText) noexcept {
    // If the error object cannot be made, only the sentence is lost; hr is returned either way.
    ICreateErrorInfo* pCreate = nullptr;
    if (SUCCEEDED(::CreateErrorInfo(&pCreate))) {
        pCreate->SetGUID(IID_ISessionMgr);
        pCreate->SetSource(const_cast<LPOLESTR>(kErrorSource));
        pCreate->SetDescription(const_cast<LPOLESTR>(pszText));
        IErrorInfo* pInfo = nullptr;
        if (SUCCEEDED(pCreate->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&pInfo)))) {
            ::SetErrorInfo(0, pInfo);
            // SetErrorInfo holds a reference of its own, so both local ones are released.
            pInfo->Release();
        }
        pCreate->Release();
    }
    return hr;
}

// Called before the file is looked at, so a null result pointer is refused with E_POINTER whatever
// the state.
template <class T>
T& Out(T* p) {
    if (!p)
        throw Refusal{E_POINTER, L"A result pointer is null."};
    return *p;
}

// A null BSTR is an empty string in COM. The length is taken from the BSTR itself, so embedded
// null characters are kept.
std::wstring FromBstr(BSTR bstr) { return bstr ? std::wstring(bstr, ::SysStringLen(bstr)) : std::wstring(); }

// The caller of the COM method becomes the owner of the string. A failed allocation is thrown, and
// Guard reports it as E_OUTOFMEMORY.
BSTR ToBstr(const std::string& utf8) {
    const std::wstring wide = WideFromUtf8(utf8);
    BSTR bstr = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!bstr)
        throw std::bad_alloc();
    return bstr;
}

std::wstring Number(long n) { return std::to_wstring(n); }

std::wstring SessionsHeld(std::size_t n) {
    if (n == 0)
        return L"no sessions";
    return std::to_wstring(n) + (n == 1 ? L" session" : L" sessions");
}

// The phrases carry their article because they are set into sentences such as "is a text, not an
// integer".
const wchar_t* TypeName(msf::ValueType type) {
    switch (type) {
    case msf::ValueType::Int: return L"an integer";
    case msf::ValueType::Real: return L"a real number";
    case msf::ValueType::Text: return L"a text";
    case msf::ValueType::Date: return L"a date";
    }
    return L"of unknown type";
}

// The reason an msf::Error gives, without the words that name the file a second time.
std::wstring Reason(const msf::Error& e, const std::string& redundantPrefix) {
    std::string reason = e.what();
    // With the prefix "cannot create X: ", the message "cannot create X: disk full" becomes "disk
    // full". A message that does not start with the prefix stays whole.
    if (reason.compare(0, redundantPrefix.size(), redundantPrefix) == 0)
        reason.erase(0, redundantPrefix.size());
    return WideFromUtf8(reason);
}

// The capacity set for new files, when the user set one.
std::optional<std::uint32_t> ConfiguredCapacity() {
    DWORD value = 0;
    DWORD size = sizeof value;
    // A value of another registry type fails here as well and counts as not set.
    if (::RegGetValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE, RRF_RT_REG_DWORD,
                       nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::uint32_t{value};
}

// Local time as an OLE automation date, the form in which the file's creation date is stored.
double Now() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    double date = 0;
    ::SystemTimeToVariantTime(&now, &date);
    return date;
}

}  // namespace

// The module reference lasts as long as the object, so the DLL cannot report itself unloadable
// while a manager lives.
SessionMgr::SessionMgr(FileOpener openFile) : m_openFile(std::move(openFile)) { AddModuleReference(); }

SessionMgr::~SessionMgr() { ReleaseModuleReference(); }

// Runs the body of an interface method and lets no exception out to the COM caller. The bad_alloc
// handler has to stand before that of std::exception, its base class, or running out of memory
// would be reported as E_FAIL.
template <class Body>
HRESULT SessionMgr::Guard(Body&& body) noexcept {
    try {
        body();
        return S_OK;
    } catch (const Refusal& refusal) {
        return Report(refusal.hr, refusal.text.c_str());
    } catch (const std::bad_alloc&) {
        return Report(E_OUTOFMEMORY, L"Out of memory.");
    } catch (const std::exception& e) {
        // Converting the message allocates and may throw in its turn. As Guard is noexcept, that
        // would end the process, so a fixed text is used instead.
        try {
            return Report(E_FAIL, WideFromUtf8(e.what()).c_str());
        } catch (...) {
            return Report(E_FAIL, L"The session store failed.");
        }
    } catch (...) {
        return Report(E_FAIL, L"The session store failed.");
    }
}

HRESULT SessionMgr::NotImplemented() noexcept {
    return Report(E_NOTIMPL, L"The session store does not implement this operation.");
}

// IUnknown

HRESULT SessionMgr::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    // IUnknown must give the same pointer on every query, since COM compares it to tell objects
    // apart; here it is always the ISessionMgr one. The casts matter because each interface has
    // its own pointer within the object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_ISessionMgr))
        *ppv = static_cast<ISessionMgr*>(this);
    else if (IsEqualIID(riid, IID_ISupportErrorInfo))
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG SessionMgr::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_refs)); }

ULONG SessionMgr::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG refs = ::InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

// IDispatch

HRESULT SessionMgr::GetTypeInfoCount(UINT* pctinfo) {
    // No type information is offered, and the name lookup and Invoke are not implemented, so
    // callers have to use the interface directly and not late binding.
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT SessionMgr::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT SessionMgr::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT SessionMgr::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

// ISupportErrorInfo

HRESULT SessionMgr::InterfaceSupportsErrorInfo(REFIID riid) {
    // Tells clients that error objects accompany the failures of ISessionMgr and of no other
    // interface.
    return IsEqualIID(riid, IID_ISessionMgr) ? S_OK : S_FALSE;
}

// State

const msf::SessionFile& SessionMgr::File() const {
    if (!m_file)
        throw Refusal{SS_E_NO_FILE, L"No session file is open."};
    return *m_file;
}

const msf::Session& SessionMgr::Current() const {
    // The file is checked first, so a caller with nothing open gets SS_E_NO_FILE rather than
    // SS_E_NO_SESSION.
    const msf::SessionFile& file = File();
    if (m_selected < 0)
        throw Refusal{SS_E_NO_SESSION, L"No session is selected."};
    return file.session(static_cast<std::size_t>(m_selected));
}

const msf::Property& SessionMgr::Value(long nProperty, long nIndex, msf::ValueType type) const {
    const msf::Session& session = Current();
    // Negative numbers count as not found. Cast to unsigned, -1 would become 4294967295 and be
    // looked up as a real id.
    const msf::Property* p = nProperty >= 0 && nIndex >= 0
                                 ? session.Find(static_cast<std::uint32_t>(nProperty), static_cast<std::uint32_t>(nIndex))
                                 : nullptr;
    if (!p)
        throw Refusal{SS_E_NO_VALUE,
                      L"The session holds no value " + Number(nProperty) + L" at index " + Number(nIndex) + L"."};
    // The type must match exactly: an integer is not converted for a caller that asks for a real
    // number.
    if (p->type != type)
        throw Refusal{SS_E_WRONG_TYPE, L"Value " + Number(nProperty) + L" at index " + Number(nIndex) +
                                           L" of the session is " + TypeName(p->type) + L", not " + TypeName(type) +
                                           L"."};
    return *p;
}

// Like Value, for the properties that have a method of their own: always at index 0, with pszName
// naming the property in the refusal.
const msf::Property& SessionMgr::Builtin(msf::BuiltinProperty id, msf::ValueType type, const wchar_t* pszName) const {
    const msf::Property* p = Current().Find(id, 0);
    if (!p)
        throw Refusal{SS_E_NO_VALUE, std::wstring(L"The session holds no ") + pszName + L"."};
    if (p->type != type)
        throw Refusal{SS_E_WRONG_TYPE, std::wstring(L"The session's ") + pszName + L" is " + TypeName(p->type) +
                                           L", not " + TypeName(type) + L"."};
    return *p;
}

void SessionMgr::Close() {
    m_file.reset();
    m_shownPath.clear();
    m_fullPath.clear();
    // The selection goes with the file, so an index never carries over to another one.
    m_selected = -1;
}

// Expects the manager to be closed, as both callers see to. The members are set only once the file
// has been opened and read, so a failure leaves it closed. shownPath is the caller's spelling, for
// messages; fullPath is the one opened.
void SessionMgr::OpenReadOnly(const std::wstring& shownPath, const std::wstring& fullPath) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = m_openFile(Utf8FromWide(fullPath), msf::Access::Read, &reason);
    if (!file)
        throw Refusal{SS_E_CANNOT_OPEN, L"Cannot open " + shownPath + L": " + WideFromUtf8(reason) + L"."};
    try {
        m_file.emplace(msf::SessionFile::Open(std::move(file)));
    } catch (const msf::Error& e) {
        throw Refusal{SS_E_BAD_FILE, L"Cannot open " + shownPath + L": " + WideFromUtf8(e.what()) + L"."};
    }
    m_shownPath = shownPath;
    m_fullPath = fullPath;
    m_selected = -1;
}

void SessionMgr::CreateSessionFileAt(const std::wstring& path) {
    if (path.empty())
        throw Refusal{E_INVALIDARG, L"No path was given for the session file to create."};
    // The new file is not opened here; an open file at another path stays open.
    const std::wstring fullPath = FullPath(path);
    // The open file's handle would keep it from being replaced.
    if (m_file && SamePath(fullPath, m_fullPath))
        Close();
    const std::string utf8 = Utf8FromWide(fullPath);
    try {
        // Without a configured capacity, 0 is passed.
        msf::CreateSessionFile(utf8, ConfiguredCapacity().value_or(0), Now());
    } catch (const msf::Error& e) {
        throw Refusal{SS_E_CANNOT_WRITE, L"Cannot create " + path + L": " + Reason(e, "cannot create " + utf8 + ": ") + L"."};
    }
}

bool SessionMgr::IsMarkedFile(msf::SessionFile& file, const FileMark& mark) {
    const std::optional<msf::FileIdentity> identity = file.file().Identity();
    // An identity missing on either side counts as no match. The identity tells whether it is the
    // same file, and the header whether its content is still at the same commit.
    return identity && mark.identity && *identity == *mark.identity && msf::SameCommit(file.header(), mark.header);
}

// After an empty that failed: the file open again as it was read, if it is still there.
void SessionMgr::ReopenIfUnchanged(const std::wstring& shownPath, const std::wstring& fullPath,
                                   const FileMark& mark) noexcept {
    // Runs while another failure is about to be reported, so its own failures are swallowed and
    // just leave the manager closed.
    try {
        OpenReadOnly(shownPath, fullPath);
        // The path may lead to another file by now, or the failed empty may have changed this one;
        // such a file is not kept open.
        if (!IsMarkedFile(*m_file, mark))
            Close();
    } catch (...) {
        Close();
    }
}

// Takes a mark of the open file, closes it, opens it again for writing and deletes the sessions
// only if the mark still fits. A failure to open, read or empty the file tries to restore the
// reading state; a file that no longer matches leaves the manager closed.
void SessionMgr::EmptyOpenFile(const std::wstring& path) {
    if (!m_file)
        throw Refusal{SS_E_NO_FILE, L"No session file is open to empty."};
    if (!SamePath(FullPath(path), m_fullPath))
        throw Refusal{SS_E_NOT_OPEN_FILE, L"Cannot empty " + path + L": it is not the open session file " + m_shownPath + L"."};
    // Copies, because Close clears the members that both later messages and the reopening need.
    const std::wstring shownPath = m_shownPath;
    const std::wstring fullPath = m_fullPath;
    const std::wstring cannotEmpty = L"Cannot empty " + shownPath + L": ";
    // Has to be taken before Close, which destroys the file it is read from.
    const FileMark mark{m_file->file().Identity(), m_file->header()};
    // The open handle goes first: after an earlier empty it is the writable one, which
    // lets no other handle write.
    Close();
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = m_openFile(Utf8FromWide(fullPath), msf::Access::ReadWrite, &reason);
    if (!file) {
        // Done before the refusal is thrown, so the caller gets the error with its sessions still
        // readable where possible, though no session is selected any more.
        ReopenIfUnchanged(shownPath, fullPath, mark);
        throw Refusal{SS_E_CANNOT_WRITE, cannotEmpty + WideFromUtf8(reason) + L"."};
    }
    std::optional<msf::SessionFile> writable;
    try {
        writable.emplace(msf::SessionFile::Open(std::move(file)));
    } catch (const msf::Error& e) {
        ReopenIfUnchanged(shownPath, fullPath, mark);
        throw Refusal{SS_E_CANNOT_WRITE, cannotEmpty + WideFromUtf8(e.what()) + L"."};
    }
    // Another card in the reader, or the file changed since it was read: the caller shows
    // sessions that are not the ones there, so none are deleted, and nothing stays open.
    if (!mark.identity || !writable->file().Identity())
        throw Refusal{SS_E_FILE_CHANGED, cannotEmpty +
                                             L"the system cannot tell whether the file there is still the session "
                                             L"file that was opened; nothing was changed."};
    // Missing identities are sorted out above, since IsMarkedFile answers false for them too and
    // the message would then claim a change nobody has seen.
    if (!IsMarkedFile(*writable, mark))
        throw Refusal{SS_E_FILE_CHANGED, cannotEmpty +
                                             L"the file there is no longer the session file that was opened; "
                                             L"nothing was changed."};
    try {
        writable->Empty();
    } catch (const msf::Error& e) {
        // The writable handle is given up before the file is opened again for reading.
        writable.reset();
        ReopenIfUnchanged(shownPath, fullPath, mark);
        throw Refusal{SS_E_CANNOT_WRITE, cannotEmpty + WideFromUtf8(e.what()) + L"."};
    }
    // The emptied file stays open on the handle it was emptied with: opened again by path,
    // it could fail, or be another file, once the sessions are gone.
    m_file = std::move(writable);
    // Close cleared the paths, so they are set again; the selection stays at -1.
    m_shownPath = shownPath;
    m_fullPath = fullPath;
}

// ISessionMgr

HRESULT SessionMgr::raw_SelectSession(long nIndex) {
    return Guard([&] {
        const msf::SessionFile& file = File();
        // Clears the selection, but still needs an open file, as File has already been called.
        if (nIndex == -1) {
            m_selected = -1;
            return;
        }
        // With 3 sessions, 0 to 2 are valid and 3 is refused. A refusal leaves the earlier
        // selection in place.
        if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= file.SessionCount())
            throw Refusal{SS_E_NO_SUCH_SESSION, L"Session " + Number(nIndex) + L" does not exist: the file holds " +
                                                    SessionsHeld(file.SessionCount()) + L"."};
        m_selected = nIndex;
    });
}

HRESULT SessionMgr::raw_InitSessionFile(BSTR bstrPath, long nMode) {
    return Guard([&] {
        const std::wstring path = FromBstr(bstrPath);
        if (nMode == SMF_CREATE_FILE)
            CreateSessionFileAt(path);
        else if (nMode == SMF_EMPTY_OPEN_FILE)
            EmptyOpenFile(path);
        else
            throw Refusal{E_INVALIDARG, L"Unknown mode " + Number(nMode) +
                                            L": mode 0 empties the open session file, mode 1 creates one."};
    });
}

HRESULT SessionMgr::raw_OpenSessionFile(BSTR bstrPath) {
    return Guard([&] {
        const std::wstring path = FromBstr(bstrPath);
        // The old file is closed first, so a failed open leaves none open. An empty path just
        // closes.
        Close();
        if (!path.empty())
            OpenReadOnly(path, FullPath(path));
    });
}

HRESULT SessionMgr::raw_GetSessionCount(long* pnCount) {
    return Guard([&] {
        long& out = Out(pnCount);
        out = static_cast<long>(File().SessionCount());
    });
}

HRESULT SessionMgr::raw_GetApiVersion(long* pnVersion) {
    return Guard([&] { Out(pnVersion) = static_cast<long>(msf::kApiVersion); });
}

HRESULT SessionMgr::raw_GetDeviceType(long* pnType) {
    return Guard([&] {
        long& out = Out(pnType);
        // Refused with a sentence naming the property if no session is selected, the value is
        // absent or it has another type; the caller's variable is then left as it was.
        out = Builtin(msf::PROP_DEVICE_TYPE, msf::ValueType::Int, L"device type").intValue;
    });
}

HRESULT SessionMgr::raw_GetSessionDate(DATE* pDate) {
    return Guard([&] {
        DATE& out = Out(pDate);
        out = Builtin(msf::PROP_START_DATE, msf::ValueType::Date, L"start date").dateValue;
    });
}

HRESULT SessionMgr::raw_GetSessionDuration(float* pfSeconds) {
    return Guard([&] {
        float& out = Out(pfSeconds);
        out = Builtin(msf::PROP_DURATION, msf::ValueType::Real, L"duration").realValue;
    });
}

HRESULT SessionMgr::raw_GetChannelMask(long* pnMask) {
    return Guard([&] {
        long& out = Out(pnMask);
        out = Builtin(msf::PROP_CHANNEL_MASK, msf::ValueType::Int, L"channel mask").intValue;
    });
}

HRESULT SessionMgr::raw_GetDeviceSerial(BSTR* pbstrSerial) {
    return Guard([&] {
        BSTR& out = Out(pbstrSerial);
        // Set to null before the lookup, so that after a refusal the caller does not hold a stray
        // pointer that it might free.
        out = nullptr;
        out = ToBstr(Builtin(msf::PROP_DEVICE_SERIAL, msf::ValueType::Text, L"device serial number").text);
    });
}

HRESULT SessionMgr::raw_GetIntValue(long nProperty, long nIndex, long* pnValue) {
    return Guard([&] {
        long& out = Out(pnValue);
        out = Value(nProperty, nIndex, msf::ValueType::Int).intValue;
    });
}

HRESULT SessionMgr::raw_GetRealValue(long nProperty, long nIndex, float* pfValue) {
    return Guard([&] {
        float& out = Out(pfValue);
        out = Value(nProperty, nIndex, msf::ValueType::Real).realValue;
    });
}

HRESULT SessionMgr::raw_GetTextValue(long nProperty, long nIndex, BSTR* pbstrValue) {
    return Guard([&] {
        BSTR& out = Out(pbstrValue);
        // Null first, for the same reason as in raw_GetDeviceSerial.
        out = nullptr;
        out = ToBstr(Value(nProperty, nIndex, msf::ValueType::Text).text);
    });
}

HRESULT SessionMgr::raw_GetFileInfo(FileInfoRecord* pInfo) {
    return Guard([&] {
        FileInfoRecord& out = Out(pInfo);
        const msf::FileHeader& header = File().header();
        // Filled in a zeroed local and copied as a whole at the end, so the reserved bytes are
        // reported as zero and a refusal leaves the caller's record untouched.
        FileInfoRecord info{};
        info.CreatedDate = header.createdDate;
        info.SessionCount = header.sessionCount;
        info.EndBlock = header.endBlock;
        info.FirstSessionBlock = msf::kFirstSessionBlock;
        info.BlockSize = msf::kBlockSize;
        info.CapacityBlocks = header.capacityBlocks;
        std::memcpy(&out, &info, sizeof out);
    });
}

HRESULT SessionMgr::raw_GetSessionInfo(SessionInfoRecord* pInfo) {
    return Guard([&] {
        SessionInfoRecord& out = Out(pInfo);
        const msf::SessionFile& file = File();
        SessionInfoRecord info{};
        // Having no selection is not an error here, unlike in the value methods: the index is
        // reported as -1.
        info.Index = m_selected;
        if (m_selected < 0) {
            // No session: an empty one where the session area begins, so that its end
            // is where the first session starts.
            info.StartBlock = msf::kFirstSessionBlock;
            // Start and end are equal, and the record blocks and property count stay 0 from the
            // initialisation.
            info.EndBlock = msf::kFirstSessionBlock;
        } else {
            // The index was checked against this file when it was selected, and closing the file
            // resets it.
            const msf::Session& session = file.session(static_cast<std::size_t>(m_selected));
            info.StartBlock = session.startBlock;
            info.RecordBlocks = session.recordBlocks;
            info.PropertyCount = static_cast<ULONG>(session.properties.size());
            info.EndBlock = session.endBlock;
        }
        std::memcpy(&out, &info, sizeof out);
    });
}

}  // namespace sessionstore
