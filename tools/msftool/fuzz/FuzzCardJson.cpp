// libFuzzer harness of msftool's JSON and card readers: any bytes are a card, a session or
// a refusal with a json::Error whose message stays short, whatever the input holds.
#include "tools/msftool/Card.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Position, reason and an excerpt of at most json::kExcerptCharacters characters, each
// shown in at most four bytes, and room for the words around them.
constexpr std::size_t kLongestMessage = 300;

template <class Read>
void ReadOrRefuse(Read read) {
    try {
        read();
    } catch (const json::Error& e) {
        if (std::strlen(e.what()) > kLongestMessage)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadOrRefuse([&] { card::ReadCard(text); });
    ReadOrRefuse([&] { card::ReadSession(text); });
    return 0;
}
