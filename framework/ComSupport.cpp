/*
 * Carries COM failures as C++ exceptions and converts text between BSTR and the ANSI code page.
 * _com_issue_errorex collects the error object and hands its reference to a _com_error, whose
 * copies each hold their own reference until destroyed.
 */
#include "framework/ComSupport.h"

_com_error::_com_error(const _com_error& other) : m_hr(other.m_hr), m_pErrorInfo(other.m_pErrorInfo) {
    if (m_pErrorInfo)
        m_pErrorInfo->AddRef();
}

_com_error& _com_error::operator=(const _com_error& other) {
    if (this != &other) {
        // Adding the new reference before dropping the old keeps the object alive when both errors
        // share it.
        if (other.m_pErrorInfo)
            other.m_pErrorInfo->AddRef();
        if (m_pErrorInfo)
            m_pErrorInfo->Release();
        m_hr = other.m_hr;
        m_pErrorInfo = other.m_pErrorInfo;
    }
    return *this;
}

_com_error::~_com_error() {
    if (m_pErrorInfo)
        m_pErrorInfo->Release();
}

std::string _com_error::Description() const {
    BSTR bstr = nullptr;
    if (!m_pErrorInfo || FAILED(m_pErrorInfo->GetDescription(&bstr)))
        return std::string();
    return TakeBStr(bstr);
}

void _com_issue_errorex(HRESULT hr, IUnknown* pUnknown, REFIID riid) {
    IErrorInfo* pErrorInfo = nullptr;
    ISupportErrorInfo* pSupport = nullptr;
    if (pUnknown && SUCCEEDED(pUnknown->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&pSupport)))) {
        // GetErrorInfo takes the thread's error object and clears it, so it is asked only when the
        // interface vouches for it. The reference passes to the exception below.
        if (pSupport->InterfaceSupportsErrorInfo(riid) == S_OK && ::GetErrorInfo(0, &pErrorInfo) != S_OK)
            pErrorInfo = nullptr;
        pSupport->Release();
    }
    throw _com_error(hr, pErrorInfo);
}

CBStr::CBStr(const char* psz) {
    // With -1 the count includes the terminator: "ab" gives 3, so 2 characters are allocated, and
    // SysAllocStringLen adds room for the third.
    int n = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    m_bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(n > 0 ? n - 1 : 0));
    if (m_bstr && n > 1)
        ::MultiByteToWideChar(CP_ACP, 0, psz, -1, m_bstr, n);
}

std::string TakeBStr(BSTR bstr) {
    if (!bstr)
        return std::string();
    int nChars = static_cast<int>(::SysStringLen(bstr));
    // The explicit length keeps embedded nulls and adds no terminator to the count.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, bstr, nChars, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(nBytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, bstr, nChars, text.data(), nBytes, nullptr, nullptr);
    ::SysFreeString(bstr);
    return text;
}
