#include "scenario/check/model_check.h"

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
// drawn untextured.
void CheckTexture(CheckRun& run, const fs::path& model, int line, const std::string& name) {
    std::string ext = LowerAscii(fs::path(name).extension().string());
    if (ext != ".bmp" && ext != ".jpg" && ext != ".png") {
        run.Warn(model, line,
                 "テクスチャ" + Quoted(name) + "は bmp・jpg・png のどれでもないため貼られません");
        return;
    }
    // Read and decoded as the game does: what passes here is drawn there.
    FileProblem problem;
    std::optional<std::string> bytes;
    if (auto found =
            LocateScenarioFile(run.Root(), model.parent_path(), name, FileKind::kPicture, &problem)) {
        bytes = ReadLimitedFile(*found, FileKind::kPicture, &problem);
    }
    if (!bytes) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + ": " + problem.reason);
        return;
    }
    std::string why;
    if (!view3d::DecodeTexture(name, *bytes, &why)) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + "は貼られません: " + why);
    }
}

// Checks the outer shape a model reader relies on: the two header lines,
// chunks that open with "{" and close with "}", at least one object, and
// the end marker the reader never reads; and the materials' textures.
void CheckModelShape(CheckRun& run, const fs::path& model, const std::vector<std::string>& lines) {
    if (lines.empty() || LowerAscii(lines[0]) != "metasequoia document") {
        run.Error(model, 1, "Metasequoia Document の見出しがありません");
        return;
    }
    if (lines.size() < 2 ||
        (LowerAscii(lines[1]) != "format text ver 1.0" && LowerAscii(lines[1]) != "format text ver 1.1")) {
        run.Error(model, 2, "「Format Text Ver 1.0」(または 1.1) の文書ではありません");
        return;
    }
    int depth = 0;
    int opened_at = 0;
    bool has_object = false;
    bool in_materials = false;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = Trimmed(lines[i]);
        int number = static_cast<int>(i) + 1;
        if (!line.empty() && line.front() == '}') {
            if (--depth < 0) {
                run.Error(model, number, "開いていないチャンクを「}」で閉じています");
                return;
            }
        } else if (!line.empty() && line.back() == '{') {
            if (depth == 0) {
                opened_at = number;
                std::string chunk = LowerAscii(line.substr(0, line.find_first_of(" \t")));
                has_object = has_object || chunk == "object";
                in_materials = chunk == "material";
            }
            ++depth;
        } else if (depth == 1 && in_materials) {
            for (const std::string& name : TextureNames(line))
                CheckTexture(run, model, number, name);
        }
    }
    if (depth > 0) {
        run.Error(model, opened_at, "チャンクが「}」で閉じられていません");
        return;
    }
    if (!has_object) run.Warn(model, 0, "Object チャンクがないため何も描かれません");
    if (LowerAscii(lines.back()) != "eof") {
        run.Warn(model, static_cast<int>(lines.size()),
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
    CheckModelShape(run_, *found, SplitLines(*bytes));
    if (run_.Errors() != errorsBefore) return;
    // The shape is sound: the game's own reader must take it too.
    ModelFileResult loaded = LoadModelFile(*found);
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
