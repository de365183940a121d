/*
 * Parses Metasequoia text documents into an MqoDocument. ReadMqoDocument builds a Reader over the
 * bytes. The Reader checks the two header lines, then walks the top-level lines and hands the
 * scene, material and object chunks to their own readers, skipping any other chunk. All readers
 * share one cursor (next_ and lineNumber_) and running totals that hold the whole document to the
 * limits in mqo.h. Any error is thrown from Fail and caught only in Read, which turns it into an
 * MqoError. Each object is passed through PostProcessFaces once its chunk closes, which reverses
 * the winding and computes the normals.
 */
#include "view3d/pure/mqo.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <unordered_map>

#include "model/text.h"

namespace velmora::view3d {
namespace {

// Only ASCII A to Z are changed, so bytes of multibyte characters (0x80 and up) pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The line starting at *from (ending at CR LF, CR or LF); *from moves past
// its end.
std::string_view TakeLine(std::string_view text, std::size_t* from) {
    // Example: for "ab\r\ncd" with *from 0, the scan stops at the CR, the line is "ab", the LF is
    // stepped over and *from becomes 4.
    const std::size_t start = *from;
    std::size_t i = start;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    const std::string_view line = text.substr(start, i - start);
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    *from = std::min(i + 1, text.size());
    return line;
}

// Builds a value from the four bytes at at..at+3, lowest first; the caller must have four bytes
// there.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

}  // namespace

// Cuts a line at blanks and tabs, keeping quoted text and bracketed lists
// whole (with their quotes and brackets). A Shift-JIS character is taken as
// one, so its second byte never splits anything.
std::vector<std::string_view> TokeniseMqoLine(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        bool quoted = false;
        int depth = 0;
        while (i < line.size()) {
            const auto c = static_cast<unsigned char>(line[i]);
            // Blanks end a token only outside quotes and brackets, so "uv(0 1 2)" or "\"a b\""
            // stays one token.
            if (!quoted && depth == 0 && (c == ' ' || c == '\t')) break;
            // A two-byte step can run past the end when such a byte is last; the clamp after the
            // loop brings i back to the line's size.
            if (IsCp932LeadByte(c) || c >= 0xFD) {
                i += 2;
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && c == '(') {
                ++depth;
            } else if (!quoted && c == ')' && depth > 0) {
                // An unmatched ")" is ignored, so depth never goes below zero.
                --depth;
            }
            ++i;
        }
        i = std::min(i, line.size());
        tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

namespace {

// Holds one pass over the text. The cursor next_ only moves forward, and every chunk reader
// consumes its lines through its closing brace before returning.
class Reader {
  public:
    Reader(std::string_view bytes, std::string_view fileName) : fileName_(fileName) {
        // A byte order mark marks the text as UTF-8 and is dropped. Without one, Text converts
        // strings from CP932 until a CodePage line says otherwise.
        utf8_ = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
        if (utf8_) bytes.remove_prefix(3);
        text_ = bytes;
    }

    bool Read(MqoDocument& doc, MqoError* error);

  private:
    struct Failure {
        std::string message;
        int line;
        std::string reason;
    };

    // The last line of a document is its end marker and is never handed out.
    // Lines are cut as they are read, since a binary chunk may hold bytes
    // that look like line ends.
    bool AtEnd() const { return LineEnd(next_) >= text_.size(); }
    std::string_view NextLine() {
        // lineNumber_ counts the lines handed out, so Fail names the line just read.
        ++lineNumber_;
        return TakeLine(text_, &next_);
    }
    int LineNumber() const { return lineNumber_; }
    std::size_t LineEnd(std::size_t from) const {
        TakeLine(text_, &from);
        return from;
    }
    // count raw bytes from the start of the next line; reading goes on with
    // the line after them.
    std::string_view TakeBytes(std::size_t count) {
        // Checked against the bytes left after next_ before substr, so a declared size past the
        // end fails instead of being cut short.
        if (count > text_.size() - next_) Fail("バイナリのデータがファイルの終わりを越えています");
        const std::string_view bytes = text_.substr(next_, count);
        next_ += count;
        // LF bytes inside the binary data are counted so that later messages still name the right
        // line.
        lineNumber_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
        return bytes;
    }

    // The message is the file name, the line number and the reason; Read copies all three into
    // MqoError.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Failure{std::string(fileName_) + " " + std::to_string(LineNumber()) + "行目: " + what,
                      LineNumber(), what};
    }

    std::string Text(std::string_view raw) const {
        return utf8_ ? std::string(raw) : Utf8FromCp932(raw);
    }

    // An empty token, as Value gives for a missing field, reads as 0 instead of failing. Trailing
    // characters (for example "1.5x") and non-finite results fail.
    float Float(std::string_view token) const {
        std::string t(TrimEnd(token));
        if (t.empty()) return 0;
        char* end = nullptr;
        const float v = std::strtof(t.c_str(), &end);
        if (end == t.c_str() || *end != '\0' || !std::isfinite(v))
            Fail("数値ではありません: " + Text(token));
        return v;
    }

    long long Integer(std::string_view token) const {
        std::string t(TrimEnd(token));
        if (t.empty()) return 0;
        long long v = 0;
        const char* b = t.data();
        // from_chars takes no leading '+', so it is stepped over here; a number out of long long
        // range fails through ec.
        if (*b == '+') ++b;
        auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
        if (ec != std::errc() || p != t.data() + t.size())
            Fail("整数ではありません: " + Text(token));
        return v;
    }

    int SmallInt(std::string_view token) const {
        // Clamped to the int range, so "5000000000" becomes 2147483647 instead of failing.
        return static_cast<int>(std::clamp<long long>(Integer(token), -2147483647LL, 2147483647LL));
    }

    // The text between the brackets of "key(...)", split at blanks.
    static std::vector<std::string_view> BracketValues(std::string_view token) {
        const auto open = token.find('(');
        if (open == std::string_view::npos) return {};
        auto close = token.rfind(')');
        if (close == std::string_view::npos || close < open) close = token.size();
        std::string_view inner = token.substr(open + 1, close - open - 1);
        std::vector<std::string_view> values;
        std::size_t i = 0;
        while (i < inner.size()) {
            while (i < inner.size() && (inner[i] == ' ' || inner[i] == '\t')) ++i;
            if (i >= inner.size()) break;
            const std::size_t s = i;
            bool quoted = false;
            while (i < inner.size() && (quoted || (inner[i] != ' ' && inner[i] != '\t'))) {
                if (inner[i] == '"') quoted = !quoted;
                ++i;
            }
            values.push_back(inner.substr(s, i - s));
        }
        return values;
    }

    // Each end is stripped on its own, so a value with only an opening quote loses just that one.
    static std::string_view Unquote(std::string_view s) {
        if (!s.empty() && s.front() == '"') s.remove_prefix(1);
        if (!s.empty() && s.back() == '"') s.remove_suffix(1);
        return s;
    }

    static std::string_view Value(const std::vector<std::string_view>& values, std::size_t i) {
        return i < values.size() ? values[i] : std::string_view{};
    }

    // Compares a case-insensitive prefix; key must be given in lower case.
    static bool StartsWithKey(std::string_view token, std::string_view key) {
        return token.size() >= key.size() && Lower(token.substr(0, key.size())) == key;
    }

    static bool OpensChunk(const std::vector<std::string_view>& tokens) {
        return !tokens.empty() && tokens.back() == "{";
    }

    void SkipChunk();
    void ReadScene(MqoDocument& doc);
    void ReadMaterials(MqoDocument& doc);
    MqoMaterial ReadMaterial(const std::vector<std::string_view>& tokens);
    void ReadObject(MqoDocument& doc, const std::vector<std::string_view>& head);
    void ReadVertices(MqoObject& object, long long declared);
    void ReadBinaryVertices(MqoObject& object);
    void ReadFaces(MqoObject& object);
    void AddVertex(MqoObject& object, Vec3 position);
    void CountUp(int& count, int add, int limit, const char* what);

    std::string_view fileName_;
    std::string_view text_;
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    bool utf8_ = false;
    // Totals over the whole document, held to the limits in mqo.h.
    int vertices_ = 0, faces_ = 0, corners_ = 0;
};

bool Reader::Read(MqoDocument& doc, MqoError* error) {
    try {
        // A document of one line cannot hold both the header and the end marker, so it fails as
        // not being a document.
        const bool twoLines = !AtEnd();
        const std::string_view first = NextLine();
        if (!twoLines || Lower(TrimEnd(first)) != "metasequoia document") {
            lineNumber_ = 1;
            Fail("Metasequoia Document ではありません");
        }
        const std::string_view second = NextLine();
        const std::string format = Lower(TrimEnd(second));
        // Only versions 1.0 and 1.1 are taken, compared after lowering and trimming.
        if (format != "format text ver 1.0" && format != "format text ver 1.1") {
            Fail("読めない形式です (Format Text Ver 1.0 か 1.1 のみ): " + Text(second));
        }
        while (!AtEnd()) {
            const auto tokens = TokeniseMqoLine(NextLine());
            // Lines that are neither a known key nor a chunk opener are ignored.
            if (tokens.empty()) continue;
            const std::string key = Lower(tokens[0]);
            if (key == "scene") {
                ReadScene(doc);
            } else if (key == "material") {
                ReadMaterials(doc);
            } else if (key == "object") {
                // Checked before reading, so the count never exceeds kMaxMqoObjects.
                if (doc.objects.size() >= static_cast<std::size_t>(kMaxMqoObjects))
                    Fail("オブジェクトが多すぎます (最大 " + std::to_string(kMaxMqoObjects) + ")");
                ReadObject(doc, tokens);
            } else if (key == "codepage") {
                // Switches decoding for the text read after it; any value other than utf8 switches
                // back to CP932, even after a byte order mark.
                utf8_ = tokens.size() > 1 && Lower(tokens[1]) == "utf8";
            } else if (OpensChunk(tokens)) {
                SkipChunk();
            }
        }
        return true;
    } catch (const Failure& f) {
        // The partly filled doc is left as it is; ReadMqoDocument discards it.
        if (error) *error = {f.message, f.line, f.reason};
        return false;
    }
}

// Skips an unknown chunk and the chunks nested in it.
void Reader::SkipChunk() {
    // Starts at 1 because the opening line is already consumed; a line beginning with "}" closes
    // one level, and running out of text ends the skip without an error.
    int depth = 1;
    while (!AtEnd() && depth > 0) {
        const auto tokens = TokeniseMqoLine(NextLine());
        if (tokens.empty()) continue;
        if (tokens[0].substr(0, 1) == "}") {
            --depth;
        } else if (OpensChunk(tokens)) {
            ++depth;
        }
    }
}

// Fields not given keep MqoScene's defaults; doc.scene is set even for an empty chunk.
void Reader::ReadScene(MqoDocument& doc) {
    MqoScene scene;
    while (!AtEnd()) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") break;
        const std::string key = Lower(t[0]);
        auto f = [&](std::size_t i) { return Float(Value(t, i)); };
        if (key == "pos") {
            scene.pos = {f(1), f(2), f(3)};
        } else if (key == "lookat") {
            scene.lookat = {f(1), f(2), f(3)};
        } else if (key == "head") {
            scene.head = f(1);
        } else if (key == "pich") {
            scene.pich = f(1);
        } else if (key == "ortho") {
            scene.ortho = f(1);
        } else if (key == "zoom2") {
            scene.zoom2 = f(1);
        } else if (key == "amb") {
            scene.amb = {f(1), f(2), f(3), 1};
        } else if (OpensChunk(t)) {
            SkipChunk();
        }
    }
    doc.scene = scene;
}

void Reader::ReadMaterials(MqoDocument& doc) {
    while (!AtEnd()) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") break;
        // This check comes before the limit check, so nested chunks never count as materials.
        if (OpensChunk(t)) {  // newer versions nest extension chunks here
            SkipChunk();
            continue;
        }
        if (doc.materials.size() >= static_cast<std::size_t>(kMaxMqoMaterials))
            Fail("材質が多すぎます (最大 " + std::to_string(kMaxMqoMaterials) + ")");
        doc.materials.push_back(ReadMaterial(t));
    }
}

// Each line is one material, for example: "hull" col(1 1 1 1) dif(0.8) tex("a b.bmp").
MqoMaterial Reader::ReadMaterial(const std::vector<std::string_view>& t) {
    MqoMaterial m;
    std::string_view name = t[0];
    // The first token keeps its quotes, so its first and last characters are cut; a token shorter
    // than two characters gives an empty name.
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string_view{};
    m.name = Text(name);
    auto find = [&](std::string_view key) -> std::vector<std::string_view> {
        for (std::size_t i = 1; i < t.size(); ++i) {
            // Requiring "(" right after the key keeps "col" from matching a token such as
            // "color(...)".
            if (StartsWithKey(t[i], key) && t[i].size() > key.size() && t[i][key.size()] == '(') {
                return BracketValues(t[i]);
            }
        }
        return {};
    };
    // shader keeps its default of 3 when absent; every field read with Float below falls to 0 when
    // absent.
    if (auto v = find("shader"); !v.empty()) m.shader = SmallInt(v[0]);
    const auto col = find("col");
    m.col = {Float(Value(col, 0)), Float(Value(col, 1)), Float(Value(col, 2)),
             Float(Value(col, 3))};
    m.dif = Float(Value(find("dif"), 0));
    m.amb = Float(Value(find("amb"), 0));
    m.emi = Float(Value(find("emi"), 0));
    m.spc = Float(Value(find("spc"), 0));
    m.power = Float(Value(find("power"), 0));
    m.tex = Text(Unquote(Value(find("tex"), 0)));
    m.aplane = Text(Unquote(Value(find("aplane"), 0)));
    m.bump = Text(Unquote(Value(find("bump"), 0)));
    return m;
}

void Reader::ReadObject(MqoDocument& doc, const std::vector<std::string_view>& head) {
    MqoObject object;
    // The head line is Object "name" {, so the name is its second token.
    object.name = Text(Unquote(Value(head, 1)));
    while (!AtEnd()) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") break;
        const std::string key = Lower(t[0]);
        if (key == "visible") {
            object.visible = SmallInt(Value(t, 1));
        } else if (key == "locking") {
            object.locking = SmallInt(Value(t, 1));
        } else if (key == "shading") {
            object.shading = SmallInt(Value(t, 1));
        } else if (key == "facet") {
            object.facet = Float(Value(t, 1));
        } else if (key == "color") {
            object.color = {Float(Value(t, 1)), Float(Value(t, 2)), Float(Value(t, 3)), 1};
        } else if (key == "color_type") {
            object.colorType = SmallInt(Value(t, 1));
        } else if (key == "vertex") {
            ReadVertices(object, Integer(Value(t, 1)));
        } else if (key == "bvertex" && OpensChunk(t)) {
            ReadBinaryVertices(object);
        } else if (key == "face") {
            ReadFaces(object);
        } else if (OpensChunk(t)) {
            // Chunks of newer versions (vertexattr, ...) are skipped whole
            // instead of ending the object at their closing brace.
            SkipChunk();
        }
    }
    // Runs even when the text ends before the object's closing brace.
    PostProcessFaces(object);
    doc.objects.push_back(std::move(object));
}

void Reader::CountUp(int& count, int add, int limit, const char* what) {
    // Written as count > limit - add so the sum is never formed past the limit. Example: with
    // 999999 vertices, one more gives 1000000; the next one fails.
    if (count > limit - add) {
        Fail(std::string(what) + "が多すぎます (モデル全体で最大 " + std::to_string(limit) + ")");
    }
    count += add;
}

// Coordinates far beyond any ship would overflow the normals and bounds
// worked out from them.
void Reader::AddVertex(MqoObject& object, Vec3 position) {
    for (float c : {position.x, position.y, position.z}) {
        // NaN and infinities fail here as well as magnitudes over kMaxMqoCoordinate.
        if (!std::isfinite(c) || std::fabs(c) > kMaxMqoCoordinate) {
            Fail("頂点の座標が大きすぎます (±" + std::to_string(static_cast<long>(kMaxMqoCoordinate)) +
                 " まで)");
        }
    }
    CountUp(vertices_, 1, kMaxMqoVertices, "頂点");
    MqoVertex v;
    v.position = position;
    object.vertices.push_back(v);
}

void Reader::ReadVertices(MqoObject& object, long long declared) {
    // The stated count only reserves room, and only within the limit.
    if (declared > 0 && declared <= kMaxMqoVertices - vertices_)
        object.vertices.reserve(object.vertices.size() + static_cast<std::size_t>(declared));
    while (!AtEnd()) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") break;
        // Tokens after the third are ignored.
        if (t.size() < 3) Fail("頂点の座標が三つありません");
        AddVertex(object, {Float(t[0]), Float(t[1]), Float(t[2])});
    }
}

// "BVertex {" holds "Vector N [B]" and "{" (on that line or the next), then
// B = 12 N bytes of little-endian float triples and the closing braces.
void Reader::ReadBinaryVertices(MqoObject& object) {
    int depth = 1;
    while (!AtEnd() && depth > 0) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") {
            --depth;
            continue;
        }
        if (Lower(t[0]) != "vector") {
            if (OpensChunk(t)) ++depth;
            continue;
        }
        const long long count = Integer(Value(t, 1));
        std::string_view size = Value(t, 2);
        if (size.size() < 2 || size.front() != '[' || size.back() != ']')
            Fail("Vector のバイト数 [..] がありません");
        const long long bytes = Integer(size.substr(1, size.size() - 2));
        // The count is checked against the room left before it is multiplied by 12, so that
        // product stays small.
        if (count < 0 || count > kMaxMqoVertices - vertices_)
            Fail("頂点が多すぎます (モデル全体で最大 " + std::to_string(kMaxMqoVertices) + ")");
        // Example: "Vector 2 [24]" passes, and "Vector 2 [20]" fails.
        if (bytes != count * 12) Fail("Vector のバイト数が頂点数の 12 倍ではありません");
        if (!OpensChunk(t)) {
            const auto open = TokeniseMqoLine(NextLine());
            if (open.empty() || open[0] != "{") Fail("Vector の「{」がありません");
        }
        const std::string_view data = TakeBytes(static_cast<std::size_t>(bytes));
        object.vertices.reserve(object.vertices.size() + static_cast<std::size_t>(count));
        // data holds exactly 12 bytes per vertex, so each read of four bytes stays inside it.
        for (std::size_t at = 0; at < data.size(); at += 12) {
            auto f = [&](std::size_t i) { return std::bit_cast<float>(LittleEndian32(data, at + i)); };
            AddVertex(object, {f(0), f(4), f(8)});
        }
        // The "{" of the vector opened a level, and its "}" closes it; the next "}" then closes
        // BVertex.
        ++depth;  // the vector's own "}" follows
    }
}

// A face line reads, for example, 3 V(0 1 2) M(0) UV(0 0 1 0 1 1): the corner count, then keyed
// lists.
void Reader::ReadFaces(MqoObject& object) {
    while (!AtEnd()) {
        const auto t = TokeniseMqoLine(NextLine());
        if (t.empty()) continue;
        if (t[0].substr(0, 1) == "}") break;
        const long long n = Integer(t[0]);
        // The corner count must be from 1 to kMaxFaceCorners; the face and corner totals are
        // counted before the keys are read.
        if (n < 1 || n > kMaxFaceCorners) Fail("面の頂点数が読めません: " + Text(t[0]));
        CountUp(faces_, 1, kMaxMqoFaces, "面");
        CountUp(corners_, static_cast<int>(n), kMaxMqoCorners, "面の角");
        const auto corners = static_cast<std::size_t>(n);
        MqoFace face;
        // Defaults for corners the line leaves out: vertex 0, UV (0, 0) and colour 0xFFFFFFFF.
        face.v.assign(corners, 0);
        face.uv.assign(corners, {0.0f, 0.0f});
        face.col.assign(corners, 0xFFFFFFFFu);
        for (std::size_t i = 1; i < t.size(); ++i) {
            const std::string key = Lower(t[i].substr(0, t[i].find('(')));
            const auto values = BracketValues(t[i]);
            if (StartsWithKey(t[i], "v")) {
                for (std::size_t c = 0; c < corners; ++c) {
                    const long long index = Integer(Value(values, c));
                    // Indices are checked against the vertices read so far in this object, so its
                    // vertex chunk must come before its faces. A missing value reads as 0.
                    if (index < 0 || index >= static_cast<long long>(object.vertices.size())) {
                        Fail("面の頂点番号 " + std::to_string(index) + " は範囲外です");
                    }
                    face.v[c] = static_cast<int>(index);
                }
            } else if (StartsWithKey(t[i], "m")) {
                face.material = SmallInt(Value(values, 0));
            } else if (StartsWithKey(t[i], "uv")) {
                for (std::size_t c = 0; c < corners; ++c) {
                    face.uv[c] = {Float(Value(values, c * 2)), Float(Value(values, c * 2 + 1))};
                }
            } else if (StartsWithKey(t[i], "col")) {
                object.hasVertexColours = true;
                // Colours past the values given stay 0xFFFFFFFF; hasVertexColours is set even when
                // the list is empty.
                for (std::size_t c = 0; c < corners && c < values.size(); ++c) {
                    // The cast keeps the low 32 bits of the integer read.
                    face.col[c] = static_cast<std::uint32_t>(Integer(values[c]));
                }
            }
        }
        object.faces.push_back(std::move(face));
    }
}

}  // namespace

std::optional<MqoDocument> ReadMqoDocument(std::string_view bytes, std::string_view fileName,
                                           MqoError* error) {
    MqoDocument doc;
    Reader reader(bytes, fileName);
    if (!reader.Read(doc, error)) return std::nullopt;
    return doc;
}

void PostProcessFaces(MqoObject& object) {
    // A face naming a vertex the object does not have is dropped.
    const auto size = static_cast<int>(object.vertices.size());
    // Faces can reach here without passing through ReadFaces, so each index is checked again and a
    // face with any index out of range is removed.
    std::erase_if(object.faces, [size](const MqoFace& f) {
        return std::any_of(f.v.begin(), f.v.end(), [size](int i) { return i < 0 || i >= size; });
    });
    for (MqoFace& f : object.faces) {
        // v, uv and col are reversed together so each corner keeps its own UV and colour while the
        // winding flips.
        std::reverse(f.v.begin(), f.v.end());
        std::reverse(f.uv.begin(), f.uv.end());
        std::reverse(f.col.begin(), f.col.end());
        f.normal = {};
        if (f.v.size() >= 3) {
            const Vec3 p0 = object.vertices[static_cast<std::size_t>(f.v[0])].position;
            const Vec3 p1 = object.vertices[static_cast<std::size_t>(f.v[1])].position;
            const Vec3 p2 = object.vertices[static_cast<std::size_t>(f.v[2])].position;
            // Uses the first three corners after the reversal; faces with fewer than three corners
            // keep a zero normal and add nothing to the vertex normals.
            f.normal = Normalise(Cross(p2 - p1, p0 - p1));
        }
    }
    // Vertex normals are reset first so they are sums of the current faces only, however often
    // this runs.
    for (MqoVertex& v : object.vertices) v.normal = {};
    for (const MqoFace& f : object.faces) {
        if (f.v.size() <= 2) continue;
        for (int index : f.v) {
            MqoVertex& v = object.vertices[static_cast<std::size_t>(index)];
            // Each face's unit normal is added without weighting, and the sums are normalised
            // afterwards.
            v.normal = v.normal + f.normal;
        }
    }
    for (MqoVertex& v : object.vertices) v.normal = Normalise(v.normal);
}

}  // namespace velmora::view3d
