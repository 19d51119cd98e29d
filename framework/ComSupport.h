// COM helpers: the error object that failed calls raise, a reference-counting interface
// holder whose -> raises E_POINTER when it is empty, and BSTR conversions. No window code:
// the session store's interface is built on these alone.
#pragma once

#include <objbase.h>
#include <oaidl.h>

#include <string>

class _com_error {
public:
    // Takes ownership of one reference of pErrorInfo (may be null).
    explicit _com_error(HRESULT hr, IErrorInfo* pErrorInfo = nullptr) : m_hr(hr), m_pErrorInfo(pErrorInfo) {}
    _com_error(const _com_error& other);
    _com_error& operator=(const _com_error& other);
    ~_com_error();

    HRESULT Error() const { return m_hr; }
    // The server's error description, or empty when it gave none.
    std::string Description() const;

private:
    HRESULT m_hr;
    IErrorInfo* m_pErrorInfo;
};

// Raises a _com_error for hr with the error information of pUnknown's failed call on riid,
// when the object says it supports error information for that interface.
[[noreturn]] void _com_issue_errorex(HRESULT hr, IUnknown* pUnknown, REFIID riid);

template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : m_p(other.m_p) { if (m_p) m_p->AddRef(); }
    ComPtr& operator=(const ComPtr& other) { ComPtr(other).Swap(*this); return *this; }
    ~ComPtr() { Release(); }

    void Release() { if (m_p) { I* p = m_p; m_p = nullptr; p->Release(); } }
    // Adopts a reference without adding one.
    void Attach(I* p) { Release(); m_p = p; }
    void Swap(ComPtr& other) noexcept { I* p = m_p; m_p = other.m_p; other.m_p = p; }
    HRESULT QueryFrom(IUnknown* pUnknown) {
        Release();
        return pUnknown->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&m_p));
    }

    I* operator->() const {
        if (!m_p)
            throw _com_error(E_POINTER);
        return m_p;
    }
    I* GetInterfacePtr() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    I* m_p = nullptr;
};

// A BSTR from narrow text in the ANSI code page; freed with the object.
class CBStr {
public:
    explicit CBStr(const char* psz);
    ~CBStr() { ::SysFreeString(m_bstr); }
    CBStr(const CBStr&) = delete;
    CBStr& operator=(const CBStr&) = delete;
    operator BSTR() const { return m_bstr; }

private:
    BSTR m_bstr;
};

// Narrow text in the ANSI code page from a BSTR, which it then frees.
std::string TakeBStr(BSTR bstr);
