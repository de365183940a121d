/*
 * Writes and reads a plain ustar archive. Each member is a 512-byte header followed by its bytes
 * padded to a whole block, and the archive ends with two zero blocks. WriteUstar gives every
 * member the same mode, owner and mtime, so its output depends only on the members and that time.
 * ReadUstar accepts only block-aligned input within kMaxArchiveBytes and checks each header's
 * checksum and octal size. It keeps only regular-file members, up to kMaxArchiveMembers, and stops
 * at the first all-zero block.
 */
#include "files/ustar.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmora {
namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameField = 100;

using Header = std::array<std::uint8_t, kBlock>;

// Fields at their offsets in the header block.
constexpr std::size_t kModeAt = 100, kUidAt = 108, kGidAt = 116, kSizeAt = 124, kMtimeAt = 136,
                      kChecksumAt = 148, kTypeAt = 156, kMagicAt = 257, kVersionAt = 263;

// Digits are filled right to left with leading zeros: width 8 and 0644 give "0000644" followed by
// a NUL.
void PutOctal(Header& h, std::size_t at, std::size_t width, std::uint64_t value) {
    // width - 1 digits and a NUL.
    for (std::size_t i = width - 1; i-- > 0;) {
        h[at + i] = static_cast<std::uint8_t>('0' + (value & 7));
        value >>= 3;
    }
    h[at + width - 1] = 0;
}

std::optional<std::uint64_t> GetOctal(const Header& h, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    std::size_t i = at;
    while (i < at + width && h[i] == ' ') ++i;
    bool any = false;
    for (; i < at + width && h[i] >= '0' && h[i] <= '7'; ++i) {
        // Stops before value * 8 could pass 64 bits.
        if (value >> 60) return std::nullopt;
        value = value * 8 + (h[i] - '0');
        any = true;
    }
    if (!any) return std::nullopt;
    for (; i < at + width; ++i) {
        if (h[i] != 0 && h[i] != ' ') return std::nullopt;
    }
    return value;
}

// The checksum field counts as eight spaces, so the same sum serves both when writing the field
// and when checking it.
std::uint64_t Checksum(const Header& h) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < kBlock; ++i)
        sum += (i >= kChecksumAt && i < kChecksumAt + 8) ? ' ' : h[i];
    return sum;
}

Header MakeHeader(const ArchiveMember& m, std::int64_t mtime) {
    Header h{};
    // Names longer than 99 bytes are cut, which always leaves a NUL in the field.
    std::memcpy(h.data(), m.Name.data(), std::min(m.Name.size(), kNameField - 1));
    PutOctal(h, kModeAt, 8, 0644);
    PutOctal(h, kUidAt, 8, 0);
    PutOctal(h, kGidAt, 8, 0);
    PutOctal(h, kSizeAt, 12, m.Bytes.size());
    PutOctal(h, kMtimeAt, 12, static_cast<std::uint64_t>(std::max<std::int64_t>(mtime, 0)));
    h[kTypeAt] = '0';
    std::memcpy(h.data() + kMagicAt, "ustar", 6);
    h[kVersionAt] = '0';
    h[kVersionAt + 1] = '0';
    // Written as six digits and a NUL, with a space after them.
    PutOctal(h, kChecksumAt, 7, Checksum(h));
    h[kChecksumAt + 7] = ' ';
    return h;
}

// Example: 700 bytes take 1024; 0 bytes take 0.
std::size_t Padded(std::size_t size) { return (size + kBlock - 1) / kBlock * kBlock; }

}  // namespace

std::vector<std::uint8_t> WriteUstar(const std::vector<ArchiveMember>& members, std::int64_t mtime) {
    std::vector<std::uint8_t> out;
    for (const ArchiveMember& m : members) {
        const Header h = MakeHeader(m, mtime);
        out.insert(out.end(), h.begin(), h.end());
        out.insert(out.end(), m.Bytes.begin(), m.Bytes.end());
        out.resize(out.size() + Padded(m.Bytes.size()) - m.Bytes.size(), 0);
    }
    out.resize(out.size() + 2 * kBlock, 0);  // the end: two empty blocks
    return out;
}

std::optional<std::vector<ArchiveMember>> ReadUstar(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > kMaxArchiveBytes || bytes.size() % kBlock != 0) return std::nullopt;
    std::vector<ArchiveMember> members;
    std::size_t at = 0;
    while (true) {
        // The input is block-aligned, so this means the data ran out before an all-zero block.
        if (bytes.size() - at < kBlock) return std::nullopt;  // no end blocks
        Header h;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kBlock, h.begin());
        at += kBlock;
        if (std::all_of(h.begin(), h.end(), [](std::uint8_t b) { return b == 0; })) break;
        const auto sum = GetOctal(h, kChecksumAt, 8);
        const auto size = GetOctal(h, kSizeAt, 12);
        if (!sum || *sum != Checksum(h) || !size) return std::nullopt;
        if (*size > bytes.size() - at) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(*size);
        // Types '0' and NUL are regular files. Other entries are skipped, but their data is still
        // stepped over below.
        if (h[kTypeAt] == '0' || h[kTypeAt] == 0) {
            if (members.size() == kMaxArchiveMembers) return std::nullopt;
            const auto* name = reinterpret_cast<const char*>(h.data());
            // strnlen because a full 100-byte name has no NUL; the ustar prefix field is not used.
            members.push_back({std::string(name, strnlen(name, kNameField)),
                               {bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + length)}});
        }
        if (Padded(length) > bytes.size() - at) return std::nullopt;
        at += Padded(length);
    }
    return members;
}

}  // namespace velmora
