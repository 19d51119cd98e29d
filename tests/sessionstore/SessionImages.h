// Session files held in memory that the session file tests start from.
#pragma once

#include "MemoryBlockFile.h"
#include "SessionFile.h"

#include <memory>
#include <string>
#include <vector>

inline constexpr std::uint32_t kCapacity = 4000;
inline constexpr double kCreatedDate = 46000.0;

// Session n: one block of values of every type.
inline msf::NewSession MakeSession(int n) {
    using msf::Property;
    msf::NewSession s;
    s.properties = {Property::Int(msf::PROP_DEVICE_TYPE, 0, 7),
                    Property::Text(msf::PROP_DEVICE_SERIAL, 0, "OX-" + std::to_string(n)),
                    Property::Date(msf::PROP_START_DATE, 0, 39178.5 + n),
                    Property::Real(msf::PROP_DURATION, 0, 10.0f * static_cast<float>(n)),
                    Property::Int(4131, 0, 3),
                    Property::Real(4135, 2, 1.25f),
                    Property::Text(4154, 0, "Pelvic floor \xC3\xA9")};
    return s;
}

inline std::vector<unsigned char> EmptyImage() {
    msf::MemoryBlockFile file;
    msf::SessionFile::Create(file, kCapacity, kCreatedDate);
    return file.bytes;
}

// A file of two sessions.
inline std::vector<unsigned char> TwoSessionImage() {
    auto file = std::make_unique<msf::MemoryBlockFile>(EmptyImage());
    msf::MemoryBlockFile* raw = file.get();
    msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
    sf.Append(MakeSession(1));
    sf.Append(MakeSession(2));
    return raw->bytes;
}

inline msf::SessionFile OpenImage(const std::vector<unsigned char>& bytes) {
    return msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(std::vector<unsigned char>(bytes)));
}
