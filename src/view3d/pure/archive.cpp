/*
 * Finds named entries in an archive held in memory and returns their bytes, expanding them first
 * when the archive is byte-pair encoded. The fixed header carries a tag, a compressed flag and an
 * entry count; a directory of fixed-size entries follows it. ReadArchiveEntry scans that
 * directory, matching names without regard to ASCII case, and checks that each offset and size
 * stay inside the archive. For compressed archives, DecodeBytePairs reads blocks in turn, each a
 * pair table, a length and that many input bytes. Each table is checked for cycles before its
 * block expands, and the output is capped.
 */
#include "view3d/pure/archive.h"

#include <algorithm>
#include <array>

#include "files/paths.h"

namespace velmora::view3d {
namespace {

constexpr std::size_t kHeaderSize = 256;
// Each directory entry holds the data offset at +0, the stored size at +4, the original size at +8
// and the name from +12 to +268.
constexpr std::size_t kEntrySize = 268;
constexpr std::size_t kNameSize = 256;

// Whatever the directory promises, no entry expands past this.
constexpr std::size_t kMaxEntryOutput = 64u << 20;

const char* const kNotArchive = "Zorvane Archiveの扱えるデータではありません";

// Little-endian; callers must ensure at + 4 is within bytes, because nothing is checked here.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Lower-cases ASCII letters only, stepping over the second byte of a
// Shift-JIS character (which may fall in the letter range).
std::string LowerSjis(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A lead byte also skips its trail byte, so a trail byte of 0x41 after a lead stays
        // unchanged; a lead byte in the last position just ends the loop.
        if ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string NotFound(std::string_view id) {
    return "アーカイブ内には指定されたID '" + std::string(id) + "' を持つデータが見つかりません";
}

class Input {
  public:
    explicit Input(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::uint8_t Byte() {
        if (AtEnd()) throw EZVAError("圧縮データが途中で終わっています");
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint32_t U32() {
        // pos_ never passes the size, because Byte stops there, so this subtraction cannot wrap.
        if (bytes_.size() - pos_ < 4) throw EZVAError("圧縮データが途中で終わっています");
        const std::uint32_t v = ReadU32(bytes_, pos_);
        pos_ += 4;
        return v;
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct PairTable {
    std::array<std::uint8_t, 256> left{};
    std::array<std::uint8_t, 256> right{};
};

// Codes start as literals (left equals the code), and right stays 0 for them. A count byte k above
// 127 skips k - 127 codes, which remain literal, and then reads one entry. Otherwise it reads k +
// 1 entries. For example, k = 130 at c = 0 jumps to code 3 and reads only its entry. Each entry is
// a left byte, plus a right byte only when left differs from the code.
PairTable ReadPairTable(Input& in) {
    PairTable t;
    for (int c = 0; c < 256; ++c)
        t.left[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    int c = 0;
    int k = in.Byte();
    for (;;) {
        if (k > 127) {
            c += k - 127;
            k = 0;
        }
        if (c >= 256) break;
        for (int i = 0; i <= k && c < 256; ++i, ++c) {
            const auto idx = static_cast<std::size_t>(c);
            t.left[idx] = in.Byte();
            if (t.left[idx] != c) t.right[idx] = in.Byte();
        }
        if (c >= 256) break;
        k = in.Byte();
    }
    return t;
}

// True when code c expands, through its pairs, into itself: such a table
// would expand one byte for ever.
bool ExpandsIntoItself(const PairTable& t, std::size_t c, std::array<std::uint8_t, 256>& state) {
    // This is a depth-first search with marks 0, 1 and 2; meeting a code still marked 1 means a
    // cycle. Literals end the search, and the recursion is at most 256 deep.
    if (t.left[c] == c || state[c] == 2) return false;
    if (state[c] == 1) return true;
    state[c] = 1;
    if (ExpandsIntoItself(t, t.left[c], state) || ExpandsIntoItself(t, t.right[c], state)) {
        return true;
    }
    state[c] = 2;
    return false;
}

void RefuseSelfExpandingTable(const PairTable& t) {
    std::array<std::uint8_t, 256> state{};  // 0 unseen, 1 being expanded, 2 finite
    for (std::size_t c = 0; c < 256; ++c) {
        if (ExpandsIntoItself(t, c, state)) throw EZVAError("圧縮データの対応表が壊れています");
    }
}

// A hostile table could blow a few bytes up into gigabytes: the output stops
// at the size the directory promised.
void ExpandBlock(Input& in, const PairTable& t, std::uint32_t length,
                 std::vector<std::uint8_t>& out, std::size_t maxOutput) {
    std::vector<std::uint8_t> stack;
    for (;;) {
        std::uint8_t b;
        // Pending codes come off the stack before any new input byte, so each pair is fully
        // expanded in order.
        if (!stack.empty()) {
            b = stack.back();
            stack.pop_back();
        } else if (length > 0) {
            b = in.Byte();
            --length;
        } else {
            break;
        }
        if (t.left[b] == b) {
            // out is shared by every block, so maxOutput limits the total for the whole input, not
            // each block.
            if (out.size() >= maxOutput) throw EZVAError("展開後のデータが大きすぎます");
            out.push_back(b);
        } else {
            // A pair that expands into itself would never end.
            if (stack.size() > 65536) throw EZVAError("圧縮データの対応表が壊れています");
            // The right code is pushed first so the left code is popped first, which keeps the
            // output order.
            stack.push_back(t.right[b]);
            stack.push_back(t.left[b]);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> DecodeBytePairs(std::string_view input, std::size_t maxOutput) {
    std::vector<std::uint8_t> out;
    Input in(input);
    // Blocks follow one another until the input ends; empty input gives an empty result.
    while (!in.AtEnd()) {
        const PairTable table = ReadPairTable(in);
        RefuseSelfExpandingTable(table);
        const std::uint32_t length = in.U32();
        ExpandBlock(in, table, length, out, maxOutput);
    }
    return out;
}

std::vector<std::uint8_t> ReadArchiveEntry(std::string_view archive, std::string_view id) {
    if (archive.size() < kHeaderSize || archive.substr(4, 4) != "ZVA0")
        throw EZVAError(kNotArchive);
    // Only a first byte of exactly 1 marks the archive as compressed.
    const bool compressed = archive[0] == 1;
    // The count is read as signed; a negative count scans nothing and ends in the not-found error.
    const std::int64_t count = static_cast<std::int32_t>(ReadU32(archive, 8));
    const std::string wanted = LowerSjis(id);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderSize + static_cast<std::size_t>(i) * kEntrySize;
        // A directory shorter than the count says ends the scan with the not-found error, not a
        // bounds error.
        if (at + kEntrySize > archive.size()) break;  // a short directory ends the search
        std::string_view name = archive.substr(at + 12, kNameSize);
        // A name with no NUL keeps all 256 bytes, because find returns npos.
        name = name.substr(0, name.find('\0'));
        // The first matching entry wins; later duplicates are never reached.
        if (LowerSjis(name) != wanted) continue;
        const std::uint32_t offset = ReadU32(archive, at);
        // Offset 0 marks "not found": real entries lie after the directory.
        if (offset == 0) break;
        const std::uint32_t size = compressed ? ReadU32(archive, at + 4) : ReadU32(archive, at + 8);
        // The offset is tested first so that archive.size() - offset cannot wrap.
        if (offset > archive.size() || size > archive.size() - offset) {
            throw EZVAError("アーカイブ内のID '" + std::string(id) +
                            "' のデータがファイルの外を指しています");
        }
        const std::string_view data = archive.substr(offset, size);
        if (compressed) {
            // The original size at +8 is capped at 64 MiB. An entry promising 100 bytes that
            // expands to 101 throws.
            const std::size_t promised = ReadU32(archive, at + 8);
            return DecodeBytePairs(data, std::min(promised, kMaxEntryOutput));
        }
        return {data.begin(), data.end()};
    }
    throw EZVAError(NotFound(id));
}

std::vector<std::uint8_t> ReadArchiveEntry(const std::filesystem::path& archive,
                                           std::string_view id) {
    // Opened like every scenario file: regular files only, never blocking,
    // within the archive size limit.
    FileProblem problem;
    const std::optional<std::string> bytes = ReadLimitedFile(archive, FileKind::kArchive, &problem);
    if (!bytes) throw EZVAError(archive.string() + ": " + problem.reason);
    return ReadArchiveEntry(std::string_view(*bytes), id);
}

}  // namespace velmora::view3d
