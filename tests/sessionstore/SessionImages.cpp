#include "SessionImages.h"

#include "MemoryBlockFile.h"

using namespace msf;

NewSession MakeSession(int n) {
    NewSession s;
    s.properties = {Property::Int(PROP_DEVICE_TYPE, 0, 7),
                    Property::Text(PROP_DEVICE_SERIAL, 0, "OX-" + std::to_string(n)),
                    Property::Date(PROP_START_DATE, 0, 39178.5 + n),
                    Property::Real(PROP_DURATION, 0, 10.0f * static_cast<float>(n)),
                    Property::Int(4131, 0, 3),
                    Property::Real(4135, 2, 1.25f),
                    Property::Text(4154, 0, "Pelvic floor \xC3\xA9")};
    return s;
}

std::vector<unsigned char> EmptyImage() {
    MemoryBlockFile file;
    SessionFile::Create(file, kCapacity, 46000.0);
    return file.bytes;
}

namespace {
template <class Change>
std::vector<unsigned char> Changed(std::vector<unsigned char> bytes, Change&& change) {
    auto file = std::make_unique<MemoryBlockFile>(bytes);
    SessionFile sf = SessionFile::Open(std::move(file));
    change(sf);
    return bytes;
}
}  // namespace

std::vector<unsigned char> TwoSessionImage() {
    return Changed(EmptyImage(), [](SessionFile& sf) {
        sf.Append(MakeSession(1));
        sf.Append(MakeSession(2));
    });
}

SessionFile OpenImage(const std::vector<unsigned char>& bytes) {
    return SessionFile::Open(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(bytes)));
}
