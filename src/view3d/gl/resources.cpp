/*
 * Holds the GL objects the renderer builds from: textures, plus vertex and index buffers. Each
 * keeps a CPU copy of its data (pixels_, bytes_, indices_) and registers Free/Create callbacks
 * with the device, so a lost context can be rebuilt from those copies. Texture loading runs
 * LoadBmp / LoadPicture → SetSize → LoadPixels, which either creates the GL texture at the new
 * size or refills the existing one through Upload. The buffers are built on construction and
 * patched in place through a Lock/Unlock pair that allows one locked range at a time and sends
 * only that range to GL on Unlock.
 */
#include "view3d/gl/resources.h"

#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cstdio>

#include "files/paths.h"
#include "files/picture.h"
#include "view3d/gl/device.h"
#include "view3d/pure/archive.h"
#include "view3d/pure/debug_log.h"

namespace velmora::view3d {
namespace {

DebugLog& Log() {
    return DebugLog::Instance();
}

// Formats into a fixed 512-byte buffer, so longer output is cut to 511 characters.
std::string Printf(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The GL internal format behind a pixel format; 0 when GL has none.
GLenum InternalFormat(PixelFormat f) {
    switch (f) {
        case PixelFormat::kR8G8B8:
        case PixelFormat::kX8R8G8B8:
            return GL_RGB8;
        case PixelFormat::kA8R8G8B8:
            return GL_RGBA8;
        case PixelFormat::kR5G6B5:
            return GL_RGB565;
        case PixelFormat::kA1R5G5B5:
            return GL_RGB5_A1;
        case PixelFormat::kA4R4G4B4:
            return GL_RGBA4;
        default:
            return 0;
    }
}

bool SixteenBit(PixelFormat f) {
    return f == PixelFormat::kR5G6B5 || f == PixelFormat::kA1R5G5B5 || f == PixelFormat::kA4R4G4B4;
}

// Reads a little-endian 32-bit value; the caller must ensure at + 3 lies inside b.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Writes little-endian, low byte first, as BMP headers need.
void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}
void PutU16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}  // namespace

// Used for log lines only; values outside the enum give "UNKNOWN".
std::string FormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::kR8G8B8:
            return "R8G8B8";
        case PixelFormat::kA8R8G8B8:
            return "A8R8G8B8";
        case PixelFormat::kX8R8G8B8:
            return "X8R8G8B8";
        case PixelFormat::kR5G6B5:
            return "R5G6B5";
        case PixelFormat::kA1R5G5B5:
            return "A1R5G5B5";
        case PixelFormat::kA4R4G4B4:
            return "A4R4G4B4";
        case PixelFormat::kP8:
            return "P8";
        case PixelFormat::kDxt1:
            return "DXT1";
        case PixelFormat::kDxt5:
            return "DXT5";
        default:
            return "UNKNOWN";
    }
}

// ---------------------------------------------------------------- textures

Texture::Texture(Device& device, std::string name) : device_(device), name_(std::move(name)) {
    // Nothing is created here: width_ is still 0 until SetSize, so a Create callback before then
    // returns at once.
    id_ = device_.RegisterResource(
        "TDGTexture", name_,
        {[this] { Free(); }, [this] { Create(); }, [this] { Free(); }, [this] { Create(); }});
}

Texture::~Texture() {
    Free();
    device_.UnregisterResource(id_);
}

void Texture::SetSize(int width, int height) {
    // Devices reporting no maximum are held to 2048.
    const int max = device_.MaxTextureSize() > 0 ? device_.MaxTextureSize() : 2048;
    if (width > max || height > max) {
        Log().Line(Printf("要求されたテクスチャのサイズは大きすぎます。%d x %d 以内にして下さい",
                          max, max));
    }
    // Sizes below 1 become 1. The requested size is kept apart from the stored size because
    // LoadPixels reads rows with the requested stride.
    requestedWidth_ = std::max(1, width);
    requestedHeight_ = std::max(1, height);
    // GL takes any size up to its maximum: no squaring, no powers of two.
    width_ = std::min(requestedWidth_, max);
    height_ = std::min(requestedHeight_, max);
    // For a 3000 x 500 request with a maximum of 2048, the texture is 2048 x 500, ratioU is 3000 /
    // 2048 ≈ 1.46 and ratioV is 1.
    ratioU_ = static_cast<float>(requestedWidth_) / static_cast<float>(width_);
    ratioV_ = static_cast<float>(requestedHeight_) / static_cast<float>(height_);
    // SetSize touches no GL object; the stored pixels are zeroed, and the size change is caught
    // later in LoadPixels through createdWidth_ and createdHeight_.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void Texture::Free() {
    if (handle_ != 0 && device_.Ready()) device_.Gl().glDeleteTextures(1, &handle_);
    handle_ = 0;
}

void Texture::Create() {
    // Without a ready device or a size there is nothing to create; the device's Create callback
    // comes back here later.
    if (!device_.Ready() || width_ == 0) return;
    if (handle_ != 0) {
        Log().Line("テクスチャの再生成に伴い、以前のテクスチャを解放します");
        Free();
    }
    // The first candidate GL can store wins; if none can, or the list is empty, 32-bit A8R8G8B8 is
    // used.
    format_ = PixelFormat::kA8R8G8B8;  // the display's format
    for (PixelFormat f : candidates_) {
        if (InternalFormat(f) != 0) {
            format_ = f;
            break;
        }
    }
    Log().Line("使用されるフォーマットは " + FormatName(format_) + " です");
    QOpenGLExtraFunctions& gl = device_.Gl();
    gl.glGenTextures(1, &handle_);
    gl.glBindTexture(GL_TEXTURE_2D, handle_);
    // Storage is allocated with no data and filled by Upload right after, so creation and later
    // updates share one upload path.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(format_)), width_, height_,
                    0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Recorded so LoadPixels can tell whether the GL storage still matches the size.
    createdWidth_ = width_;
    createdHeight_ = height_;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    device_.Check("テクスチャの生成に失敗しました");
    Upload();
}

void Texture::Upload() {
    if (handle_ == 0 || !device_.Ready()) return;
    // Works on a copy, so pixels_ keeps its full 8 bits per channel for later uploads and for
    // SaveBmp32.
    std::vector<std::uint32_t> data = pixels_;
    if (SixteenBit(format_)) {
        // Reduced to 4 bits per channel, as the 16-bit formats keep them.
        for (auto& p : data) p = (p & 0xF0F0F0F0u) | (p & 0xF0F0F0F0u) >> 4;
    }
    QOpenGLExtraFunctions& gl = device_.Gl();
    gl.glBindTexture(GL_TEXTURE_2D, handle_);
    // Rows are whole 4-byte pixels, so 4-byte alignment never pads them.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A R G B words are B G R A bytes in memory on this little-endian machine.
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE,
                       data.data());
    device_.Check("テクスチャへの書き込みに失敗しました");
}

bool Texture::LoadPixels(const std::vector<std::uint32_t>& argb) {
    // The input must match the requested size, not the stored size; any other count is refused and
    // nothing changes.
    if (argb.size() !=
        static_cast<std::size_t>(requestedWidth_) * static_cast<std::size_t>(requestedHeight_)) {
        return false;
    }
    // Only the top-left block of the stored size is kept. With 3000 requested and 2048 stored,
    // source row y starts at y * 3000 and target row y at y * 2048.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            pixels_[static_cast<std::size_t>(y * width_ + x)] =
                argb[static_cast<std::size_t>(y * requestedWidth_ + x)];
        }
    }
    // A new handle or size needs new GL storage; otherwise the existing storage is refilled.
    if (handle_ == 0 || createdWidth_ != width_ || createdHeight_ != height_) {
        Create();
    } else {
        Upload();
    }
    return true;
}

bool Texture::LoadPicture(const Picture& picture) {
    SetSize(picture.width, picture.height);
    return LoadPixels(picture.pixels);
}

bool Texture::LoadBmp(std::string_view bytes, std::string_view source) {
    Log().Line(Printf("ID %d(%s) のテクスチャに、%s を読み込みます", id_, name_.c_str(),
                      std::string(source).c_str()));
    auto fail = [&](const char* message) {
        Log().Line(message);
        Log().Line(std::string(source) + "からの、読み込みエラー");
        return false;
    };
    // 54 bytes cover the 14-byte file header and a 40-byte info header; the info-header size at
    // offset 14 must be at least 40.
    if (bytes.size() < 54 || bytes.substr(0, 2) != "BM" || U32(bytes, 14) < 40)
        return fail("不正なBMPファイルです");
    // The bit count is the little-endian 16-bit value at offset 28.
    const int bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29])
                                                                 << 8;
    if (bits < 8 || bits > 32)
        return fail("色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください");
    if (format_ == PixelFormat::kP8 && bits >= 16) {
        return fail(
            "8ビットパレット付きテクスチャに対して16ビット以上のBMPをロードする事は出来ません");
    }
    // The program's one BMP reader, the scenario pictures' own.
    std::string why;
    // Decoding is limited to 8192 x 8192; on failure, why holds the decoder's reason, which is
    // logged before the common failure lines.
    std::optional<velmora::Picture> image = DecodePicture(bytes, {8192, 8192}, &why);
    if (!image) {
        Log().Line(why);
        return fail("LoadBMP中に、読み込みエラーが発生しました");
    }
    std::vector<std::uint32_t> argb(image->rgb.size() / 3);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // Bitmaps are opaque whatever their fourth byte says.
        const std::uint8_t* p = image->rgb.data() + i * 3;
        // The first byte of each triple goes to bits 16 to 23, the second to 8 to 15 and the third
        // to 0 to 7, under a full alpha.
        argb[i] = 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
    SetSize(image->width, image->height);
    return LoadPixels(argb);
}

bool Texture::LoadBmpFile(const std::filesystem::path& file) {
    FileProblem problem;
    // Size limits and read errors come back as a FileProblem; its reason is logged and no texture
    // state changes.
    const std::optional<std::string> bytes = ReadLimitedFile(file, FileKind::kPicture, &problem);
    if (!bytes) {
        Log().Line(file.string() + ": " + problem.reason);
        return false;
    }
    return LoadBmp(*bytes, file.string());
}

bool Texture::LoadArchiveEntry(const std::filesystem::path& archive, std::string_view id) {
    Log().Line(Printf("ID %d(%s) のテクスチャに、ZVAファイル%s から ID %s を読み込みます", id_,
                      name_.c_str(), archive.string().c_str(), std::string(id).c_str()));
    // Only EZVAError is caught here; the archive read and the BMP load both log under an "id ＠
    // archive" source name.
    try {
        const auto bytes = ReadArchiveEntry(archive, id);
        return LoadBmp(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       std::string(id) + " ＠ " + archive.string());
    } catch (const EZVAError& e) {
        Log().Line(e.what());
        Log().Line(std::string(id) + " ＠ " + archive.string() + "からの、読み込みエラー");
        return false;
    }
}

// Writes a 32-bit uncompressed BMP of the stored pixels: the size cut by SetSize, at full 8-bit
// channels. For a 2 x 2 texture, pixelBytes is 16 and the file size field is 70.
std::string Texture::SaveBmp32() const {
    std::string out = "BM";
    const auto pixelBytes = static_cast<std::uint32_t>(pixels_.size() * 4);
    PutU32(out, 54 + pixelBytes);
    PutU32(out, 0);
    PutU32(out, 54);
    // Info header: size 40, width, positive height (rows stored bottom-up), one plane, 32 bits, no
    // compression, image size, horizontal and vertical resolution in pixels per metre, and no
    // palette counts.
    PutU32(out, 40);
    PutU32(out, static_cast<std::uint32_t>(width_));
    PutU32(out, static_cast<std::uint32_t>(height_));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, pixelBytes);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = height_ - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < width_; ++x)
            PutU32(out, pixels_[static_cast<std::size_t>(y * width_ + x)]);
    }
    return out;
}

// ---------------------------------------------------------------- buffers

VertexBuffer::VertexBuffer(Device& device, std::string name, std::vector<std::uint8_t> bytes)
    : device_(device), bytes_(std::move(bytes)) {
    // Unlike a texture, a buffer is uploaded as soon as it is made, if the device is ready.
    id_ = device_.RegisterResource(
        "TDGVertexBuffer", name,
        {[this] { Free(); }, [this] { Create(); }, [this] { Free(); }, [this] { Create(); }});
    Create();
}

VertexBuffer::~VertexBuffer() {
    Free();
    device_.UnregisterResource(id_);
}

void VertexBuffer::Create() {
    // A buffer that already has a handle is not uploaded again; Free must come first.
    if (!device_.Ready() || handle_ != 0) return;
    QOpenGLExtraFunctions& gl = device_.Gl();
    gl.glGenBuffers(1, &handle_);
    gl.glBindBuffer(GL_ARRAY_BUFFER, handle_);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes_.size()), bytes_.data(),
                    GL_STATIC_DRAW);
    device_.Check("VertexBufferの生成に失敗しました");
}

void VertexBuffer::Free() {
    if (handle_ != 0 && device_.Ready()) device_.Gl().glDeleteBuffers(1, &handle_);
    handle_ = 0;
}

std::uint8_t* VertexBuffer::Lock(int offset, int size) {
    // The size is compared with Size() - offset rather than offset + size so that large values
    // cannot wrap. On 64 bytes, Lock(16, 8) succeeds and Lock(60, 8) fails, since only 4 bytes
    // remain. A second lock before Unlock also fails.
    if (offset < 0 || size < 0 || offset > Size() || size > Size() - offset || lockOffset_ >= 0) {
        Log().Line("VertexBufferのロックに失敗しました");
        return nullptr;
    }
    lockOffset_ = offset;
    lockSize_ = size;
    // Writes go to the CPU copy; GL sees them only on Unlock.
    return bytes_.data() + offset;
}

bool VertexBuffer::Unlock() {
    if (lockOffset_ < 0) {
        Log().Line("VertexBufferのアンロックに失敗しました");
        return false;
    }
    // Only the locked range is sent. Without a GL buffer the lock still ends and the CPU copy
    // keeps the change for the next Create.
    if (handle_ != 0 && device_.Ready()) {
        device_.Gl().glBindBuffer(GL_ARRAY_BUFFER, handle_);
        device_.Gl().glBufferSubData(GL_ARRAY_BUFFER, lockOffset_, lockSize_,
                                     bytes_.data() + lockOffset_);
    }
    lockOffset_ = -1;
    return handle_ == 0 || device_.Check("VertexBufferのアンロックに失敗しました");
}

IndexBuffer::IndexBuffer(Device& device, std::string name, std::vector<std::uint16_t> indices)
    : device_(device), indices_(std::move(indices)) {
    // Same lifecycle as VertexBuffer, with 16-bit indices at 2 bytes each.
    id_ = device_.RegisterResource(
        "TDGIndexBuffer", name,
        {[this] { Free(); }, [this] { Create(); }, [this] { Free(); }, [this] { Create(); }});
    Create();
}

IndexBuffer::~IndexBuffer() {
    Free();
    device_.UnregisterResource(id_);
}

void IndexBuffer::Create() {
    if (!device_.Ready() || handle_ != 0) return;
    QOpenGLExtraFunctions& gl = device_.Gl();
    gl.glGenBuffers(1, &handle_);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, handle_);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * 2),
                    indices_.data(), GL_STATIC_DRAW);
    device_.Check("IndexBufferの生成に失敗しました");
}

void IndexBuffer::Free() {
    if (handle_ != 0 && device_.Ready()) device_.Gl().glDeleteBuffers(1, &handle_);
    handle_ = 0;
}

bool IndexBuffer::Lock(int first, int count) {
    // Counts are in indices, with the same wrap-proof range test and single-lock rule as
    // VertexBuffer::Lock.
    if (first < 0 || count < 0 || first > Count() || count > Count() - first || lockFirst_ >= 0) {
        Log().Line("IndexBufferのロックに失敗しました");
        return false;
    }
    lockFirst_ = first;
    lockCount_ = count;
    return true;
}

bool IndexBuffer::Unlock() {
    if (lockFirst_ < 0) {
        Log().Line("IndexBufferのアンロックに失敗しました");
        return false;
    }
    if (handle_ != 0 && device_.Ready()) {
        device_.Gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, handle_);
        // Index positions become byte offsets: Lock(3, 2) sends bytes 6 to 9.
        device_.Gl().glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, lockFirst_ * 2, lockCount_ * 2,
                                     indices_.data() + lockFirst_);
    }
    lockFirst_ = -1;
    return handle_ == 0 || device_.Check("IndexBufferのアンロックに失敗しました");
}

std::optional<std::uint16_t> IndexBuffer::Read(int index) const {
    if (index < 0 || index >= Count()) {
        Log().Line("IndexBufferの範囲外を読み込もうとしました");
        return std::nullopt;
    }
    // Reads and writes are allowed only inside the current lock, so every change lies in the range
    // Unlock uploads.
    if (lockFirst_ < 0 || index < lockFirst_ || index >= lockFirst_ + lockCount_) {
        Log().Line("IndexBufferのロックされた範囲の外を読もうとしました");
        return std::nullopt;
    }
    return indices_[static_cast<std::size_t>(index)];
}

bool IndexBuffer::Write(int index, std::uint16_t value) {
    if (index < 0 || index >= Count()) {
        Log().Line("IndexBufferの範囲外へ書き込もうとしました");
        return false;
    }
    if (lockFirst_ < 0 || index < lockFirst_ || index >= lockFirst_ + lockCount_) {
        Log().Line("IndexBufferのロックされた範囲の外へ書こうとしました");
        return false;
    }
    indices_[static_cast<std::size_t>(index)] = value;
    return true;
}

}  // namespace velmora::view3d
