// libFuzzer harness of the session file parser: any bytes either open or are refused
// with an Error; an opened file answers every lookup within its records.
#include "sessionstore/msf/MemoryBlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = std::make_unique<msf::MemoryBlockFile>(std::vector<unsigned char>(data, data + size));
    try {
        msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
        for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
            const msf::Session& s = sf.session(i);
            for (const msf::Property& p : s.properties) {
                if (s.Find(p.id, p.index) != &p)
                    __builtin_trap();
            }
        }
    } catch (const msf::Error&) {
    }
    return 0;
}
