/*
 * Checks the session store's interface from both sides. Raw calls through the vtable show which
 * slot each operation occupies, and calls through the g_pSessionMgr holder show how failures and
 * texts reach the program. A fake store records every call with its slot and arguments; Install
 * puts it behind the holder.
 */
#include "shell/CFUtilityApp.h"
#include "tests/support/FakeSessionMgr.h"

#include <gtest/gtest.h>

namespace {
// Calls the vtable entry at slot directly, as a server built on the same slots sees it.
template <class... Args>
HRESULT CallSlot(ISessionMgr* p, int slot, Args... args) {
    using Fn = HRESULT(STDMETHODCALLTYPE*)(ISessionMgr*, Args...);
    // An object with virtual functions starts with the pointer to its vtable; the object's own
    // address is then passed as the explicit first argument.
    void** vtable = *reinterpret_cast<void***>(p);
    return reinterpret_cast<Fn>(vtable[slot])(p, args...);
}
}  // namespace

TEST(SessionMgrInterface, EveryOperationSitsAtItsSlot) {
    FakeSessionMgr fake;
    ISessionMgr* p = &fake;
    long n = 0;
    float f = 0;
    DATE d = 0;
    BSTR b = nullptr;
    FileInfoRecord file{};
    SessionInfoRecord session{};
    BSTR path = ::SysAllocString(L"e:\\Flash.msf");
    CallSlot(p, 9, 4L);
    CallSlot(p, 12, path, 1L);
    CallSlot(p, 14, path);
    CallSlot(p, 16, &n);
    CallSlot(p, 17, &n);
    CallSlot(p, 26, &n);
    CallSlot(p, 29, &d);
    CallSlot(p, 30, &f);
    CallSlot(p, 35, &n);
    CallSlot(p, 36, &b);
    // The argument types make up the function type that is called, so nothing converts them: the
    // enumerators must be made long here.
    CallSlot(p, 37, long{SMP_CLIENT_ID}, 0L, &n);
    CallSlot(p, 38, long{SMP_STAT_MIN}, 2L, &f);
    CallSlot(p, 39, long{SMP_SCRIPT_NAME}, 0L, &b);
    CallSlot(p, 48, &file);
    CallSlot(p, 49, &session);
    ::SysFreeString(b);
    ::SysFreeString(path);

    const int expected[] = {9, 12, 14, 16, 17, 26, 29, 30, 35, 36, 37, 38, 39, 48, 49};
    ASSERT_EQ(fake.calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(fake.calls[i].slot, expected[i]);
    EXPECT_EQ(fake.calls[0].a, 4);
    EXPECT_EQ(fake.calls[1].text, "e:\\Flash.msf");
    EXPECT_EQ(fake.calls[1].a, 1);
    // Entry 11 is the call to slot 38, the twelfth made above.
    EXPECT_EQ(fake.calls[11].a, SMP_STAT_MIN);
    EXPECT_EQ(fake.calls[11].b, 2);
}

TEST(SessionMgrInterface, ReservedSlotsAnswerNotImplemented) {
    FakeSessionMgr fake;
    // The first and last slot of each gap between the operations tested above; 18 and 25, for
    // instance, stand for the whole run from 18 to 25.
    for (int slot : {7, 8, 10, 11, 13, 15, 18, 25, 27, 28, 31, 34, 40, 47})
        EXPECT_EQ(CallSlot(&fake, slot), E_NOTIMPL) << "slot " << slot;
}

TEST(SessionMgrInterface, AFailedCallRaisesTheResultWithTheStoresDescription) {
    FakeSessionMgr fake;
    fake.Install();
    fake.Fail(SLOT_OPEN_SESSION_FILE, E_ACCESSDENIED, L"The file is held by another program.");
    try {
        g_pSessionMgr->OpenSessionFile("e:\\Flash.msf");
        FAIL() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_ACCESSDENIED);
        EXPECT_EQ(e.Description(), "The file is held by another program.");
    }
}

TEST(SessionMgrInterface, AnEmptyHolderRaisesEPointer) {
    // Empties the holder, which an earlier test may have left filled.
    g_pSessionMgr.Release();
    try {
        g_pSessionMgr->GetSessionCount();
        FAIL() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_TRUE(e.Description().empty());
    }
}

TEST(SessionMgrInterface, TextsCrossInTheAnsiCodePage) {
    FakeSessionMgr fake;
    fake.Install();
    // U+00E9 and U+00E7 are the bytes E9 and E7 in a Western code page such as 1252, which the
    // expected texts assume.
    fake.answers[SLOT_GET_DEVICE_SERIAL].text = L"OX-\u00e9\u00e7";
    EXPECT_EQ(g_pSessionMgr->GetDeviceSerial(), "OX-\xE9\xE7");
    g_pSessionMgr->OpenSessionFile("e:\\Caf\xE9.msf");
    EXPECT_EQ(fake.calls.back().text, "e:\\Caf\xE9.msf");
}
