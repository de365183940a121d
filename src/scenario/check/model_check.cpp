#include "scenario/check/model_check.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "view3d/pure/model_files.h"

namespace velmora::check {
namespace {

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// The file names a material line gives for tex("..."), aplane("...") and
// bump("...").
std::vector<std::string> TextureNames(std::string_view line) {
    std::vector<std::string> names;
    for (std::string_view key : {"tex(\"", "aplane(\"", "bump(\""}) {
        for (std::size_t at = line.find(key); at != std::string_view::npos;
             at = line.find(key, at + 1)) {
            if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t') continue;
            std::size_t start = at + key.size();
            std::size_t end = line.find('"', start);
            if (end != std::string_view::npos && end > start) {
                names.emplace_back(line.substr(start, end - start));
            }
        }
    }
    return names;
}

// A missing or undecodable texture leaves its slot empty: the model is
// drawn untextured. Read and decoded as the game does, once for every
// material naming it: what passes here is drawn there.
void CheckTexture(CheckRun& run, view3d::TextureCache& textures, const fs::path& model, int line,
                  const std::string& name) {
    std::string ext = LowerAscii(fs::path(name).extension().string());
    if (ext != ".bmp" && ext != ".jpg" && ext != ".png") {
        run.Warn(model, line,
                 "テクスチャ" + Quoted(name) + "は bmp・jpg・png のどれでもないため貼られません");
        return;
    }
    const view3d::TextureCache::Entry& texture = textures.Get(name);
    if (!texture.read) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + ": " + texture.why);
    } else if (!texture.picture) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + "は貼られません: " + texture.why);
    }
}

// The lines of a model document, cut as the game's reader cuts them, so
// that the raw bytes of a binary chunk can be stepped over.
class DocumentLines {
  public:
    explicit DocumentLines(std::string_view text) : text_(text) {}

    bool AtEnd() const { return next_ >= text_.size(); }
    int Number() const { return number_; }

    std::string_view Next() {
        ++number_;
        const std::size_t start = next_;
        std::size_t i = start;
        while (i < text_.size() && text_[i] != '\r' && text_[i] != '\n') ++i;
        const std::string_view line = text_.substr(start, i - start);
        if (i < text_.size() && text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n')
            ++i;
        next_ = std::min(i + 1, text_.size());
        return line;
    }

    // Steps over count raw bytes (all that are left, if fewer); their line
    // ends count, as the reader counts them.
    void Skip(std::size_t count) {
        const std::string_view bytes = text_.substr(next_, count);
        number_ += static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
        next_ += bytes.size();
    }

  private:
    std::string_view text_;
    std::size_t next_ = 0;
    int number_ = 0;
};

// The byte count of a BVertex chunk's "Vector N [B]" line: the raw bytes
// after its "{", which may hold "{", "}" and line ends of their own.
std::optional<std::size_t> BinaryVectorBytes(std::string_view line) {
    if (LowerAscii(line.substr(0, 6)) != "vector") return std::nullopt;
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']', open);
    if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
    std::size_t bytes = 0;
    const auto [end, error] = std::from_chars(line.data() + open + 1, line.data() + close, bytes);
    if (error != std::errc() || end != line.data() + close) return std::nullopt;
    return bytes;
}

// Checks the outer shape a model reader relies on: the two header lines,
// chunks that open with "{" and close with "}", at least one object, and
// the end marker the reader never reads; and the materials' textures.
void CheckModelShape(CheckRun& run, view3d::TextureCache& textures, const fs::path& model,
                     std::string_view text) {
    DocumentLines lines(text);
    const std::string first = LowerAscii(lines.AtEnd() ? "" : lines.Next());
    if (first != "metasequoia document") {
        run.Error(model, 1, "Metasequoia Document の見出しがありません");
        return;
    }
    const std::string second = LowerAscii(lines.AtEnd() ? "" : lines.Next());
    if (second != "format text ver 1.0" && second != "format text ver 1.1") {
        run.Error(model, 2, "「Format Text Ver 1.0」(または 1.1) の文書ではありません");
        return;
    }
    int depth = 0;
    int opened_at = 0;
    bool has_object = false;
    bool in_materials = false;
    std::string inner_chunk;  // the chunk open inside the top-level one
    std::optional<std::size_t> binary;  // bytes a BVertex vector's "{" is followed by
    std::string_view last;
    while (!lines.AtEnd()) {
        last = lines.Next();
        std::string_view line = Trimmed(last);
        const int number = lines.Number();
        std::optional<std::size_t> vector_bytes;
        if (depth == 2 && inner_chunk == "bvertex") vector_bytes = BinaryVectorBytes(line);
        if (!line.empty() && line.front() == '}') {
            if (--depth < 0) {
                run.Error(model, number, "開いていないチャンクを「}」で閉じています");
                return;
            }
        } else if (!line.empty() && line.back() == '{') {
            std::string chunk = LowerAscii(line.substr(0, line.find_first_of(" \t")));
            if (depth == 0) {
                opened_at = number;
                has_object = has_object || chunk == "object";
                in_materials = chunk == "material";
            } else if (depth == 1) {
                inner_chunk = chunk;
            }
            ++depth;
            if (vector_bytes) binary = vector_bytes;
            if (binary) lines.Skip(*binary);
        } else if (depth == 1 && in_materials) {
            for (const std::string& name : TextureNames(line))
                CheckTexture(run, textures, model, number, name);
        }
        binary = vector_bytes && line.back() != '{' ? vector_bytes : std::nullopt;
    }
    if (depth > 0) {
        run.Error(model, opened_at, "チャンクが「}」で閉じられていません");
        return;
    }
    if (!has_object) run.Warn(model, 0, "Object チャンクがないため何も描かれません");
    if (LowerAscii(last) != "eof") {
        run.Warn(model, lines.Number(),
                 "最後の行が Eof ではありません (最後の行は読まれないため、Eof の行を足してください)");
    }
}

}  // namespace

void ModelCheck::Check(const std::string& name, const fs::path& file, int line) {
    if (name.empty()) {
        run_.Error(file, line, "モデルファイル名がありません");
        return;
    }
    auto found = ResolveNamed(run_, "3Dimage", name, FileKind::kModel, file, line);
    if (!found || !seen_.insert(*found).second) return;
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(*found, FileKind::kModel, &problem);
    if (!bytes) {
        run_.Error(*found, 0, problem.reason);
        return;
    }
    const int errorsBefore = run_.Errors();
    view3d::TextureCache textures(ScenarioTextureReader(run_.Root(), found->parent_path()));
    CheckModelShape(run_, textures, *found, *bytes);
    if (run_.Errors() != errorsBefore) return;
    // The shape is sound: the game's own reader must take it too.
    ModelFileResult loaded = LoadModelFile(*found, &textures);
    if (!loaded.model) {
        run_.Error(*found, loaded.line, loaded.reason.empty() ? loaded.error : loaded.reason);
    } else {
        run_.Summary(*found, "objects " + std::to_string(loaded.model->objects.size()) + " triangles " +
                                 std::to_string(loaded.model->TriangleCount()));
    }
}

std::string ModelCheck::Summary() const {
    std::vector<std::string> names;
    for (const fs::path& p : seen_) names.push_back(p.filename().string());
    return std::to_string(names.size()) + " models: " + Join(names, ", ");
}

}  // namespace velmora::check
