// The DLL's entry points for COM: its class factory and whether it may unload.
#include "sessionstore/com/Module.h"

#include "sessionstore/com/SessionMgr.h"

#include <objbase.h>

#include <new>

namespace sessionstore {
namespace {

// Null until DllMain stores the handle on process attach.
HMODULE g_module = nullptr;

// The one factory of the DLL; its references count as the module's.
class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The factory is a static object that is never deleted, so 2 and 1 are only nominal counts;
    // the real count is the module's.
    ULONG STDMETHODCALLTYPE AddRef() override {
        AddModuleReference();
        return 2;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ReleaseModuleReference();
        return 1;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        // Aggregation is refused: SessionMgr has no outer object to pass its IUnknown calls to.
        if (pOuter)
            return CLASS_E_NOAGGREGATION;
        SessionMgr* p = new (std::nothrow) SessionMgr;
        if (!p)
            return E_OUTOFMEMORY;
        const HRESULT hr = p->QueryInterface(riid, ppv);
        // Drops the creator's own reference. After a successful query the caller's reference keeps
        // the object; after a refused one the object is destroyed here.
        p->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override {
        if (fLock)
            AddModuleReference();
        else
            ReleaseModuleReference();
        return S_OK;
    }
};

ClassFactory g_factory;

}  // namespace

HMODULE ModuleHandle() { return g_module; }

}  // namespace sessionstore

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    // Only process attach matters, so the thread notifications are switched off.
    if (dwReason == DLL_PROCESS_ATTACH) {
        sessionstore::g_module = hInstance;
        ::DisableThreadLibraryCalls(hInstance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, CLSID_SessionMgr))
        return CLASS_E_CLASSNOTAVAILABLE;
    // A successful query adds a module reference, which keeps the DLL loaded until the caller
    // releases the factory.
    return sessionstore::g_factory.QueryInterface(riid, ppv);
}

// S_FALSE keeps the DLL loaded while an object, a factory reference or a server lock remains.
STDAPI DllCanUnloadNow() { return sessionstore::ModuleInUse() ? S_FALSE : S_OK; }
