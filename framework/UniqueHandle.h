// Owners of system handles that close them when they go: one type per kind of handle,
// each naming its empty value and its close call.
#pragma once

#include <windows.h>

template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : m_h(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_h; }
    explicit operator bool() const { return m_h != Traits::Empty(); }
    // For the call that opens: the old handle is closed first.
    Handle* Put() {
        Reset();
        return &m_h;
    }
    Handle Release() {
        Handle h = m_h;
        m_h = Traits::Empty();
        return h;
    }
    void Reset(Handle h = Traits::Empty()) {
        if (m_h != Traits::Empty())
            Traits::Close(m_h);
        m_h = h;
    }

private:
    Handle m_h = Traits::Empty();
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
using UniqueRegKey = UniqueHandle<RegistryKeyTraits>;
