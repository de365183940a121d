// Model texture pictures: BMP, JPEG and PNG, recognised by extension and
// signature. BMP goes through the scenario pictures' reader (src/files), so
// the program has one BMP reader; stb_image decodes PNG (with its alpha)
// and JPEG, the formats modellers save textures in.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <algorithm>
#include <memory>

#include "files/picture.h"
#include "view3d/pure/mqo.h"

namespace velmora::view3d {
namespace {

// Larger pictures are refused before decoding: a few bytes of header could
// otherwise ask for gigabytes.
constexpr int kMaxSide = 8192;

// A deleter for the unique_ptr, so the stb buffer is released on every return path.
struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// Everything from the last dot on, ASCII lower-cased, so "Wood.PNG" gives ".png". A name without a
// dot gives an empty string, which DecodeTexture refuses.
std::string Extension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot);
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

// From the start-of-image marker to just after the next end-of-image marker.
std::optional<std::string_view> JpegStream(std::string_view bytes) {
    // Drops any bytes before the first start marker and after the first end marker that follows
    // it. If either marker is missing, the result is none.
    const auto start = bytes.find("\xFF\xD8\xFF");
    if (start == std::string_view::npos) return std::nullopt;
    const auto end = bytes.find("\xFF\xD9", start + 3);
    if (end == std::string_view::npos) return std::nullopt;
    // The + 2 keeps the end marker itself.
    return bytes.substr(start, end + 2 - start);
}

bool PowerOfTwoSide(int n) {
    // Powers of two from 2 to 65536; 1 is not accepted.
    return n >= 2 && n <= 65536 && (n & (n - 1)) == 0;
}

// Nearest-neighbour sampling: the source column is x * in.width / width, so stretching 100 columns
// to 256 makes x 255 read column 99. The name is copied but the id is not.
Picture Stretch(const Picture& in, int width, int height) {
    Picture out;
    out.width = width;
    out.height = height;
    out.name = in.name;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * in.height / height);
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * in.width / width);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] =
                in.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(in.width) +
                          static_cast<std::size_t>(sx)];
        }
    }
    return out;
}

std::optional<Picture> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// Bitmaps are opaque whatever a fourth byte says.
std::optional<Picture> DecodeBmpTexture(std::string_view bytes, std::string* why) {
    // The same side limit is passed on, so bitmaps face the same size cap as PNG and JPEG.
    std::optional<velmora::Picture> bmp = DecodePicture(bytes, {kMaxSide, kMaxSide}, why);
    if (!bmp) return std::nullopt;
    Picture picture;
    picture.width = bmp->width;
    picture.height = bmp->height;
    picture.pixels.resize(bmp->rgb.size() / 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint8_t* p = bmp->rgb.data() + i * 3;
        // The first byte of each triple goes to bits 16-23, and alpha is always 0xFF.
        picture.pixels[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return picture;
}

std::optional<Picture> DecodeStbTexture(std::string_view bytes, bool keepAlpha, const char* kind,
                                        std::string* why) {
    // stb takes sizes as int, so larger inputs are refused first.
    if (bytes.size() > 0x7FFFFFFF) return Refuse(why, std::string(kind) + " が大きすぎます");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header-only query lets oversized dimensions be refused before any pixel memory is
    // allocated.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        return Refuse(why, std::string(kind) + " として読めません: " + stbi_failure_reason());
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        return Refuse(why, "画像の大きさ " + std::to_string(w) + " × " + std::to_string(h) +
                               " は読めません (最大 " + std::to_string(kMaxSide) + " × " +
                               std::to_string(kMaxSide) + ")");
    }
    // Four channels are requested whatever the file holds, so the loop below always steps 4 bytes.
    std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_memory(data, size, &w, &h, &channels, 4));
    if (!rgba) {
        return Refuse(why, std::string(kind) + " として読めません: " + stbi_failure_reason());
    }
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const stbi_uc* p = rgba.get() + i * 4;
        // JPEG decoding passes false, so its pixels are always opaque.
        const std::uint32_t alpha = keepAlpha ? p[3] : 255u;
        picture.pixels[i] =
            alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    return picture;
}

}  // namespace

std::optional<Picture> DecodeTexture(const std::string& name, std::string_view bytes,
                                     std::string* why) {
    const std::string ext = Extension(name);
    std::optional<Picture> picture;
    // The extension picks the decoder and the signature must agree with it. ".jpeg" is not
    // accepted.
    if (ext == ".bmp") {
        if (bytes.substr(0, 2) != "BM") return Refuse(why, "BMP の画像ではありません");
        picture = DecodeBmpTexture(bytes, why);
    } else if (ext == ".png") {
        if (bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n") return Refuse(why, "PNG の画像ではありません");
        if (!velmora::PngChunksFit(bytes, why)) return std::nullopt;
        picture = DecodeStbTexture(bytes, true, "PNG", why);
    } else if (ext == ".jpg") {
        auto stream = JpegStream(bytes);
        if (!stream) return Refuse(why, "JPEG の画像 (開始と終了の印) が見つかりません");
        picture = DecodeStbTexture(*stream, false, "JPEG", why);
    } else {
        return Refuse(why, "テクスチャは bmp・jpg・png のどれかにしてください");
    }
    if (!picture) return std::nullopt;
    picture->name = name;
    picture->id = NextResourceKey();
    // Each side that is not a power of two becomes 256 on its own, so 300 × 128 becomes 256 × 128.
    const int width = PowerOfTwoSide(picture->width) ? picture->width : 256;
    const int height = PowerOfTwoSide(picture->height) ? picture->height : 256;
    if (width != picture->width || height != picture->height) {
        // Stretch returns a picture with a default id, so the key from NextResourceKey is saved
        // and restored.
        const std::uint64_t id = picture->id;
        *picture = Stretch(*picture, width, height);
        picture->id = id;
    }
    return picture;
}

}  // namespace velmora::view3d
