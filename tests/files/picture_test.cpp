// Scenario pictures are decoded whole or refused with the reason.
#include "files/picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Writes the low `bytes` bytes of v, least significant first; Le(0x1234, 2) gives "\x34\x12".
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A BMP with a 40-byte header; palette entries are 0xRRGGBB.
std::string Bmp(int width, int height, int bits, const std::string& pixels,
                const std::vector<std::uint32_t>& palette = {}, std::uint32_t colours_used = 0) {
    std::string pal;
    // Each 0xRRGGBB entry becomes blue, green, red and a zero byte, four bytes per colour.
    for (std::uint32_t c : palette) pal += Le(c, 3) + '\0';
    // 54 is the 14-byte file header plus the 40-byte info header; with two palette entries the
    // pixels start at 62.
    std::uint32_t offset = 54 + static_cast<std::uint32_t>(pal.size());
    // The compression field sits at bytes 30 to 33 and is left 0. A negative height is stored as
    // its two's complement.
    return "BM" + Le(offset + static_cast<std::uint32_t>(pixels.size()), 4) + Le(0, 4) +
           Le(offset, 4) + Le(40, 4) + Le(static_cast<std::uint32_t>(width), 4) +
           Le(static_cast<std::uint32_t>(height), 4) + Le(1, 2) +
           Le(static_cast<std::uint32_t>(bits), 2) + Le(0, 4) +
           Le(static_cast<std::uint32_t>(pixels.size()), 4) + Le(2835, 4) + Le(2835, 4) +
           Le(colours_used, 4) + Le(0, 4) + pal + pixels;
}

// PNG stores lengths and checksums most significant byte first.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    // The CRC covers the chunk type and data but not the length.
    auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    return Be32(static_cast<std::uint32_t>(data.size())) + body + Be32(crc);
}

// A 2 x 1 RGB PNG: red, then blue.
std::string Png() {
    // One scanline: filter byte 0, then red as FF 00 00 and blue as 00 00 FF. The length is given
    // because the literal holds NULs.
    std::string raw("\0\xFF\0\0\0\0\xFF", 7);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf size = static_cast<uLongf>(packed.size());
    // compress shrinks size from the bound to the packed length, so the IDAT chunk carries only
    // the packed bytes.
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    // IHDR gives width 2, height 1, bit depth 8 and colour type 2 (RGB). Its depth byte falls at
    // offset 24, and IDAT begins at offset 33.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR", Be32(2) + Be32(1) + std::string("\x08\x02\0\0\0", 5)) +
           Chunk("IDAT", std::string(reinterpret_cast<char*>(packed.data()), size)) +
           Chunk("IEND", "");
}

struct Decoded {
    const char* name;
    std::string bytes;
    std::uint32_t first;   // 0xRRGGBB of the top-left pixel
    std::uint32_t second;  // and of the one right of it
};

void PrintTo(const Decoded& c, std::ostream* os) {
    *os << c.name;
}

class PictureDecodeTest : public ::testing::TestWithParam<Decoded> {};

TEST_P(PictureDecodeTest, GivesTheColoursTopRowFirst) {
    std::string why;
    auto picture = DecodePicture(GetParam().bytes, kScenarioPictureLimits, &why);
    // Stops the test before a missing picture is dereferenced and prints the decoder's reason.
    ASSERT_TRUE(picture) << why;
    ASSERT_EQ(picture->width, 2);
    auto colour = [&](int x) {
        const std::uint8_t* p = picture->Pixel(x, 0);
        // Packs the pixel's three bytes as red, green, blue into 0xRRGGBB to compare with the
        // expected values.
        return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    EXPECT_EQ(colour(0), GetParam().first);
    EXPECT_EQ(colour(1), GetParam().second);
}

// Two rows of two 8-bit indices, each padded to four bytes: the first stored row is 0, 0 and the
// second is 1, 0.
const std::string kTwoRows8 = std::string("\0\0\0\0\x01\0\0\0", 8);  // bottom row first

// Traced expectations: OneBit 0x40 is bits 0 then 1, so white then black; FourBit 0x21 takes the
// high nibble first, index 2 then 1; bottom-up kTwoRows8 with a white-black palette puts the
// stored row 1, 0 on top, black then white, while top-down shows 0, 0, white twice; 24 and 32 bits
// store blue, green, red; 16 bits reads 0x7C00 and 0x001F as 5-5-5 full red and full blue.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureDecodeTest,
    ::testing::Values(
        Decoded{"OneBit", Bmp(2, 1, 1, std::string("\x40\0\0\0", 4), {0xFFFFFF, 0}, 2), 0xFFFFFF,
                0},
        Decoded{"FourBit", Bmp(2, 1, 4, std::string("\x21\0\0\0", 4), {0, 0x111111, 0x222222}, 3),
                0x222222, 0x111111},
        Decoded{"EightBitBottomUp", Bmp(2, 2, 8, kTwoRows8, {0xFFFFFF, 0}, 2), 0, 0xFFFFFF},
        Decoded{"EightBitTopDown", Bmp(2, -2, 8, kTwoRows8, {0xFFFFFF, 0}, 2), 0xFFFFFF, 0xFFFFFF},
        Decoded{"TwentyFourBit", Bmp(2, 1, 24, std::string("\x03\x02\x01\x06\x05\x04\0\0", 8)),
                0x010203, 0x040506},
        Decoded{"SixteenBit", Bmp(2, 1, 16, std::string("\x00\x7C\x1F\x00", 4)), 0xFF0000,
                0x0000FF},
        Decoded{"ThirtyTwoBit", Bmp(2, 1, 32, std::string("\x03\x02\x01\0\x06\x05\x04\0", 8)),
                0x010203, 0x040506},
        Decoded{"Png", Png(), 0xFF0000, 0x0000FF}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string bytes;
    std::string reason;  // the start of it
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class PictureRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(PictureRefusalTest, SaysWhy) {
    std::string why;
    // Limits of 100 × 100 make the 101-pixel-wide case too large.
    EXPECT_FALSE(DecodePicture(GetParam().bytes, {100, 100}, &why));
    // rfind at position 0 only matches when why begins with the expected reason.
    EXPECT_EQ(why.rfind(GetParam().reason, 0), 0u) << why;
}

// The complete RowsCut BMP is 70 bytes, so cutting at 66 loses part of the last row. PaletteCut
// declares 0 colours at 8 bits but holds only two palette entries.
INSTANTIATE_TEST_SUITE_P(
    Damaged, PictureRefusalTest,
    ::testing::Values(
        Refused{"Pgm", "P5\n2 2\n65535\n" + std::string(8, '\x7F'), "BMP か PNG の画像ではありません"},
        Refused{"Empty", "", "BMP か PNG の画像ではありません"},
        Refused{"HeaderCut", Bmp(2, 2, 8, kTwoRows8, {0, 0}, 2).substr(0, 30),
                "BMP のヘッダが途中で切れています"},
        Refused{"RowsCut", Bmp(2, 2, 8, kTwoRows8, {0, 0}, 2).substr(0, 66),
                "BMP の画素データが途中で切れています"},
        Refused{"IndexPastPalette", Bmp(2, 1, 8, std::string("\0\x05\0\0", 4), {0, 0}, 2),
                "BMP の色番号 5 がパレット (2 色) の外です"},
        Refused{"PaletteLargerThanDepth", Bmp(2, 1, 1, std::string(4, '\0'), {0, 0, 0}, 3),
                "BMP のパレットの色数 3 が"},
        Refused{"PaletteCut", Bmp(2, 1, 8, std::string(4, '\0'), {0, 0}, 0),
                "BMP のパレットが途中で切れています"},
        Refused{"TooWide", Bmp(101, 1, 24, std::string(304, '\0')), "画像が大きすぎます"},
        Refused{"NegativeWidth", Bmp(-2, 1, 24, std::string(8, '\0')), "画像の大きさ -2 × 1"},
        Refused{"ZeroHeight", Bmp(2, 0, 24, ""), "画像の大きさ 2 × 0"},
        Refused{"RunLength", [] {
                    std::string b = Bmp(2, 1, 8, std::string(4, '\0'), {0, 0}, 2);
                    // Byte 30 is the BMP compression field; 1 is 8-bit run-length encoding.
                    b[30] = 1;
                    return b;
                }(),
                "圧縮された BMP は読めません"},
        Refused{"PngCut", Png().substr(0, 40), "PNG が途中で切れています"},
        // An image-data chunk claiming 2 GiB in a file of 70 bytes: stb
        // reserved the 2 GiB before finding the data missing.
        Refused{"PngChunkPastTheEnd", [] {
                    std::string p = Png();
                    // Offset 33 is the IDAT length; 0x7FFFFFFF claims far more than the file
                    // holds.
                    p.replace(33, 4, std::string("\x7F\xFF\xFF\xFF", 4));
                    return p;
                }(),
                "PNG のチャンクがファイルの終わりを越えています"},
        Refused{"PngEmptyFirstData", [] {
                    std::string p = Png();
                    // An empty IDAT goes before the real one, so the first image-data chunk is
                    // empty.
                    return p.substr(0, 33) + Chunk("IDAT", "") + p.substr(33);
                }(),
                "PNG の最初の画像データのチャンクが空です"},
        Refused{"PngBadDepth", [] {
                    std::string p = Png();
                    // Bit depth 3 is not a depth PNG allows for RGB.
                    p[24] = 3;
                    return p;
                }(),
                "PNG として読めません"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
