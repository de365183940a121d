// A plain ustar archive (POSIX tar) of a few whole files in memory: what a
// bug report bundle is. Names up to 99 bytes, regular files only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct ArchiveMember {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
    friend bool operator==(const ArchiveMember&, const ArchiveMember&) = default;
};

// Far more than a bundle holds; larger archives and members are refused.
inline constexpr std::size_t kMaxArchiveBytes = 256u << 20;
inline constexpr std::size_t kMaxArchiveMembers = 64;

// The archive's bytes; `mtime` is stored in every header (seconds since 1970).
std::vector<std::uint8_t> WriteUstar(const std::vector<ArchiveMember>& members,
                                     std::int64_t mtime);

// The regular files of an archive; nothing when it is not a whole ustar
// archive (bad checksum, a member running past the end, too large).
std::optional<std::vector<ArchiveMember>> ReadUstar(const std::vector<std::uint8_t>& bytes);

}  // namespace velmora
