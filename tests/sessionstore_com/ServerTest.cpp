// The COM server around the session manager: its registration, its class factory and
// the module's unload count, the object's interfaces and its reserved slots.
#include "tests/support/StoreFixture.h"

#include <objbase.h>

namespace {

std::wstring ClsidKey() {
    // A GUID's text in braces takes 38 characters and the terminator one more, so 40 are enough.
    wchar_t clsid[40] = {};
    ::StringFromGUID2(CLSID_SessionMgr, clsid, 40);
    return std::wstring(L"CLSID\\") + clsid;
}

// A null name reads the key's default value. Any failure, a missing key or a value of another type
// included, gives "(none)", which then shows up in the failed comparison.
std::wstring RegistryText(const std::wstring& key, const wchar_t* name) {
    wchar_t text[MAX_PATH * 4] = {};
    // RegGetValueW counts in bytes, not characters: 1040 characters are 2080 bytes here. It also
    // ends the text with a null, whatever the stored value has.
    DWORD bytes = sizeof text;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS)
        return L"(none)";
    return text;
}

// The built DLL loaded by this test, with its exports.
class BuiltServer {
public:
    BuiltServer() : m_module(::LoadLibraryW(BuiltServerPath().c_str())) {}
    // Gives back the one load made by the constructor. Objects and factories from the DLL must be
    // released before this runs, so tests declare their pointers after the server.
    ~BuiltServer() {
        if (m_module)
            ::FreeLibrary(m_module);
    }
    // A copy would free the same load a second time.
    BuiltServer(const BuiltServer&) = delete;
    BuiltServer& operator=(const BuiltServer&) = delete;

    // To be asserted before an export is called: the methods below use m_module without checking
    // it.
    explicit operator bool() const { return m_module != nullptr; }
    HRESULT RegisterServer() const { return Export<HRESULT(STDAPICALLTYPE*)()>("DllRegisterServer")(); }
    HRESULT CanUnloadNow() const { return Export<HRESULT(STDAPICALLTYPE*)()>("DllCanUnloadNow")(); }
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** ppv) const {
        return Export<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject")(clsid, iid, ppv);
    }

private:
    template <class Fn>
    Fn Export(const char* name) const {
        // The step through void* allows the cast from FARPROC to any signature without a warning
        // about incompatible function types. Fn must carry the export's calling convention, hence
        // STDAPICALLTYPE in the callers.
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m_module, name)));
    }
    HMODULE m_module;
};

class ComServer : public ComTest {};

TEST_F(ComServer, RegistersTheDllItselfAsAnApartmentServerOfTheClass) {
    BuiltServer server;
    ASSERT_TRUE(server);
    ASSERT_EQ(server.RegisterServer(), S_OK);
    const std::wstring registered = RegistryText(ClsidKey() + L"\\InprocServer32", nullptr);
    // Compared without regard to case, as Windows paths may differ in case and still name the same
    // file.
    EXPECT_EQ(::CompareStringOrdinal(registered.c_str(), -1, BuiltServerPath().c_str(), -1, TRUE), CSTR_EQUAL)
        << Ansi(registered);
    EXPECT_EQ(RegistryText(ClsidKey() + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    CLSID fromProgId{};
    ASSERT_EQ(::CLSIDFromProgID(L"Quillmark.SessionMgr.1", &fromProgId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(fromProgId, CLSID_SessionMgr));

    ISessionMgrPtr store;
    ISessionMgr* p = nullptr;
    // Creates the object through COM, which finds the DLL by the registration just written and not
    // through the server variable.
    ASSERT_EQ(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ISessionMgr,
                                 reinterpret_cast<void**>(&p)),
              S_OK);
    store.Attach(p);
    EXPECT_EQ(store->GetApiVersion(), static_cast<long>(msf::kApiVersion));
}

// The module may go when no factory, object or lock is left. The test holds them one at a time, so
// that each S_FALSE has a single cause.
TEST_F(ComServer, TheModuleStaysWhileAnObjectFactoryOrLockLives) {
    BuiltServer server;
    ASSERT_TRUE(server);
    // The starting point for the answers below: something still alive in the module here would
    // blur them.
    ASSERT_EQ(server.CanUnloadNow(), S_OK);

    void* pv = nullptr;
    // An interface id stands in as a class id the server does not have.
    EXPECT_EQ(server.GetClassObject(IID_ISessionMgr, IID_IClassFactory, &pv), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(pv, nullptr);
    ASSERT_EQ(server.GetClassObject(CLSID_SessionMgr, IID_IClassFactory, &pv), S_OK);
    ComPtr<IClassFactory> factory;
    factory.Attach(static_cast<IClassFactory*>(pv));
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE);

    // Any non-null outer object asks for aggregation, so the factory itself will do.
    IUnknown* outer = factory.GetInterfacePtr();
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &pv), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &pv), E_NOINTERFACE);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISessionMgr, &pv), S_OK);
    ISessionMgrPtr store;
    store.Attach(static_cast<ISessionMgr*>(pv));
    // Leaves the session object as the one thing that keeps the module loaded.
    factory.Release();
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "an object lives";
    store.Release();
    EXPECT_EQ(server.CanUnloadNow(), S_OK);

    ASSERT_EQ(server.GetClassObject(CLSID_SessionMgr, IID_IClassFactory, &pv), S_OK);
    factory.Attach(static_cast<IClassFactory*>(pv));
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    // The lock outlives the factory it was set through, so S_FALSE below comes from the lock
    // alone.
    factory.Release();
    EXPECT_EQ(server.CanUnloadNow(), S_FALSE) << "the server is locked";
    // A second factory takes the lock off again: the lock belongs to the module, not to the
    // factory that set it.
    ASSERT_EQ(server.GetClassObject(CLSID_SessionMgr, IID_IClassFactory, &pv), S_OK);
    factory.Attach(static_cast<IClassFactory*>(pv));
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory.Release();
    EXPECT_EQ(server.CanUnloadNow(), S_OK);
}

class ComObject : public StoreTest {};

// COM identity: asking any interface of an object for IUnknown must give the same pointer, which
// is how callers tell whether two pointers are one object.
TEST_F(ComObject, AnswersForItsInterfacesWithOneIdentity) {
    ISessionMgr* p = &store();
    IUnknown* identity = nullptr;
    ASSERT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);

    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(support.QueryFrom(p), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISessionMgr), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    IUnknown* identityFromSupport = nullptr;
    ASSERT_EQ(support->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityFromSupport)), S_OK);
    EXPECT_EQ(identityFromSupport, identity);
    ComPtr<ISessionMgr> back;
    ASSERT_EQ(back.QueryFrom(support.GetInterfacePtr()), S_OK);
    EXPECT_EQ(back.GetInterfacePtr(), p);

    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(dispatch.QueryFrom(p), S_OK);
    // Starts at 1 so that the zero checked below must have been written by the call.
    UINT count = 1;
    EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);

    // Starts as a non-null pointer, so the check shows that a refused query clears it.
    void* pv = &count;
    EXPECT_EQ(p->QueryInterface(IID_IClassFactory, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    // These two are raw pointers and are released by hand; the ComPtr ones release themselves.
    identityFromSupport->Release();
    identity->Release();
}

TEST_F(ComObject, ReservedSlotsAnswerNotImplemented) {
    // Slots are called by their position in the interface's function table, so a method inserted
    // in the middle would shift the numbers after it. A slot that gains a real method has to leave
    // this list.
    for (int slot : {7, 8, 10, 11, 13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 31, 32, 33, 34, 40, 41, 42, 43, 44, 45,
                     46, 47})
        EXPECT_EQ(CallSlot(&store(), slot), E_NOTIMPL) << "slot " << slot;
}

TEST_F(ComObject, RefusesNullResultPointers) {
    ISessionMgr* p = &store();
    // The generated wrappers pass the address of a result of their own, so a null can be passed
    // only by calling the slot itself. The casts give each null the pointer type that the method
    // declares.
    EXPECT_EQ(CallSlot(p, 16, static_cast<long*>(nullptr)), E_POINTER);
    EXPECT_EQ(CallSlot(p, 17, static_cast<long*>(nullptr)), E_POINTER);
    EXPECT_EQ(CallSlot(p, 36, static_cast<BSTR*>(nullptr)), E_POINTER);
    EXPECT_EQ(CallSlot(p, 39, long{SMP_SCRIPT_NAME}, 0L, static_cast<BSTR*>(nullptr)), E_POINTER);
    EXPECT_EQ(CallSlot(p, 48, static_cast<FileInfoRecord*>(nullptr)), E_POINTER);
}

}  // namespace
