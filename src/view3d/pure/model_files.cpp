/*
 * Loads models from a scenario folder or from a direct path and reports problems in a
 * ModelFileResult instead of throwing. Both entry points end in LoadFound, which reads the file
 * within the model size limit and parses it. Textures are read through ScenarioTextureReader,
 * which ties each lookup to a root folder and the model's own folder. RunModelCheck prints counts
 * for one model file.
 */
#include "view3d/pure/model_files.h"

#include "files/paths.h"

namespace velmora {
namespace {

std::string Explain(const FileProblem& problem) {
    // Only the file name is kept, not the full path.
    return problem.file.filename().string() + ": " + problem.reason;
}

// root is the folder textures must stay inside: the scenario folder, or the
// model's own folder for a model named directly.
// textures, when given, are the ones already read for the model.
ModelFileResult LoadFound(const std::filesystem::path& root, const std::filesystem::path& path,
                          view3d::TextureCache* textures) {
    ModelFileResult result;
    // The path is set before any failure, so even a failed result names its file.
    result.path = path;
    FileProblem problem;
    auto bytes = ReadLimitedFile(path, FileKind::kModel, &problem);
    if (!bytes) {
        result.error = Explain(problem);
        return result;
    }
    // Built on every call but used only when no cache is passed in; names resolve from the model's
    // folder and stay inside root.
    view3d::TextureCache own(ScenarioTextureReader(root, path.parent_path()));
    view3d::MqoError error;
    result.model =
        view3d::LoadModel(*bytes, path.filename().string(), textures ? *textures : own, &error);
    if (!result.model) {
        result.error = error.message;
        result.line = error.line;
        // The parser's line and reason are kept next to the message.
        result.reason = error.reason;
    }
    return result;
}

}  // namespace

view3d::TextureFileReader ScenarioTextureReader(const std::filesystem::path& root,
                                                const std::filesystem::path& folder) {
    // root and folder are captured by value so the reader outlives this call; why is filled only
    // when given and the read fails.
    return [root, folder](const std::string& name, std::string* why) -> std::optional<std::string> {
        FileProblem problem;
        auto bytes = ReadScenarioFile(root, folder, name, FileKind::kPicture, &problem);
        if (!bytes && why) *why = problem.reason;
        return bytes;
    };
}

ModelFileResult LoadScenarioModel(const std::filesystem::path& scenarioFolder,
                                  const std::string& name) {
    FileProblem problem;
    // An empty name gives a missing result with an empty error and no lookup at all.
    auto found = name.empty() ? std::nullopt
                              : LocateScenarioFile(scenarioFolder, scenarioFolder,
                                                   "3Dimage\\" + name, FileKind::kModel, &problem);
    if (!found) {
        ModelFileResult result;
        result.missing = true;
        result.error = name.empty() ? std::string() : Explain(problem);
        return result;
    }
    return LoadFound(scenarioFolder, *found, nullptr);
}

ModelFileResult LoadModelFile(const std::filesystem::path& file, view3d::TextureCache* textures) {
    std::error_code ec;
    // A failed existence check counts as missing rather than throwing.
    if (!std::filesystem::exists(file, ec)) {
        ModelFileResult result;
        result.missing = true;
        result.path = file;
        result.error = file.string() + ": ファイルがありません";
        return result;
    }
    // A model named directly has its own folder as the root for textures.
    return LoadFound(file.parent_path(), file, textures);
}

int RunModelCheck(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    ModelFileResult result = LoadModelFile(file);
    // Exit code 1 writes the error to err; exit code 0 writes one summary line to out.
    if (!result.model) {
        err << result.error << "\n";
        return 1;
    }
    const view3d::Model& m = *result.model;
    out << "objects " << m.objects.size() << " materials " << m.documentMaterials << " triangles "
        << m.TriangleCount() << " vertices " << m.VertexCount() << "\n";
    return 0;
}

}  // namespace velmora
