// A block file that fails the call it is told to, as a card that reports an I/O error:
// the calls through the seam are counted from 0, and the one numbered failAt fails, alone
// (once) or with every call after it (for ever). A failed write lands its first half, as
// a cut one does; a failed read leaves bytes that are no data where the data would go.
#pragma once

#include "sessionstore/msf/BlockFile.h"

#include <cstring>
#include <memory>
#include <vector>

enum class SeamCall { Read, Write, Flush, Size, Resize };

struct FaultPlan {
    long failAt = -1;  // -1: nothing fails
    bool forever = false;
    long calls = 0;                // counted so far
    std::vector<SeamCall> failed;  // the calls that failed, in order
};

// The reason a failed Size or Resize gives.
inline constexpr char kInjectedReason[] = "the device is not ready";

class FaultyBlockFile : public msf::BlockFile {
public:
    FaultyBlockFile(std::unique_ptr<msf::BlockFile> disk, FaultPlan& plan) : m_disk(std::move(disk)), m_plan(plan) {}

    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        if (!Fails(SeamCall::Read))
            return m_disk->Read(offset, data, size);
        std::memset(data, 0xA5, size);
        return false;
    }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        if (!Fails(SeamCall::Write))
            return m_disk->Write(offset, data, size);
        m_disk->Write(offset, data, size / 2);
        return false;
    }
    bool Flush() override { return !Fails(SeamCall::Flush) && m_disk->Flush(); }
    std::optional<std::uint64_t> Size(std::string* pError) override {
        if (!Fails(SeamCall::Size))
            return m_disk->Size(pError);
        if (pError)
            *pError = kInjectedReason;
        return std::nullopt;
    }
    bool Resize(std::uint64_t size, std::string* pError) override {
        if (!Fails(SeamCall::Resize))
            return m_disk->Resize(size, pError);
        if (pError)
            *pError = kInjectedReason;
        return false;
    }
    std::optional<msf::FileIdentity> Identity() override { return m_disk->Identity(); }

private:
    bool Fails(SeamCall call) {
        const long n = m_plan.calls++;
        const bool fails = m_plan.failAt >= 0 && (n == m_plan.failAt || (m_plan.forever && n > m_plan.failAt));
        if (fails)
            m_plan.failed.push_back(call);
        return fails;
    }

    std::unique_ptr<msf::BlockFile> m_disk;
    FaultPlan& m_plan;
};
