// libFuzzer harness of reading a damaged file: any bytes are recovered or refused with an
// Error; every session kept lies in order within the file and reads whole, and none of
// the damage a file opened from its newest header would show goes unnamed.
#include "sessionstore/msf/MemoryBlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> damage;
    try {
        msf::SessionFile sf = msf::SessionFile::Recover(
            std::make_unique<msf::MemoryBlockFile>(std::vector<unsigned char>(data, data + size)), damage);
        std::uint32_t end = msf::kFirstSessionBlock;
        unsigned char block[msf::kBlockSize];
        for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
            const msf::Session& s = sf.session(i);
            if (s.startBlock < end || s.endBlock < s.startBlock + s.recordBlocks ||
                std::uint64_t{s.endBlock} * msf::kBlockSize > size || sf.DataDamage(i))
                __builtin_trap();
            sf.ReadSessionBytes(i, 0, block, sizeof block);
            end = s.endBlock;
        }
        // The sessions of the file as it opens are all kept, unless damage is named.
        const msf::SessionFile opened = msf::SessionFile::Open(
            std::make_unique<msf::MemoryBlockFile>(std::vector<unsigned char>(data, data + size)), msf::Rollback::Refused);
        if (damage.empty() && opened.SessionCount() != sf.SessionCount())
            __builtin_trap();
    } catch (const msf::Error&) {
    }
    return 0;
}
