/*
 * Checks that WriteUstar and ReadUstar round-trip a set of members, that the system tar extracts
 * what WriteUstar writes, and that ReadUstar gives no value for damaged archives. The members are
 * a text ending in a newline, an empty member, one of exactly one 512-byte block, and one of 1300
 * bytes, which takes three blocks with 276 bytes in the last.
 */
#include "files/ustar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::vector<ArchiveMember> kMembers{
    {"report.txt", Bytes("scenario strait.snr\n")},
    {"empty.txt", {}},
    {"block.dat", std::vector<std::uint8_t>(512, 7)},
    {"state.dat", std::vector<std::uint8_t>(1300, 1)},
};

TEST(Ustar, ReadsBackWhatItWrote) {
    const auto archive = WriteUstar(kMembers, 1700000000);
    // A tar archive is made of whole 512-byte blocks.
    EXPECT_EQ(archive.size() % 512, 0u);
    EXPECT_EQ(ReadUstar(archive), kMembers);
}

// The archive is a real tar file: the system's tar lists and extracts it.
TEST(Ustar, TarReadsIt) {
    // std::system returns nonzero when the shell cannot run tar, and the test is skipped rather
    // than failed.
    if (std::system("tar --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tar";
    const auto dir = std::filesystem::temp_directory_path() / "velmora-ustar-test";
    std::filesystem::create_directories(dir);
    const auto archive = WriteUstar(kMembers, 1700000000);
    std::ofstream(dir / "a.tar", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    // The folder is quoted so that a temporary path with spaces still works in the shell command.
    const std::string command = "cd '" + dir.string() + "' && tar xf a.tar";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "state.dat"), 1300u);
    std::ifstream in(dir / "report.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "scenario strait.snr");
    std::filesystem::remove_all(dir);
}

TEST(Ustar, DamagedArchivesAreRefused) {
    const auto good = WriteUstar(kMembers, 0);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto bad_checksum = good;
    // Byte 3 lies inside the 100-byte name field, which the header checksum covers.
    bad_checksum[3] ^= 1;
    cases.push_back({"a name byte changed under its checksum", bad_checksum});
    auto cut = good;
    // 1024 bytes keep the first header and its one data block, so the archive ends without its end
    // blocks.
    cut.resize(1024);
    cases.push_back({"cut inside a member, no end blocks", cut});
    cases.push_back({"not a whole number of blocks", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"empty", {}});
    auto huge = WriteUstar({{"a", Bytes("x")}}, 0);
    // The size field says far more than the archive holds.
    const char size[] = "77777777777";
    // The size field starts at offset 124 and holds 11 octal digits; all sevens means 8^11 − 1
    // bytes, against a one-byte member.
    std::copy(size, size + 11, huge.begin() + 124);
    unsigned sum = 0;
    // The checksum counts its own eight bytes, 148 to 155, as spaces, so the altered header still
    // passes the checksum and only the size is wrong.
    for (std::size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : huge[i];
    char field[8];
    std::snprintf(field, sizeof field, "%06o", sum);
    // Six octal digits and the terminating NUL fill seven of the eight checksum bytes.
    std::copy(field, field + 7, huge.begin() + 148);
    cases.push_back({"a member larger than the archive", huge});
    for (const Case& c : cases) EXPECT_FALSE(ReadUstar(c.bytes).has_value()) << c.what;
}

}  // namespace
}  // namespace velmora
