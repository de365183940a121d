/*
 * Converts text between CP932 and UTF-8 with iconv, replacing unconvertible input instead of
 * failing: U+FFFD when decoding, '?' when encoding. Each direction has one function-local static
 * converter with its own mutex that resets iconv's state before every conversion. On top of these
 * sit UTF-8 validation, file encoding detection and decoding, and measuring and truncating UTF-8
 * text by its CP932 byte length.
 */
#include "model/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>

#include "model/file_encoding.h"

namespace velmora {
namespace {

// iconv descriptors are costly to open; keep one per direction.
class Converter {
public:
    // iconv_open reports failure as (iconv_t)-1, and that becomes an exception, so a Converter
    // never holds an unusable descriptor.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; on an unconvertible sequence calls
    // on_bad(out, in, left) which must skip input and may append output.
    template <typename OnBad>
    std::string Convert(std::string_view input, OnBad on_bad) {
        std::string out;
        out.reserve(input.size() * 2 + 4);
        ConvertInto(out, input, on_bad);
        return out;
    }

    // The same, appending to out.
    template <typename OnBad>
    void ConvertInto(std::string& out, std::string_view input, OnBad on_bad) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The reset clears any shift state left over from an earlier call that stopped partway.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char buffer[512];
        while (in_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            // Output goes through a 512-byte buffer, and whatever each pass produced is appended
            // before the result is checked.
            std::size_t r = iconv(cd_, &in, &in_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (r == static_cast<std::size_t>(-1)) {
                // E2BIG only means the buffer filled up, so the loop keeps converting; any other
                // error resets the state and lets on_bad step over the bad input.
                if (errno == E2BIG) continue;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                on_bad(out, in, in_left);
            }
        }
    }

private:
    iconv_t cd_;
    std::mutex mutex_;
};

Converter& Decoder() {
    // Built on first use, and C++ makes that initialisation thread-safe.
    static Converter c("UTF-8", "CP932");
    return c;
}

Converter& Encoder() {
    static Converter c("CP932", "UTF-8");
    return c;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // Bytes that cannot lead a sequence count as length 1, so callers always move forward by at
    // least one byte.
    return 1;
}

// Where the run of non-ASCII characters starting at from ends: a lead byte
// takes the byte after it, whatever it is, as decoding the whole text would.
std::size_t EndOfNonAsciiRun(std::string_view cp932, std::size_t from) {
    std::size_t i = from;
    while (i < cp932.size() && static_cast<unsigned char>(cp932[i]) >= 0x80) {
        i += IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    }
    // A lead byte in the last position pushes i one past the end, and the minimum brings it back
    // to the text size.
    return std::min(i, cp932.size());
}

}  // namespace

// CP932 keeps ASCII as it is, and most of a scenario file is ASCII: only
// the runs of other bytes go through iconv, which is slow per byte.
std::string Utf8FromCp932(std::string_view cp932) {
    const auto on_bad = [](std::string& out, char*& in, std::size_t& left) {
        out += "\xEF\xBF\xBD";
        // Skips a lead byte together with its trail byte when one remains, otherwise a single
        // byte.
        std::size_t skip = IsCp932LeadByte(static_cast<unsigned char>(*in)) && left >= 2 ? 2 : 1;
        in += skip;
        left -= skip;
    };
    std::string out;
    // A double-byte CP932 character becomes three UTF-8 bytes, so the reserve allows for half
    // again the input size.
    out.reserve(cp932.size() + cp932.size() / 2);
    std::size_t i = 0;
    // Alternates between copying an ASCII run as it is and sending the following non-ASCII run
    // through the decoder.
    while (i < cp932.size()) {
        std::size_t start = i;
        while (i < cp932.size() && static_cast<unsigned char>(cp932[i]) < 0x80) ++i;
        out.append(cp932.substr(start, i - start));
        start = i;
        i = EndOfNonAsciiRun(cp932, start);
        if (i > start) Decoder().ConvertInto(out, cp932.substr(start, i - start), on_bad);
    }
    return out;
}

std::string Cp932FromUtf8(std::string_view utf8) {
    return Encoder().Convert(utf8, [](std::string& out, char*& in, std::size_t& left) {
        out += '?';
        std::size_t skip = Utf8SequenceLength(static_cast<unsigned char>(*in));
        // The skip is capped at the bytes left, so a sequence cut off at the end of the input
        // cannot step past it.
        if (skip > left) skip = left;
        in += skip;
        left -= skip;
    });
}

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        // Leads 0x80..0xC1 (continuation bytes or overlong two-byte forms) and 0xF5 and above are
        // rejected outright.
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                                                                : lead < 0xF5 ? 4
                                                                              : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        // For three- and four-byte sequences the second byte's range rules out overlong forms,
        // surrogates and values past U+10FFFF.
        if (length >= 3) {
            auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (lead == 0xE0 && second < 0xA0) return false;  // overlong
            if (lead == 0xED && second > 0x9F) return false;  // surrogate
            if (lead == 0xF0 && second < 0x90) return false;  // overlong
            if (lead == 0xF4 && second > 0x8F) return false;  // past U+10FFFF
        }
        i += length;
    }
    return true;
}

FileEncoding DetectFileEncoding(std::string_view bytes) {
    // A UTF-8 byte order mark decides the encoding before any other test.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return FileEncoding::kUtf8WithMark;
    }
    if (!IsValidUtf8(bytes)) return FileEncoding::kCp932;
    // Valid both ways (plain ASCII, or rare kanji pairs): CP932, as always.
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    // Valid UTF-8 counts as UTF-8 only when decoding it as CP932 produces replacement characters
    // that were not already in the bytes; plain ASCII stays CP932, where the bytes are the same.
    bool cp932_breaks = Utf8FromCp932(bytes).find(kReplacement) != std::string::npos &&
                        bytes.find(kReplacement) == std::string_view::npos;
    return cp932_breaks ? FileEncoding::kUtf8 : FileEncoding::kCp932;
}

std::string DecodeFileText(std::string_view bytes) {
    switch (DetectFileEncoding(bytes)) {
        case FileEncoding::kUtf8WithMark:
            // The three mark bytes are dropped.
            return std::string(bytes.substr(3));
        case FileEncoding::kUtf8:
            return std::string(bytes);
        case FileEncoding::kCp932:
            break;
    }
    return Utf8FromCp932(bytes);
}

std::size_t Cp932Length(std::string_view utf8) {
    // ASCII-only text has the same length in CP932, so the conversion is skipped.
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? utf8.size() : Cp932FromUtf8(utf8).size();
}

std::string TruncateCp932(std::string_view utf8, std::size_t max_bytes) {
    // The whole text is returned when it already fits.
    if (utf8.size() <= max_bytes && Cp932Length(utf8) <= max_bytes) {
        return std::string(utf8);
    }
    // Walk whole UTF-8 characters, counting their CP932 width.
    std::size_t used = 0;
    std::size_t pos = 0;
    // Example: a limit of 5 with "あいう", where each character is 3 UTF-8 bytes and 2 CP932 bytes,
    // keeps 2, then 4, stops before 6 and returns "あい"; a character is never split.
    while (pos < utf8.size()) {
        std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        // A sequence cut short at the end is measured only as far as its bytes reach.
        if (pos + len > utf8.size()) len = utf8.size() - pos;
        std::size_t width = len == 1 ? 1 : Cp932Length(utf8.substr(pos, len));
        if (used + width > max_bytes) break;
        used += width;
        pos += len;
    }
    return std::string(utf8.substr(0, pos));
}

}  // namespace velmora
