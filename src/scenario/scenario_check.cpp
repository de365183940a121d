/*
 * Checks a scenario the way the game would load it, and prints every problem found, sorted by file
 * and then by line. RunScenarioCheck finds the target and reads plane.dat and ship.dat into one
 * GameState, along with the models they name. Then, for each SNR folder, it decodes the map and
 * land mask, reads every side file of every variant into that same state, and runs each script
 * through the game's parser with a ScriptCheck listener attached. CheckRun gathers the findings
 * from all of these steps and prints them only at Close. The order matters: class names, aircraft
 * type counts and the land mask all come from the shared state, so the unit data must be loaded
 * before the side files and scripts.
 */
#include "scenario/scenario_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "files/midi_file.h"
#include "files/ogg_container.h"
#include "files/paths.h"
#include "files/picture.h"
#include "files/wave_decoder.h"
#include "model/fleet_ops.h"
#include "model/game_state.h"
#include "model/labels.h"
#include "model/file_encoding.h"
#include "model/text.h"
#include "view3d/pure/model_files.h"
#include "scenario/diagnostics.h"
#include "scenario/land_mask.h"
#include "scenario/script.h"
#include "scenario/unit_data.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// A create line must split into exactly this many words, the command word included; ReadCreate
// reports any other count as an error.
constexpr int kCreateWords = 15;
// Aircraft type number meaning "no aircraft". A create word or a zero-count side-file type with
// this value is not reported as missing from plane.dat.
constexpr int kNoAircraftType = 255;
constexpr int kBaseCoastReach = 5;  // pixels a base may lie off the coast
constexpr int kComputerBaseLast = 20;  // transports sail for bases in 13..20
// The largest storm count setcloud accepts without a warning.
constexpr int kMostStormCells = 23;
// A telop line shows at most this many words after its command word.
constexpr int kCaptionWords = 5;

// ---------------------------------------------------------------- output

// One run of the checker: where names are shown from, where lines go, and
// what was found. Findings are printed at the end, file by file in the order
// the files were first named, by line within a file, as an author mends them.
class CheckRun {
  public:
    // root_ is the base that Shown strips from every reported path. verbose_ decides whether
    // Summary prints anything.
    CheckRun(fs::path root, std::ostream& out, bool verbose)
        : root_(std::move(root)), out_(out), verbose_(verbose) {}

    const fs::path& Root() const { return root_; }

    // Gives the path relative to the root when lexically_relative can build one, and the path as
    // given otherwise, always with forward slashes. Example: root /s and p /s/A/ship.dat give
    // "A/ship.dat"; a path on another drive has an empty relative form and is shown whole.
    std::string Shown(const fs::path& p) const {
        fs::path relative = p.lexically_relative(root_);
        return (relative.empty() ? p : relative).generic_string();
    }

    // Error and Warn only record a finding; nothing is printed until Close.
    void Error(const fs::path& file, int line, const std::string& message) {
        Add({Severity::kError, file.string(), line, message});
    }
    void Warn(const fs::path& file, int line, const std::string& message) {
        Add({Severity::kWarning, file.string(), line, message});
    }

    // What a file gave; shown only with --verbose.
    void Summary(const fs::path& file, const std::string& text) {
        if (verbose_) out_ << Shown(file) << ": " << text << '\n';
    }

    // Reader findings keep their own severity and line. Their file goes through Shown in Add like
    // every other finding.
    void Report(const Diagnostics& diag) {
        for (const Finding& f : diag.Findings()) Add(f);
    }
    void Report(const Finding& f) { Add(f); }

    // Runs one reader; a file that cannot be read is reported, not thrown.
    // True when the file was read.
    template <typename Reader>
    bool Load(const fs::path& file, Reader reader) {
        // The reader's findings are reported whether or not it throws. On a ScenarioError the
        // thrown message follows them at its own line and the result is false. Any other exception
        // leaves this function.
        Diagnostics diag;
        try {
            reader(file, diag);
        } catch (const ScenarioError& e) {
            Report(diag);
            Error(file, e.line(), e.message());
            return false;
        }
        Report(diag);
        return true;
    }

    // Counts every error recorded so far, including those that came through Report. ModelCheck
    // compares the count before and after a check to learn whether that check found errors.
    int Errors() const { return errors_; }

    // stable_sort keeps findings of the same file and line in the order they were recorded. at()
    // finds every file, because Add entered each finding's file. The totals line is printed even
    // with no findings, e.g. "0 errors, 0 warnings".
    void Close() {
        std::stable_sort(findings_.begin(), findings_.end(),
                         [&](const Finding& a, const Finding& b) {
                             int file_a = file_order_.at(a.file);
                             int file_b = file_order_.at(b.file);
                             return file_a != file_b ? file_a < file_b : a.line < b.line;
                         });
        for (const Finding& f : findings_) out_ << FormatFinding(f) << '\n';
        out_ << errors_ << " errors, " << warnings_ << " warnings\n";
    }

  private:
    // The file is made relative before it keys file_order_, so every finding about one file shares
    // one rank. emplace keeps an existing rank, so the rank is the order of first appearance.
    // Example: findings for b, a, b give b rank 0 and a rank 1.
    void Add(Finding f) {
        f.file = Shown(f.file);
        file_order_.emplace(f.file, static_cast<int>(file_order_.size()));
        (f.severity == Severity::kError ? errors_ : warnings_) += 1;
        findings_.push_back(std::move(f));
    }

    fs::path root_;
    std::ostream& out_;
    bool verbose_;
    std::vector<Finding> findings_;
    std::map<std::string, int> file_order_;
    int errors_ = 0;
    int warnings_ = 0;
};

// Wraps a word in full-width corner brackets for the Japanese messages.
std::string Quoted(std::string_view word) {
    return "「" + std::string(word) + "」";
}

// Puts the separator only after text has built up, so parts that leave it empty add none: {"",
// "a"} with ", " gives "a".
std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const auto& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// Only bytes A..Z change; every other byte, including bytes of multibyte text, is kept as it is.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

// Uses the same integer test as the script reader and discards the value, so a word passes here
// exactly when the reader can read it.
bool IsInteger(std::string_view word) {
    int value = 0;
    return ParseScriptInteger(word, value);
}

// The whole word must be consumed by strtod: "1.5" passes, while "1.5x" and "" fail.
bool IsReal(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

// ---------------------------------------------------------------- targets

fs::path Normalised(const fs::path& p) {
    // When absolute() fails, the path is kept as given. lexically_normal then removes "." and ".."
    // without touching the disk.
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path normal = absolute.lexically_normal();
    // "folder/" ends in an empty name; its parent is the folder itself.
    if (normal.filename().empty() && normal.has_parent_path()) normal = normal.parent_path();
    return normal;
}

bool IsDirectory(const fs::path& p) {
    // The error_code overload turns a missing or unreadable path into false rather than an
    // exception.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Extensions are compared case-insensitively, so ".SNR" counts, and a directory named like a
// script is left out. An unopenable folder ends the loop at once and gives an empty list; sorting
// fixes the order in which scripts are checked.
std::vector<fs::path> SnrFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (LowerAscii(it->path().extension().string()) == ".snr" && !IsDirectory(it->path())) {
            found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool IsSnrFolder(const fs::path& folder) {
    // A folder counts when it has a ShipData directory, in any letter case, or at least one script
    // of its own.
    auto ship_data = FindCaseInsensitive(folder, "ShipData");
    return (ship_data && IsDirectory(*ship_data)) || !SnrFilesIn(folder).empty();
}

// Looks only at direct children of the scenario folder; deeper folders are not searched.
std::vector<fs::path> SnrFoldersUnder(const fs::path& scenario_folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(scenario_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsDirectory(it->path()) && IsSnrFolder(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Scripts are listed folder by folder in SnrFolders order, each folder's list already sorted by
// SnrFilesIn.
CheckTarget TargetOfFolders(fs::path scenario_folder, std::vector<fs::path> snr_folders) {
    CheckTarget target{std::move(scenario_folder), std::move(snr_folders), {}};
    for (const fs::path& folder : target.SnrFolders) {
        for (fs::path& script : SnrFilesIn(folder)) target.Scripts.push_back(std::move(script));
    }
    return target;
}

// ---------------------------------------------------------------- columns

struct TextColumn {
    // Position in the columns SplitColumns returns for the line.
    std::size_t index;
    std::size_t capacity;  // bytes in CP932; 0 for no limit
};

// What one line of a data file must hold.
struct ColumnLayout {
    // The fewest columns a line may have; columns past this are not looked at.
    std::size_t count;
    // Passed to SplitColumns, and lets SeparatorsFit accept a line that starts with a blank.
    bool skip_leading_separators;
    // Columns that must read as integers; a bad one is reported and read as 0.
    std::vector<std::size_t> integers;
    std::vector<std::size_t> bytes;  // integers that keep only their low 8 bits
    std::vector<TextColumn> texts;
};

// plane.dat: 21 columns, leading blanks allowed. The line checks also read column 8 as the stealth
// class, 10 as the model file, 11 as evasion and 13 as range.
const ColumnLayout kAircraftLayout{
    21,
    true,
    {0, 5, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
    {},
    {{1, 255}, {2, 30}, {4, 30}, {6, 30}, {8, 30}, {9, 50}, {10, 30}}};

// ship.dat: column 0 is the ship type, 1 the class name, 21 the speed (a byte column, so 0..255),
// 23 the weapon key matched against aircraft names, and 24 the model file.
const ColumnLayout kShipClassLayout{25,
                                    false,
                                    {0, 4, 5, 6, 7, 8, 9, 15, 16, 19, 20, 22},
                                    {10, 11, 12, 13, 14, 17, 18, 21},
                                    {{1, 40}, {2, 30}, {3, 10}, {23, 40}, {24, 30}}};

// Side files: column 0 is the fleet, 1 the class name and 3 the supplies. Columns 6..11 are three
// count/type pairs of aircraft, and column 7 is the patrol fighter type.
const ColumnLayout kSideFileLayout{12, false, {0, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}, {{2, 40}}};

bool IsBlankLine(std::string_view line) {
    // An empty line counts as blank. A tab makes a line not blank, so it goes on to SeparatorsFit
    // and is reported there.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\r'; });
}

// A tab or a leading blank shifts every column; said once, instead of the
// column errors it would cause. False when the line has one.
bool SeparatorsFit(CheckRun& run, const fs::path& file, int line, std::string_view text,
                   const ColumnLayout& layout) {
    // A tab anywhere in the line is enough to stop the line's column checks.
    if (text.find('\t') != std::string_view::npos) {
        run.Error(file, line,
                  "タブ文字は列の区切りになりません (列は半角空白で区切ってください)");
        return false;
    }
    // A leading blank matters only for layouts that do not skip leading separators, where it makes
    // column 0 empty.
    if (!layout.skip_leading_separators && !text.empty() && text.front() == ' ') {
        run.Error(file, line,
                  "行頭の空白のため列 0 が空になり、列がすべて 1 つずれます "
                  "(行頭の空白を消してください)");
        return false;
    }
    return true;
}

// Checks the columns of one line; false when the line is too short to be
// checked further.
bool CheckColumns(CheckRun& run, const fs::path& file, int line,
                  const std::vector<std::string>& columns, const ColumnLayout& layout) {
    // Stopping here keeps the later indexing in bounds: in each layout every listed column is
    // below count.
    if (columns.size() < layout.count) {
        run.Error(file, line,
                  "列が足りません: " + std::to_string(layout.count) + " 列必要ですが " +
                      std::to_string(columns.size()) + " 列です");
        return false;
    }
    // Bad integers do not stop the line; each one is reported and the remaining checks still run.
    for (std::size_t i : layout.integers) {
        if (!IsInteger(columns[i])) {
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の" + Quoted(columns[i]) +
                          "は整数ではありません (0 として読まれます)");
        }
    }
    // Out-of-range bytes are shown with the value the game keeps. Example: 300 is reported as
    // becoming 300 & 0xFF = 44, and -1 as becoming 255.
    for (std::size_t i : layout.bytes) {
        int value = 0;
        if (!ParseScriptInteger(columns[i], value)) {
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の" + Quoted(columns[i]) +
                          "は整数ではありません (0 として読まれます)");
        } else if (value < 0 || value > 255) {
            run.Error(file, line,
                      "列 " + std::to_string(i) + " の " + std::to_string(value) +
                          " は 0～255 の範囲外です (下位 8 ビットの " +
                          std::to_string(value & 0xFF) + " になります)");
        }
    }
    for (const TextColumn& text : layout.texts) {
        // A capacity of 0 means no limit. Length is counted in CP932 bytes, so a full-width
        // character counts two: 16 of them make 32 bytes and are cut at a 30-byte limit.
        if (text.capacity > 0 && Cp932Length(columns[text.index]) > text.capacity) {
            run.Warn(file, line,
                     "列 " + std::to_string(text.index) + " の" + Quoted(columns[text.index]) +
                         "は " + std::to_string(text.capacity) +
                         " バイトを超えるため切り詰められます");
        }
    }
    // True even after errors; only a line too short to index tells the caller to skip its later
    // checks.
    return true;
}

// The file's lines; reported and nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(CheckRun& run, const fs::path& file) {
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(file, FileKind::kData, &problem);
    if (!bytes) {
        run.Error(file, 0, problem.reason);
        return std::nullopt;
    }
    return SplitLines(DecodeFileText(*bytes));
}

// A file of the scenario found the way the game finds it; an error at the
// file itself when it cannot be had.
std::optional<fs::path> LocateOwnFile(CheckRun& run, const fs::path& folder,
                                      const std::string& name, FileKind kind) {
    FileProblem problem;
    auto found = LocateScenarioFile(run.Root(), folder, name, kind, &problem);
    if (!found) run.Error(problem.file, 0, problem.reason);
    return found;
}

// ---------------------------------------------------------------- media and models

// Media named by the script, read with the game's own readers.
enum class MediaKind { kMusic, kCue, kClip };

struct MediaFolder {
    const char* folder;
    FileKind kind;
};

MediaFolder FolderOf(MediaKind kind) {
    // Maps each kind to the folder its names are looked up under and to the FileKind used to
    // locate and read it. kClip leaves the switch and takes the final return, so every kind
    // returns a folder.
    switch (kind) {
        case MediaKind::kMusic:
            return {"Midi", FileKind::kMusic};
        case MediaKind::kCue:
            return {"Wave", FileKind::kCue};
        case MediaKind::kClip:
            break;
    }
    return {"Movie", FileKind::kClip};
}

// Resolves a name read from a scenario under one of its folders; reports
// at (file, line) why it cannot be had.
std::optional<fs::path> ResolveNamed(CheckRun& run, const std::string& folder,
                                     const std::string& name, FileKind kind, const fs::path& file,
                                     int line) {
    FileProblem problem;
    // The name is looked up from the root with a backslash join and shown with a slash. A failure
    // is reported at the script or data line that named the file, not at the file itself.
    auto found = LocateScenarioFile(run.Root(), run.Root(), folder + "\\" + name, kind, &problem);
    if (!found) run.Error(file, line, folder + "/" + name + ": " + problem.reason);
    return found;
}

// The cue as the game decodes it; the guide asks for 16-bit PCM.
void CheckCue(CheckRun& run, const fs::path& found, const std::string& bytes) {
    std::string why;
    // An undecodable file is an error. Any source depth other than 16 bits is a warning, and a
    // depth of 0 gets its own wording.
    auto sound = media::DecodeSound(bytes, &why);
    if (!sound) {
        run.Error(found, 0, "WAVE として読めません: " + why);
    } else if (sound->sourceBits != 16) {
        run.Warn(
            found, 0,
            sound->sourceBits == 0
                ? std::string("16 ビット PCM ではありません (16 ビット PCM で保存してください)")
                : std::to_string(sound->sourceBits) +
                      " ビットの音です (16 ビット PCM で保存してください)");
    }
}

void CheckMediaFile(CheckRun& run, MediaKind kind, const std::string& name, const fs::path& file,
                    int line) {
    MediaFolder where = FolderOf(kind);
    auto found = ResolveNamed(run, where.folder, name, where.kind, file, line);
    if (!found) return;
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(*found, where.kind, &problem);
    if (!bytes) {
        run.Error(*found, 0, problem.reason);
        return;
    }
    std::string why;
    switch (kind) {
        case MediaKind::kMusic:
            if (!media::IsPlayableMidi(*bytes, &why)) run.Error(*found, 0, why);
            break;
        case MediaKind::kCue:
            CheckCue(run, *found, *bytes);
            break;
        case MediaKind::kClip:
            if (!media::IsWholeOggFile(*bytes, &why)) run.Error(*found, 0, why);
            break;
    }
}

// Strips spaces and tabs from both ends; used so indented chunk lines are judged by their first
// and last characters.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    return line;
}

// The file names a material line gives for tex("..."), aplane("...") and
// bump("...").
std::vector<std::string> TextureNames(std::string_view line) {
    std::vector<std::string> names;
    // Keys are searched one after another, so the names come out as every tex, then every aplane,
    // then every bump, rather than in line order.
    for (std::string_view key : {"tex(\"", "aplane(\"", "bump(\""}) {
        for (std::size_t at = line.find(key); at != std::string_view::npos;
             at = line.find(key, at + 1)) {
            // A key counts only at the start of the line or after a blank, so a word that merely
            // ends in "tex(" is passed over.
            if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t') continue;
            std::size_t start = at + key.size();
            std::size_t end = line.find('"', start);
            // An empty name or one with no closing quote is skipped.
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
    // The extension is compared case-insensitively; any other extension is warned about and the
    // file is not read.
    std::string ext = LowerAscii(fs::path(name).extension().string());
    if (ext != ".bmp" && ext != ".jpg" && ext != ".png") {
        run.Warn(model, line,
                 "テクスチャ" + Quoted(name) + "は bmp・jpg・png のどれでもないため貼られません");
        return;
    }
    // Read and decoded as the game does: what passes here is drawn there.
    FileProblem problem;
    std::optional<std::string> bytes;
    // Texture names are looked up from the model's own folder, not from the scenario root.
    if (auto found =
            LocateScenarioFile(run.Root(), model.parent_path(), name, FileKind::kPicture, &problem)) {
        bytes = ReadLimitedFile(*found, FileKind::kPicture, &problem);
    }
    // bytes stays empty when either the lookup or the read failed; problem.reason comes from
    // whichever call failed.
    if (!bytes) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + ": " + problem.reason);
        return;
    }
    std::string why;
    // A texture that cannot be decoded is only a warning, like a missing one, because the model is
    // still drawn.
    if (!view3d::DecodeTexture(name, *bytes, &why)) {
        run.Warn(model, line, "テクスチャ" + Quoted(name) + "は貼られません: " + why);
    }
}

// Checks the outer shape a model reader relies on: the two header lines,
// chunks that open with "{" and close with "}", at least one object, and
// the end marker the reader never reads; and the materials' textures.
void CheckModelShape(CheckRun& run, const fs::path& model, const std::vector<std::string>& lines) {
    // The header lines must match the whole line, in any letter case. A bad header stops the
    // check, so no later line is looked at.
    if (lines.empty() || LowerAscii(lines[0]) != "metasequoia document") {
        run.Error(model, 1, "Metasequoia Document の見出しがありません");
        return;
    }
    if (lines.size() < 2 ||
        (LowerAscii(lines[1]) != "format text ver 1.0" && LowerAscii(lines[1]) != "format text ver 1.1")) {
        run.Error(model, 2, "「Format Text Ver 1.0」(または 1.1) の文書ではありません");
        return;
    }
    // depth counts open chunks. Only top-level chunks set opened_at and the chunk name, so chunks
    // nested in an object never change in_materials.
    int depth = 0;
    int opened_at = 0;
    bool has_object = false;
    bool in_materials = false;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::string_view line = Trimmed(lines[i]);
        int number = static_cast<int>(i) + 1;
        // Closing is tested first, so a line that starts with "}" closes a chunk even if it also
        // ends with "{".
        if (!line.empty() && line.front() == '}') {
            // The first stray "}" ends the check; later lines are not examined.
            if (--depth < 0) {
                run.Error(model, number, "開いていないチャンクを「}」で閉じています");
                return;
            }
        } else if (!line.empty() && line.back() == '{') {
            if (depth == 0) {
                opened_at = number;
                // The chunk name is the first word, lowered: "Material 3 {" gives "material".
                std::string chunk = LowerAscii(line.substr(0, line.find_first_of(" \t")));
                has_object = has_object || chunk == "object";
                // Each new top-level chunk resets in_materials, so textures are read only from
                // lines directly inside a material chunk, at depth 1.
                in_materials = chunk == "material";
            }
            ++depth;
        } else if (depth == 1 && in_materials) {
            for (const std::string& name : TextureNames(line))
                CheckTexture(run, model, number, name);
        }
    }
    // opened_at holds the last top-level chunk opened, which is reported as the unclosed one.
    if (depth > 0) {
        run.Error(model, opened_at, "チャンクが「}」で閉じられていません");
        return;
    }
    // These warnings are reached only once the braces balance.
    if (!has_object) run.Warn(model, 0, "Object チャンクがないため何も描かれません");
    // The last line is compared as a whole, in any letter case, and a warning is placed at that
    // line's number.
    if (LowerAscii(lines.back()) != "eof") {
        run.Warn(model, static_cast<int>(lines.size()),
                 "最後の行が Eof ではありません (最後の行は読まれないため、Eof の行を足してください)");
    }
}

// Model files checked so far; a file several classes share is read once.
class ModelCheck {
  public:
    explicit ModelCheck(CheckRun& run) : run_(run) {}

    // An empty model name is reported at the data line that should have given it.
    void Check(const std::string& name, const fs::path& file, int line) {
        if (name.empty()) {
            run_.Error(file, line, "モデルファイル名がありません");
            return;
        }
        auto found = ResolveNamed(run_, "3Dimage", name, FileKind::kModel, file, line);
        // Names are resolved every time, so a missing file is reported at each line that names it.
        // A resolved path already in seen_ is not read again, so each file's content is checked
        // once.
        if (!found || !seen_.insert(*found).second) return;
        FileProblem problem;
        std::optional<std::string> bytes = ReadLimitedFile(*found, FileKind::kModel, &problem);
        if (!bytes) {
            run_.Error(*found, 0, problem.reason);
            return;
        }
        // The game's loader runs only when the shape check added no errors; warnings do not block
        // it. The error count is compared because CheckModelShape returns nothing.
        const int errorsBefore = run_.Errors();
        CheckModelShape(run_, *found, SplitLines(*bytes));
        if (run_.Errors() != errorsBefore) return;
        // The shape is sound: the game's own reader must take it too.
        ModelFileResult loaded = LoadModelFile(*found);
        if (!loaded.model) {
            // The loader's reason is preferred and its error text is the fallback; the line is the
            // one the loader gave.
            run_.Error(*found, loaded.line, loaded.reason.empty() ? loaded.error : loaded.reason);
        } else {
            run_.Summary(*found, "objects " + std::to_string(loaded.model->objects.size()) + " triangles " +
                                     std::to_string(loaded.model->TriangleCount()));
        }
    }

    // The model files read, by name.
    std::string Summary() const {
        // Lists filenames in path order. Files that failed to read are included, because seen_ is
        // filled before reading.
        std::vector<std::string> names;
        for (const fs::path& p : seen_) names.push_back(p.filename().string());
        return std::to_string(names.size()) + " models: " + Join(names, ", ");
    }

  private:
    CheckRun& run_;
    std::set<fs::path> seen_;
};

// ---------------------------------------------------------------- unit data

std::string AircraftTypeSummary(const GameState& state) {
    std::vector<std::string> names;
    // Built from the types ReadAircraftTypes left in state, not from the text lines.
    for (int i = 0; i < state.AircraftTypeCount; ++i) {
        names.push_back(state.AircraftTypeTable[static_cast<std::size_t>(i)].Name.str());
    }
    return std::to_string(state.AircraftTypeCount) + " aircraft types: " + Join(names, ", ");
}

std::string ShipClassSummary(const GameState& state) {
    // ShipClassLast is the index of the last class, so the count is one more; -1 gives "0 ship
    // classes".
    std::vector<std::string> names;
    for (int i = 0; i <= state.ShipClassLast; ++i) {
        const TShip& cls = state.ShipClassTable[static_cast<std::size_t>(i)];
        names.push_back(cls.Name.str() + "(" +
                        std::string(LabelAt(ShipTypeLabels, cls.ShipType())) + ")");
    }
    return std::to_string(state.ShipClassLast + 1) + " ship classes: " + Join(names, ", ");
}

bool IsAircraftTypeName(const GameState& state, std::string_view name) {
    // Exact name match against the loaded aircraft types; used to test ship.dat's weapon key.
    for (int i = 0; i < state.AircraftTypeCount; ++i) {
        if (state.AircraftTypeTable[static_cast<std::size_t>(i)].Name == name) return true;
    }
    return false;
}

void WarnBlankRecord(CheckRun& run, const fs::path& file, int line, const char* what) {
    run.Warn(
        file, line,
        std::string("空行も中身のない") + what + " " + std::to_string(line - 1) + " 番になります");
}

// The ranges the guide gives for plane.dat.
void CheckAircraftValues(CheckRun& run, const fs::path& file, int line,
                         const std::vector<std::string>& columns) {
    // Evasion must lie in 1..6; it is compared with a six-sided die.
    int evasion = ColumnInt(columns, 11);
    if (evasion < 1 || evasion > 6) {
        run.Warn(file, line,
                 "列 11 の回避 (防御力) " + std::to_string(evasion) +
                     " は 1～6 の外です (6 面のさいころと比べる値です)");
    }
    // The stealth word must match one of the three names exactly; anything else is read as
    // non-stealth.
    static const std::set<std::string> stealth{"非ステルス", "ステルス", "ビジュアルステルス"};
    if (stealth.count(columns[8]) == 0) {
        run.Warn(file, line,
                 "列 8 のステルス区分" + Quoted(columns[8]) +
                     "は 非ステルス・ステルス・ビジュアルステルス のどれでもないため "
                     "非ステルスになります");
    }
}

// Bases never move, but the computer splits ships slower than 10 off their
// fleet; a warship of speed 0 holds its whole fleet in place.
void CheckClassSpeed(CheckRun& run, const fs::path& file, int line, int type, int speed) {
    // Only base and anti-aircraft types are tested for speed under 10, and only types from
    // kCarrier to kDestroyer for speed 0; other types are not checked here.
    if ((type == kGroundBase || type == kAntiAircraftSite) && speed < 10) {
        run.Warn(file, line,
                 "基地・防空陣地の速力 " + std::to_string(speed) +
                     " は 10 未満です (敵軍の計画が艦隊から切り離します: 10 以上にしてください)");
    } else if (type >= kCarrier && type <= kDestroyer && speed == 0) {
        run.Warn(file, line, "戦闘艦の速力が 0 です (艦隊は最も遅い艦の速さで動くため動けません)");
    }
}

void CheckAircraftLines(CheckRun& run, const fs::path& file, ModelCheck& models) {
    // Lines past kTableSize are not checked. A line rejected by SeparatorsFit or CheckColumns also
    // skips its range, value and model checks.
    auto lines = ReadTextLines(run, file);
    if (!lines) return;
    std::size_t count = std::min(lines->size(), static_cast<std::size_t>(kTableSize));
    for (std::size_t i = 0; i < count; ++i) {
        int number = static_cast<int>(i) + 1;
        if (IsBlankLine((*lines)[i])) {
            WarnBlankRecord(run, file, number, "機種");
            continue;
        }
        if (!SeparatorsFit(run, file, number, (*lines)[i], kAircraftLayout)) continue;
        auto columns = SplitColumns((*lines)[i], kAircraftLayout.skip_leading_separators);
        if (!CheckColumns(run, file, number, columns, kAircraftLayout)) continue;
        // A negative range is only warned about, since the game reads it as 0.
        if (ColumnInt(columns, 13) < 0) {
            run.Warn(file, number,
                     "列 13 の航続距離 " + columns[13] + " は負のため 0 として読みます");
        }
        CheckAircraftValues(run, file, number, columns);
        models.Check(columns[10], file, number);
    }
}

void CheckShipClassLines(CheckRun& run, const GameState& state, const fs::path& file,
                         ModelCheck& models) {
    auto lines = ReadTextLines(run, file);
    if (!lines) return;
    // Maps each class name to the first line that used it.
    std::map<std::string, int> first_line_of_name;
    std::size_t count = std::min(lines->size(), static_cast<std::size_t>(kTableSize));
    for (std::size_t i = 0; i < count; ++i) {
        int number = static_cast<int>(i) + 1;
        if (IsBlankLine((*lines)[i])) {
            WarnBlankRecord(run, file, number, "艦級");
            continue;
        }
        if (!SeparatorsFit(run, file, number, (*lines)[i], kShipClassLayout)) continue;
        auto columns = SplitColumns((*lines)[i], kShipClassLayout.skip_leading_separators);
        if (!CheckColumns(run, file, number, columns, kShipClassLayout)) continue;
        int type = ColumnInt(columns, 0);
        // A bad type is reported, but the line's remaining checks still run.
        if (type < kCarrier || type > kAntiAircraftSite) {
            run.Error(file, number, "艦種 " + std::to_string(type) + " は 1～7 ではありません");
        }
        CheckClassSpeed(run, file, number, type, ColumnInt(columns, 21));
        auto [at, inserted] = first_line_of_name.emplace(columns[1], number);
        if (!inserted) {
            run.Error(file, number,
                      "艦級名" + Quoted(columns[1]) + "は " + std::to_string(at->second) +
                          " 行目と重複しています (最初の艦級が使われます)");
        }
        // The weapon key is looked up among the aircraft types already loaded into state from
        // plane.dat.
        if (!IsAircraftTypeName(state, columns[23])) {
            run.Error(file, number,
                      "兵装キー" + Quoted(columns[23]) + "に当たる機種が plane.dat にありません");
        }
        models.Check(columns[24], file, number);
    }
}

// Loads plane.dat and ship.dat into state and checks them line by line,
// with the model file of every type and class. False when one is missing.
bool CheckUnitData(CheckRun& run, GameState& state, const fs::path& scenario_folder) {
    // Both files are loaded before either is checked line by line, so ship.dat's checks see the
    // aircraft types. One ModelCheck serves both files, so a model shared by an aircraft type and
    // a ship class is read once.
    ModelCheck models(run);
    auto plane = LocateOwnFile(run, scenario_folder, "plane.dat", FileKind::kData);
    // && skips Load when the file was not found; the line checks below run only for a file whose
    // reader did not throw.
    bool planes_read = plane && run.Load(*plane, [&](const fs::path& p, Diagnostics& d) {
        ReadAircraftTypes(state, p, d);
    });
    auto ship = LocateOwnFile(run, scenario_folder, "ship.dat", FileKind::kData);
    bool ships_read = ship && run.Load(*ship, [&](const fs::path& p, Diagnostics& d) {
        ReadShipClasses(state, p, d);
    });
    if (planes_read) {
        run.Summary(*plane, AircraftTypeSummary(state));
        CheckAircraftLines(run, *plane, models);
    }
    if (ships_read) {
        run.Summary(*ship, ShipClassSummary(state));
        CheckShipClassLines(run, state, *ship, models);
    }
    // Printed only with --verbose, under the 3Dimage folder path.
    run.Summary(scenario_folder / "3Dimage", models.Summary());
    return planes_read && ships_read;
}

// ---------------------------------------------------------------- side files

enum class Side { kPlayer, kComputer };

char SideLetter(Side side) {
    // The prefix of the side file names: j for the player, a for the computer.
    return side == Side::kPlayer ? 'j' : 'a';
}

int FirstFleetOf(Side side) {
    // The player holds fleets 0..kPlayerFleetLast, and the computer holds the rest up to
    // kFleetCount - 1.
    return side == Side::kPlayer ? 0 : kPlayerFleetLast + 1;
}

int LastFleetOf(Side side) {
    return side == Side::kPlayer ? kPlayerFleetLast : kFleetCount - 1;
}

Side SideOfFleet(int fleet) {
    // Any index above kPlayerFleetLast counts as the computer's, so callers test the range first.
    return fleet <= kPlayerFleetLast ? Side::kPlayer : Side::kComputer;
}

// What the script check needs to know of a fleet that a side file fills.
struct FleetFacts {
    // Set once at least one line of the side file is accepted for the fleet.
    bool Filled = false;
    // Set from the game's reading of the file: an active fleet with an installation.
    bool IsBase = false;
    // The first accepted line for the fleet; fleet-level findings are placed there.
    int FirstLine = 0;
};

struct SideFileFacts {
    // True once the game's reader got through the file. When false, Fleets keeps its defaults and
    // the checks that need the file are skipped.
    bool Read = false;
    fs::path File;
    std::array<FleetFacts, kFleetCount> Fleets{};
};

// The fleets as the set-up leaves them just before the side files are read.
void ResetFleetsForSideFile(GameState& state) {
    // Each side file is read into fresh fleets, so the state after one file never carries ships
    // from the previous one.
    for (int i = 0; i < kFleetCount; ++i) {
        TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        fleet = TFleet{};
        fleet.Number = static_cast<std::uint8_t>(i);
        fleet.Speed = 255;
    }
}

// The computer's fleets 13..23 are named like the player's 0..10, and its
// last fleet is its base.
std::string FleetLabel(int index) {
    // Example with fleets 0..24: index 15 takes the label of player fleet 2 (15 - 12 - 1), and
    // index 24, the base, takes the label at kPlayerFleetLast.
    int within_side = index;
    if (index == kFleetCount - 1) {
        within_side = kPlayerFleetLast;
    } else if (index > kPlayerFleetLast) {
        within_side = index - kPlayerFleetLast - 1;
    }
    return std::string(LabelAt(FleetNameLabels, within_side));
}

std::string SideFileSummary(const GameState& state) {
    // Counts only active fleets, and their ships, as the reader left them.
    int fleets = 0;
    int ships = 0;
    std::vector<std::string> parts;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (!fleet.Active) continue;
        ++fleets;
        ships += fleet.ShipCount;
        parts.push_back(FleetLabel(i) + " [" + std::to_string(i) +
                        "]: " + std::to_string(fleet.ShipCount) + " ships, speed " +
                        std::to_string(fleet.Speed));
    }
    return std::to_string(fleets) + " fleets, " + std::to_string(ships) +
           " ships: " + Join(parts, "; ");
}

// One instance per side file. ships_ counts the accepted lines of each fleet across the whole
// file, and line_ holds the line being checked so every message can cite it.
class SideFileLineCheck {
  public:
    SideFileLineCheck(CheckRun& run, const GameState& state, const fs::path& file, Side side)
        : run_(run), state_(state), file_(file), side_(side) {}

    // Checks one line; the fleet it fills, or -1 when the game skips it.
    int Check(int line, const std::vector<std::string>& columns) {
        // The order matters: too few columns stop the line before the fleet is read, and a
        // rejected fleet stops it before its class and aircraft are checked.
        line_ = line;
        if (!CheckColumns(run_, file_, line, columns, kSideFileLayout)) return -1;
        int fleet = ColumnInt(columns, 0);
        // A fleet of the other side is reported as an error but still accepted and counted.
        if (!FleetFits(fleet)) return -1;
        int class_index = ClassOf(columns[1]);
        CheckAircraft(columns, class_index);
        return fleet;
    }

  private:
    bool FleetFits(int fleet) {
        // An index outside the table is only warned about; the game skips the line.
        if (fleet < 0 || fleet >= kFleetCount) {
            run_.Warn(file_, line_,
                      "艦隊番号 " + std::to_string(fleet) +
                          " は 0～24 の範囲外のため、この行は読み込みません");
            return false;
        }
        if (SideOfFleet(fleet) != side_) {
            run_.Error(file_, line_,
                       "艦隊番号 " + std::to_string(fleet) + " は " + SideLetter(side_) +
                           " ファイルの艦隊 (" + std::to_string(FirstFleetOf(side_)) + "～" +
                           std::to_string(LastFleetOf(side_)) + ") ではありません");
        }
        // The count goes up even past the limit, so the line after kShipSlots accepted lines, and
        // every later one for that fleet, is warned about and skipped.
        int& ships = ships_[static_cast<std::size_t>(fleet)];
        if (++ships > kShipSlots) {
            run_.Warn(file_, line_,
                      "艦隊 " + std::to_string(fleet) + " は既に " + std::to_string(kShipSlots) +
                          " 隻のため、この行は読み込みません");
            return false;
        }
        return true;
    }

    // The class index of a name; -1 (reported) when ship.dat has no such class.
    int ClassOf(const std::string& name) {
        // Without ship.dat every name would be reported; its absence is.
        if (state_.ShipClassLast < 0) return -1;
        // A name is taken as found only when the class at the returned index carries the same
        // name; otherwise it is reported and -1 is returned.
        int index = ClassIndexByName(state_, name);
        if (!(state_.ShipClassTable[static_cast<std::size_t>(index)].Name == name)) {
            run_.Error(file_, line_,
                       "艦級" + Quoted(name) + "が ship.dat にありません (最初の艦級になります)");
            return -1;
        }
        return index;
    }

    void CheckAircraft(const std::vector<std::string>& columns, int class_index) {
        // Columns 6/7, 8/9 and 10/11 are count/type pairs. A negative count is warned about and
        // treated as 0, both in the sum and in the type check. Example: 10, 8 and -2 give 18
        // aboard.
        int aboard = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            int count = ColumnInt(columns, 6 + 2 * j);
            int type = ColumnInt(columns, 7 + 2 * j);
            if (count < 0) {
                run_.Warn(file_, line_,
                          "列 " + std::to_string(6 + 2 * j) + " の機数 " + std::to_string(count) +
                              " は負のため 0 機として読みます");
                count = 0;
            }
            aboard += count;
            CheckAircraftType(7 + 2 * j, count, type);
        }
        // An unknown class has no capacity to compare against, so the total is not checked.
        if (class_index < 0) return;
        const TShip& cls = state_.ShipClassTable[static_cast<std::size_t>(class_index)];
        if (aboard > cls.AircraftCapacity) {
            run_.Error(file_, line_,
                       "搭載機数 " + std::to_string(aboard) + " が艦級" + Quoted(cls.Name.str()) +
                           "の搭載能力 " + std::to_string(cls.AircraftCapacity) +
                           " を超えています");
        }
    }

    void CheckAircraftType(std::size_t column, int count, int type) {
        // A valid type returns quietly. A bad type with aircraft aboard is an error; with none
        // aboard it is a warning, unless it is 255. Example: count 0 with type 255 is silent,
        // count 0 with type 40 warns, and count 3 with type 40 is an error (when 40 is out of
        // range).
        if (type >= 0 && type < state_.AircraftTypeCount) return;
        std::string message = "列 " + std::to_string(column) + " の機種番号 " +
                              std::to_string(type) + " は plane.dat にありません (0～" +
                              std::to_string(state_.AircraftTypeCount - 1) + ")";
        if (count > 0) {
            run_.Error(file_, line_, message);
        } else if (type != kNoAircraftType) {
            run_.Warn(file_, line_, message);
        }
    }

    CheckRun& run_;
    const GameState& state_;
    fs::path file_;
    Side side_;
    int line_ = 0;
    std::array<int, kFleetCount> ships_{};
};

struct PatrolFighterLine {
    // The line that gave the fighter type, for the message.
    int Line;
    int Type;
};

// The last line of a fleet sets its patrol fighter; another type on an
// earlier line is a slip the author does not see in play.
void CheckPatrolFighter(CheckRun& run, const fs::path& file, int fleet,
                        const std::vector<PatrolFighterLine>& lines) {
    // One line cannot disagree with itself. Only the first line whose type differs is named, so a
    // fleet gets at most one warning, placed at its last line.
    if (lines.size() < 2) return;
    const PatrolFighterLine& last = lines.back();
    for (const PatrolFighterLine& other : lines) {
        if (other.Type == last.Type) continue;
        run.Warn(file, last.Line,
                 "艦隊 " + std::to_string(fleet) + " の直衛戦闘機は最後の行の列 7 の機種 " +
                     std::to_string(last.Type) + " になります (" + std::to_string(other.Line) +
                     " 行目は機種 " + std::to_string(other.Type) +
                     "): 艦隊のすべての行の列 7 に同じ戦闘機の番号を書いてください");
        return;
    }
}

// A base's landing points are the supplies of its first ship; the
// computer's transports sail for the first base among fleets 13..20.
void CheckBaseFleet(CheckRun& run, const GameState& state, const fs::path& file, int fleet,
                    int first_line) {
    // Ships[0] is the first ship as the reader left it.
    const TFleet& base = state.FleetTable[static_cast<std::size_t>(fleet)];
    const TShip& first = base.Ships[0];
    int type = state.ClassOf(first).ShipType();
    std::string which = "基地艦隊 " + std::to_string(fleet);
    if (type != kGroundBase && type != kAntiAircraftSite) {
        run.Warn(file, first_line,
                 which + " の最初の艦が基地でも防空陣地でもありません (上陸点になるのは最初の艦の"
                         "物資です: 基地の行を艦隊の最初に置いてください)");
    } else if (first.Supplies <= 0) {
        run.Warn(file, first_line,
                 which + " の最初の艦の物資 (列 3) が 0 のため、基地の上陸点が 0 になります");
    }
    // A base in fleets 21..24 is warned about, since transports look for bases only up to
    // kComputerBaseLast.
    if (fleet > kComputerBaseLast) {
        run.Warn(file, first_line,
                 "敵軍の基地は艦隊 13～20 に置いてください (輸送艦は 13～20 の最初の基地へ向かいます; "
                 "艦隊 " + std::to_string(fleet) + " の基地には向かいません)");
    }
}

// A convoy lands only what its ships carry: transports without supplies,
// and no escort with any, can never take or strengthen a base.
void CheckConvoySupplies(CheckRun& run, const GameState& state, const fs::path& file, int fleet,
                         int first_line) {
    const TFleet& convoy = state.FleetTable[static_cast<std::size_t>(fleet)];
    bool transports = false;
    // The count is clamped so a bad ShipCount cannot index past the ship slots.
    const int ships = std::clamp(convoy.ShipCount, 0, kShipSlots);
    for (int i = 0; i < ships; ++i) {
        const TShip& ship = convoy.Ships[static_cast<std::size_t>(i)];
        const int type = state.ClassOf(ship).ShipType();
        if (type == kTransport) transports = true;
        const bool lands = type == kTransport || type == kDestroyer || type == kCruiser;
        // Any transport, destroyer or cruiser with supplies settles the fleet at once. Example: a
        // transport with 0 and a destroyer with 5 is silent, while two transports with 0 is warned
        // about.
        if (lands && ship.Supplies > 0) return;
    }
    // A fleet without transports is not a convoy and is not warned about, even if nothing carries
    // supplies.
    if (!transports) return;
    run.Warn(file, first_line,
             "艦隊 " + std::to_string(fleet) +
                 " の輸送船はどれも物資 (列 3) を積んでいないため、この艦隊は揚陸できません");
}

SideFileFacts CheckSideFile(CheckRun& run, GameState& state, const fs::path& file, Side side) {
    SideFileFacts facts;
    facts.File = file;
    // Two passes follow. The game's reader first fills state, which the summary and the base and
    // convoy checks use; then the text is split again for the checker's own line checks.
    ResetFleetsForSideFile(state);
    // The checker names every problem itself; the reader's own notes would repeat them.
    Diagnostics reader_notes;
    try {
        ReadSideFile(state, file, reader_notes);
    } catch (const ScenarioError& e) {
        run.Error(file, 0, e.message());
        return facts;
    }
    facts.Read = true;
    run.Summary(file, SideFileSummary(state));
    auto lines = ReadTextLines(run, file);
    // If the text cannot be read after the reader succeeded, Read stays true but no fleet is
    // Filled.
    if (!lines) return facts;
    SideFileLineCheck check(run, state, file, side);
    std::array<std::vector<PatrolFighterLine>, kFleetCount> fighters;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        // Unlike the unit files, blank side-file lines are skipped silently.
        if (IsBlankLine((*lines)[i])) continue;
        int line = static_cast<int>(i) + 1;
        if (!SeparatorsFit(run, file, line, (*lines)[i], kSideFileLayout)) continue;
        auto columns = SplitColumns((*lines)[i], false);
        int fleet = check.Check(line, columns);
        if (fleet < 0) continue;
        FleetFacts& f = facts.Fleets[static_cast<std::size_t>(fleet)];
        // Only the first accepted line of a fleet is kept as its FirstLine.
        if (!f.Filled) f.FirstLine = line;
        f.Filled = true;
        // Column 7 of each accepted line is kept so the patrol fighters can be compared once the
        // file is done.
        fighters[static_cast<std::size_t>(fleet)].push_back({line, ColumnInt(columns, 7)});
    }
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        FleetFacts& f = facts.Fleets[static_cast<std::size_t>(i)];
        // The fleet-level checks run only after every line is in, using the reader's state.
        f.IsBase = fleet.Active && FleetHasInstallation(state, fleet);
        CheckPatrolFighter(run, file, i, fighters[static_cast<std::size_t>(i)]);
        if (f.IsBase) CheckBaseFleet(run, state, file, i, f.FirstLine);
        if (fleet.Active && !f.IsBase) CheckConvoySupplies(run, state, file, i, f.FirstLine);
    }
    return facts;
}

// [side][variant]
using SideFileSet = std::array<std::array<SideFileFacts, kOrderOfBattleVariants>, 2>;

std::size_t SideSlot(Side side) {
    return side == Side::kPlayer ? 0 : 1;
}

// Every slot starts unread. A missing ShipData folder is reported once and every file is skipped;
// a missing side file is reported by LocateOwnFile and leaves its slot unread.
SideFileSet CheckSideFiles(CheckRun& run, GameState& state, const fs::path& snr_folder) {
    SideFileSet set;
    auto ship_data = FindCaseInsensitive(snr_folder, "ShipData");
    if (!ship_data || !IsDirectory(*ship_data)) {
        run.Error(snr_folder / "ShipData", 0, kMissingFileMessage);
        return set;
    }
    // Player files go first, then the computer's, and each one resets the fleets, so the shared
    // state ends holding only the last file read.
    for (Side side : {Side::kPlayer, Side::kComputer}) {
        for (int n = 0; n < kOrderOfBattleVariants; ++n) {
            std::string name = SideLetter(side) + std::to_string(n) + ".dat";
            auto file = LocateOwnFile(run, *ship_data, name, FileKind::kData);
            if (file)
                set[SideSlot(side)][static_cast<std::size_t>(n)] =
                    CheckSideFile(run, state, *file, side);
        }
    }
    return set;
}

// ---------------------------------------------------------------- map and mask

std::string SizeText(const Picture& picture) {
    // Width × height, used in size messages.
    return std::to_string(picture.width) + " × " + std::to_string(picture.height);
}

// The picture decoded whole, as the set-up and the map view decode it.
std::optional<Picture> DecodeOwnPicture(CheckRun& run, const fs::path& file, PictureLimits limits) {
    FileProblem problem;
    std::optional<Picture> picture = ReadPictureFile(file, limits, &problem);
    if (!picture) run.Error(file, 0, problem.reason);
    return picture;
}

struct MaskPixels {
    long land = 0;
    long sea = 0;
    long grey = 0;
    // Set only once grey is positive; holds the first grey pixel met in scan order.
    int first_grey_x = 0;
    int first_grey_y = 0;
};

MaskPixels CountMaskPixels(const Picture& mask) {
    // Scans row by row, so the first grey pixel is the topmost and then the leftmost. Black is
    // tested first with IsBlack; only exact 255,255,255 counts as white, and everything else is
    // grey.
    MaskPixels counts;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t* p = mask.Pixel(x, y);
            bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (mask.IsBlack(x, y)) {
                ++counts.land;
            } else if (white) {
                ++counts.sea;
            } else {
                if (counts.grey == 0) {
                    counts.first_grey_x = x;
                    counts.first_grey_y = y;
                }
                ++counts.grey;
            }
        }
    }
    return counts;
}

void CheckMaskPixels(CheckRun& run, const fs::path& file, const Picture& mask) {
    MaskPixels counts = CountMaskPixels(mask);
    // Grey pixels are read as sea, which is why they count toward the "no sea" test below.
    if (counts.grey > 0) {
        run.Warn(file, 0,
                 "黒でも白でもない画素が " + std::to_string(counts.grey) + " 個あります (最初は (" +
                     std::to_string(counts.first_grey_x) + ", " +
                     std::to_string(counts.first_grey_y) + ")); 黒以外は海になります");
    }
    if (counts.land == 0) run.Warn(file, 0, "黒い画素 (陸) がありません");
    if (counts.sea + counts.grey == 0) run.Warn(file, 0, "海の画素がありません");
}

// Checks MAP.Bmp and BMAP.Bmp and builds state's LandMask from the mask.
// False when the mask could not be loaded.
bool CheckMapPictures(CheckRun& run, GameState& state, const fs::path& snr_folder) {
    // Falls back to the plain ShipData path so a missing folder is reported under that name.
    fs::path ship_data =
        FindCaseInsensitive(snr_folder, "ShipData").value_or(snr_folder / "ShipData");
    std::optional<Picture> map;
    // The map is optional for what follows: a failure is reported, but the mask is still read.
    if (auto file = LocateOwnFile(run, ship_data, "MAP.Bmp", FileKind::kPicture)) {
        map = DecodeOwnPicture(run, *file, kScenarioPictureLimits);
        if (map && (map->width != kMapWidth || map->height != kMapHeight)) {
            run.Warn(*file, 0,
                     "地図の大きさが " + SizeText(*map) + " です (" + std::to_string(kMapWidth) +
                         " × " + std::to_string(kMapHeight) + " の地図を表示します)");
        }
    }
    auto file = LocateOwnFile(run, ship_data, "BMAP.Bmp", FileKind::kPicture);
    // On either failure the LandMask is left as it was, and the caller passes no mask to the
    // scripts.
    if (!file) return false;
    std::optional<Picture> mask = DecodeOwnPicture(run, *file, kLandMaskLimits);
    if (!mask) return false;
    // Cleared first so a mask from an earlier SNR folder does not remain in the shared state.
    state.LandMask.Clear();
    SetLandMask(state, *mask);
    // The sizes are compared only when the map decoded.
    if (map && (map->width != mask->width || map->height != mask->height)) {
        run.Warn(*file, 0,
                 "地形マスク (" + SizeText(*mask) + ") と地図 (" + SizeText(*map) +
                     ") の大きさが違います");
    }
    CheckMaskPixels(run, *file, *mask);
    return true;
}

// Searches a disc, not a square: an offset counts when dx² + dy² ≤ reach². With reach 5, (3, 4)
// gives 25 and is searched, while (4, 4) gives 32 and is not.
bool LandNear(const LandMaskGrid& mask, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= reach * reach && mask.IsLand(x + dx, y + dy)) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- script

struct CreateLine {
    int Line = 0;
    // The order-of-battle variant the line belongs to.
    int Variant = 0;
    // The fleet index the line places.
    int Fleet = 0;
    int X = 0;
    int Y = 0;
    bool Placed = true;  // false when the words are too few or too many to place it
    std::string Commander;
    std::string Name;
};

struct SectionHeader {
    // The whole header line, kept for the verbose summary.
    int Line = 0;
    std::string Text;
};

struct NamedFile {
    int Line = 0;
    std::string Name;
};

// Exact, case-sensitive match against the command table; -1 when absent.
int CommandIndex(std::string_view word) {
    for (std::size_t k = 0; k < ScriptCommandWords.size(); ++k) {
        if (ScriptCommandWords[k] == word) return static_cast<int>(k);
    }
    return -1;
}

int SectionIndex(std::string_view word) {
    for (std::size_t k = 0; k < ScriptSectionWords.size(); ++k) {
        if (ScriptSectionWords[k] == word) return static_cast<int>(k);
    }
    return -1;
}

// These indices are looked up by name once, at start-up; a word missing from a table gives -1,
// which matches no command number.
const int kTalkCommand = CommandIndex("talk");
const int kCreateCommand = CommandIndex("create");
const int kEndCommand = CommandIndex("end");
const int kSetEffectCommand = CommandIndex("seteffect");
const int kStartBgmCommand = CommandIndex("startbgm");
const int kMovieCommand = CommandIndex("movie");
const int kSetCloudCommand = CommandIndex("setcloud");
const int kSetVtFuseCommand = CommandIndex("setvtfuse");
const int kTelopCommand = CommandIndex("telop");
const int kTurnSection = SectionIndex("ターン");
const int kStartSection = SectionIndex("スタート");
const int kEndSection = SectionIndex("終了");

// Commands that change nothing a game uses when they turn up inside
// another line (outside a conversation).
bool IsHarmlessCommand(int k) {
    // These commands are not reported when they turn up inside another line, unless a conversation
    // is open.
    static const std::set<std::string_view> harmless{"end",       "*",       "setpilot", "settype",
                                                     "setweapon", "stopbgm", "loadmap"};
    return harmless.count(LabelAt(ScriptCommandWords, k)) > 0;
}

// The command a line begins with; -1 when it begins with none.
int OwnCommand(const std::string& line) {
    // A line starting with '*' is that command. Otherwise the first word is lowered and the first
    // table entry that is a prefix of it wins: "Create" and "createX" both give create.
    if (!line.empty() && line.front() == '*') return CommandIndex("*");
    std::string first = LowerAscii(line.substr(0, line.find(' ')));
    for (std::size_t k = 0; k < ScriptCommandWords.size(); ++k) {
        std::string word = LowerAscii(ScriptCommandWords[k]);
        if (word != "*" && first.rfind(word, 0) == 0) return static_cast<int>(k);
    }
    return -1;
}

bool HasCommandWord(const std::string& line) {
    // Matches a command word anywhere in the line, in any letter case; this decides whether a line
    // is skipped as having no command.
    std::string lower = LowerAscii(line);
    return std::any_of(ScriptCommandWords.begin(), ScriptCommandWords.end(), [&](std::string_view w) {
        return lower.find(LowerAscii(w)) != std::string::npos;
    });
}

// A header written with the full-width colon a Japanese input method gives.
bool HasFullWidthHeader(const std::string& line) {
    // Both the full-width colon and a section word may appear anywhere in the line.
    if (line.find("：") == std::string::npos) return false;
    return std::any_of(
        ScriptSectionWords.begin(), ScriptSectionWords.end(),
        [&](std::string_view w) { return !w.empty() && line.find(w) != std::string::npos; });
}

bool LooksLikeSectionHeader(const std::string& line) {
    // Empty section words are passed over, because find("") would match any line.
    if (line.find(':') == std::string::npos) return false;
    return std::any_of(
        ScriptSectionWords.begin(), ScriptSectionWords.end(),
        [&](std::string_view w) { return !w.empty() && line.find(w) != std::string::npos; });
}

// All words of a line as the author wrote them.
std::vector<std::string> AllWords(const ScriptLineWords& words) {
    // final_word is left empty when the line ends in a blank, so the result then holds only the
    // stored words.
    std::vector<std::string> all = words.stored;
    if (!words.final_word.empty()) all.push_back(words.final_word);
    return all;
}

// Watches the script reader line by line and checks what each line does.
class ScriptCheck : public ScriptListener {
  public:
    ScriptCheck(CheckRun& run, const GameState& units, fs::path script)
        : run_(run), units_(units), script_(std::move(script)) {}

    void Speech(int line_number, const std::string& line) override {
        // Inside an open conversation, a line with a colon and a section word is taken as speech,
        // so the section it was meant to start never begins.
        if (LooksLikeSectionHeader(line)) {
            run_.Error(script_, line_number,
                       "会話が end で閉じられていないため、この節見出しは台詞として読まれます");
        }
    }

    void Line(int line_number, const std::string& line, bool in_talk) override {
        // Lines inside a conversation, blank lines and header-like lines are passed over; Speech
        // and Section deal with those.
        if (in_talk || IsBlankLine(line) || LooksLikeSectionHeader(line)) return;
        if (HasFullWidthHeader(line)) {
            run_.Error(script_, line_number,
                       "全角の「：」では節見出しになりません (半角の「:」にしてください; "
                       "このままでは以降の行が前の節に入ります)");
        } else if (!HasCommandWord(line)) {
            run_.Warn(script_, line_number,
                      "命令語も節見出しもないため、この行は読み飛ばされます "
                      "(命令の綴りを確かめてください)");
        }
    }

    void Section(int line_number, int section, const std::string& line) override {
        // A header that also begins with a command is warned about, but it is still recorded as a
        // section.
        int command = OwnCommand(line);
        if (command >= 0) {
            run_.Warn(script_, line_number,
                      Quoted(LabelAt(ScriptCommandWords, command)) + "の行ですが" +
                          Quoted(LabelAt(ScriptSectionWords, section)) +
                          "と「:」を含むため節見出しとしても読まれ、以降の行は別の節に入ります "
                          "(字幕や名前に「:」を書かないでください)");
        }
        sections_.push_back({line_number, line});
        if (section == kStartSection) has_start_section_ = true;
        if (section == kEndSection) ReadEndHeader(line_number, line);
        if (section == kTurnSection) ReadTurnHeader(line_number, line);
    }

    // Lines whose reader error a finding of the checker explains better.
    const std::set<int>& ExplainedLines() const { return explained_lines_; }

    // The reader may call this several times for one line, once for each command word it finds, so
    // the line's own command is worked out only when the line number changes.
    void Command(int line_number, int command, const std::string& line) override {
        if (line_number != current_line_) {
            current_line_ = line_number;
            own_command_ = OwnCommand(line);
        }
        // A word that differs from the line's own command is warned about whenever a conversation
        // is open; outside one, only commands that are not harmless are.
        if (command != own_command_ && (talk_open_ || !IsHarmlessCommand(command))) {
            run_.Warn(script_, line_number,
                      "命令語" + Quoted(LabelAt(ScriptCommandWords, command)) +
                          "を含むため、この行はその命令としても読まれます");
        }
        // talk and end change the conversation state even when they only appear inside another
        // line, because the reader acts on them too.
        if (command == kTalkCommand) {
            talk_open_ = true;
            talk_line_ = line_number;
        } else if (command == kEndCommand) {
            talk_open_ = false;
        }
        // Only the line's own command drives the detailed checks below.
        if (command != own_command_) return;
        if (command == kCreateCommand) ReadCreate(line_number, line);
        if (command == kSetEffectCommand) ReadSetEffect(line_number, line);
        if (command == kStartBgmCommand) ReadNamedFile(line_number, line, "startbgm", music_);
        if (command == kMovieCommand) ReadNamedFile(line_number, line, "movie", movies_);
        if (command == kSetCloudCommand) CheckSetCloud(line_number, line);
        if (command == kTelopCommand) CheckTelop(line_number, line);
        if (command == kSetVtFuseCommand) CheckSetVtFuse(line_number, line);
    }

    // After the whole script has been read into state.
    void Finish(const GameState& parsed, const SideFileSet& sides, const LandMaskGrid* mask) {
        // Media files are checked here, once for each line that names them, so a file named twice
        // is checked twice. Every side and variant is checked, even those whose side file was not
        // read.
        if (talk_open_) run_.Warn(script_, talk_line_, "最後の会話が end で閉じられていません");
        if (!has_start_section_) {
            run_.Warn(script_, 0,
                      "スタートの節 (「スタート:」) がありません: 最初の節見出しまでの命令は"
                      "プロローグに入り、再生されません");
        }
        Summarise(parsed);
        CheckLastTurn(parsed);
        for (const NamedFile& music : music_) {
            CheckMediaFile(run_, MediaKind::kMusic, music.Name, script_, music.Line);
        }
        for (const NamedFile& movie : movies_) {
            CheckMediaFile(run_, MediaKind::kClip, movie.Name, script_, movie.Line);
        }
        for (const NamedFile& cue : cues_) {
            CheckMediaFile(run_, MediaKind::kCue, cue.Name, script_, cue.Line);
        }
        for (Side side : {Side::kPlayer, Side::kComputer}) {
            for (int n = 0; n < kOrderOfBattleVariants; ++n) {
                CheckVariant(side, n, sides[SideSlot(side)][static_cast<std::size_t>(n)], mask);
            }
        }
    }

  private:
    // --verbose: how the script was read.
    void Summarise(const GameState& parsed) {
        // Printed only with --verbose: the sections, last turn, placed create lines and media
        // names as read.
        std::vector<std::string> headers;
        for (const SectionHeader& h : sections_) {
            headers.push_back(std::to_string(h.Line) + " " + h.Text);
        }
        run_.Summary(script_, "sections: " + Join(headers, "; "));
        run_.Summary(script_, "last turn: " + std::to_string(parsed.LastTurn));
        for (const CreateLine& c : creates_) {
            if (!c.Placed) continue;
            run_.Summary(script_, "create (line " + std::to_string(c.Line) + "): variant " +
                                      std::to_string(c.Variant) + ", fleet " +
                                      std::to_string(c.Fleet) + " " + c.Name + " (" +
                                      c.Commander + ") at (" + std::to_string(c.X) + ", " +
                                      std::to_string(c.Y) + ")");
        }
        auto names = [](const std::vector<NamedFile>& files) {
            std::vector<std::string> out;
            for (const NamedFile& f : files) out.push_back(f.Name);
            return Join(out, ", ");
        };
        run_.Summary(script_, "music: " + names(music_) + "; cues: " + names(cues_) +
                                  "; clip: " + names(movies_));
    }

    void ReadTurnHeader(int line_number, const std::string& line) {
        constexpr std::string_view kTurnWord = "ターン";
        // Takes the text between the turn word and the colon with blanks removed: "ターン 1 2:" gives
        // "12".
        std::size_t start = line.find(kTurnWord) + kTurnWord.size();
        std::size_t colon = line.find(':', start);
        std::string digits;
        for (char c :
             line.substr(start, colon == std::string::npos ? std::string::npos : colon - start)) {
            if (c != ' ') digits += c;
        }
        int turn = 0;
        // The reader reports a header that is not a number.
        if (ParseScriptInteger(digits, turn)) turns_.push_back({line_number, turn});
    }

    // "終了: 30": the reader drops the colon and takes the line's last word.
    void ReadEndHeader(int line_number, const std::string& line) {
        // When there are two end sections, the later one is used, and this one is recorded as the
        // current one.
        if (has_end_section_) {
            run_.Warn(script_, line_number,
                      "終了の節が 2 つあります (" + std::to_string(end_line_) +
                          " 行目の最終ターンは使われず、この節のものが使われます: 1 つにしてください)");
        }
        has_end_section_ = true;
        end_line_ = line_number;
        std::string without_colon = line;
        // Only the first colon is removed, then the line's final word must be an integer. "終了: 30"
        // becomes "終了 30", whose final word "30" passes; "終了:30" becomes the single word "終了30"
        // and fails, as does a line ending in a blank.
        without_colon.erase(without_colon.find(':'), 1);
        if (IsInteger(SplitScriptLine(without_colon).final_word)) return;
        run_.Error(script_, line_number,
                   "最終ターンが読めません: 「終了: 30」のように「:」の後に空白を置き、"
                   "行末に数を書いてください (行末の空白も消してください)");
        // The parser's own error at this line is then dropped in CheckScript, and CheckLastTurn
        // skips its value checks.
        explained_lines_.insert(line_number);
        last_turn_unreadable_ = true;
    }

    // A caption shows words 1..5; the line's last word lands one slot past
    // the words before it.
    void CheckTelop(int line_number, const std::string& line) {
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> words = AllWords(split);
        // The command word is removed, so the count is of caption words only.
        words.erase(words.begin());
        if (words.size() > static_cast<std::size_t>(kCaptionWords)) {
            run_.Warn(script_, line_number,
                      "字幕は 5 語までです: 6 語目" + Quoted(words[kCaptionWords]) +
                          "から後は表示されません");
        } else if (!split.final_word.empty()) {
            // With no trailing blank the final word lands one slot further on. Example: three
            // words leave a gap before the third; five words push the fifth out of view (5 + 1 >
            // 5).
            bool dropped = words.size() + 1 > static_cast<std::size_t>(kCaptionWords);
            run_.Warn(script_, line_number,
                      "行末に空白がないため、最後の語" + Quoted(split.final_word) +
                          (dropped ? "は表示されません" : "の前に空きが入ります") +
                          " (字幕の行は空白で終えてください)");
        }
    }

    void CheckLastTurn(const GameState& parsed) {
        if (!has_end_section_) {
            run_.Error(script_, 0, "終了の節 (「終了: 最終ターン」) がありません");
            return;
        }
        if (last_turn_unreadable_) return;
        if (parsed.LastTurn < 1) {
            run_.Error(
                script_, 0,
                "最終ターン " + std::to_string(parsed.LastTurn) + " は 1 以上にしてください");
        }
        // Turns below 2 share the prologue or start slot, and turns from kEntrySlot up to
        // kEventSlots fall into the special slots. Other turns past the last turn are warned about
        // only when the last turn is valid; turns at or above kEventSlots are not warned about
        // here.
        for (const auto& [line, turn] : turns_) {
            if (turn < 2) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) +
                              " の節は「プロローグ」か「スタート」と同じ枠に入ります");
            } else if (turn >= kEntrySlot && turn < kEventSlots) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) + " の節は 100 番以降の枠に入ります " +
                              "(100 は進入、101 は終了の節)");
            } else if (turn > parsed.LastTurn && parsed.LastTurn >= 1 && turn < kEventSlots) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) + " は最終ターン " +
                              std::to_string(parsed.LastTurn) + " より後です");
            }
        }
    }

    // --- create lines ---

    void ReadCreate(int line_number, const std::string& line) {
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> words = AllWords(split);
        // A wrong count is an error. The line is still recorded, unplaced, when its variant and
        // fleet read, so CheckVariant counts the fleet as created and reports nothing more about
        // it.
        if (static_cast<int>(words.size()) != kCreateWords) {
            run_.Error(script_, line_number,
                       "create 行は " + std::to_string(kCreateWords) + " 語のはずですが " +
                           std::to_string(words.size()) +
                           " 語です (足りない語は前の行の語になります)");
            // The fleet has its create line all the same; no other finding about it.
            CreateLine partial;
            partial.Line = line_number;
            partial.Placed = false;
            if (words.size() > 2 && ParseScriptInteger(words[1], partial.Variant) &&
                ParseScriptInteger(words[2], partial.Fleet) && partial.Fleet >= 0 &&
                partial.Fleet < kFleetCount) {
                creates_.push_back(partial);
            }
            return;
        }
        // An empty final word means a trailing blank dropped the last word, which then reads as
        // 255. If the last stored word is already 255, nothing changes and no warning is given.
        if (split.final_word.empty() && words.back() != std::to_string(kNoAircraftType)) {
            run_.Warn(
                script_, line_number,
                "行末の空白のため最後の語" + Quoted(words.back()) + "は読まれず 255 になります");
        }
        CreateLine create;
        create.Line = line_number;
        // Words 3 and 4 are the commander and the fleet name, kept for the verbose summary.
        create.Commander = words[3];
        create.Name = words[4];
        // The reader reports a variant word that is not a number.
        if (!ParseScriptInteger(words[1], create.Variant)) return;
        if (!ParseScriptInteger(words[2], create.Fleet)) {
            run_.Error(script_, line_number,
                       "艦隊番号" + Quoted(words[2]) + "は整数ではありません (艦隊 0 になります)");
            return;
        }
        // Both words are checked, so both are reported.
        bool x_read = RequireNumber(line_number, words[7], "X 座標", create.X);
        bool y_read = RequireNumber(line_number, words[8], "Y 座標", create.Y);
        bool numbers = x_read && y_read;
        // The stance (word 6) and the aircraft types (words 9..14) are checked even if the line is
        // dropped below.
        CheckStance(line_number, words[6]);
        for (std::size_t i = 9; i < words.size(); ++i) CheckAirType(line_number, i, words[i]);
        // A variant outside the table is warned about and the line is not recorded.
        if (create.Variant < 0 || create.Variant >= kOrderOfBattleVariants) {
            run_.Warn(script_, line_number,
                      "編成番号 " + std::to_string(create.Variant) +
                          " は 0～11 の外のため、この行は使われません");
            return;
        }
        // The reader warns about a fleet outside 0..24.
        if (create.Fleet < 0 || create.Fleet >= kFleetCount || !numbers) return;
        creates_.push_back(create);
    }

    // On failure the value is whatever ParseScriptInteger left, and the caller does not record the
    // line.
    bool RequireNumber(int line_number, const std::string& word, const char* what, int& value) {
        if (ParseScriptInteger(word, value)) return true;
        run_.Error(script_, line_number,
                   std::string(what) + Quoted(word) + "は整数ではありません (0 になります)");
        return false;
    }

    void CheckStance(int line_number, const std::string& word) {
        // The stance must match one of the four words exactly.
        static const std::set<std::string> stances{"普通", "攻撃", "防御", "強襲"};
        if (stances.count(word) == 0) {
            run_.Warn(script_, line_number,
                      "方針" + Quoted(word) + "は 普通・攻撃・防御・強襲 のどれでもありません");
        }
    }

    void CheckAirType(int line_number, std::size_t word_index, const std::string& word) {
        int type = 0;
        // A word that is not a number is a warning, since it becomes 255. A number outside
        // plane.dat's types is an error, unless it is 255.
        if (!ParseScriptInteger(word, type)) {
            run_.Warn(script_, line_number,
                      std::to_string(word_index) + " 語目の機種" + Quoted(word) +
                          "は整数ではありません (255 = なし になります)");
        } else if (type != kNoAircraftType && (type < 0 || type >= units_.AircraftTypeCount)) {
            run_.Error(script_, line_number,
                       std::to_string(word_index) + " 語目の機種番号 " + std::to_string(type) +
                           " は plane.dat にありません (0～" +
                           std::to_string(units_.AircraftTypeCount - 1) + "、255 = なし)");
        }
    }

    // --- media names ---

    void ReadSetEffect(int line_number, const std::string& line) {
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> names = AllWords(split);
        names.erase(names.begin());
        // The count excludes the command word. Every name is queued as a cue even when the count
        // is wrong.
        if (names.size() != static_cast<std::size_t>(kEffectFiles)) {
            run_.Error(script_, line_number,
                       "seteffect には効果音が " + std::to_string(kEffectFiles) + " 個必要ですが " +
                           std::to_string(names.size()) + " 個です");
        } else if (!split.final_word.empty()) {
            run_.Warn(script_, line_number,
                      "行末に空白がないため 10 番目の効果音" + Quoted(split.final_word) +
                          "は読まれません");
        }
        for (std::string& name : names) cues_.push_back({line_number, std::move(name)});
    }

    void ReadNamedFile(int line_number, const std::string& line, const char* command,
                       std::vector<NamedFile>& into) {
        // The name is the final word only, so a trailing blank leaves it empty and the command is
        // reported instead of queued.
        std::string name = SplitScriptLine(line).final_word;
        if (name.empty()) {
            run_.Warn(
                script_, line_number,
                std::string(command) + " のファイル名がありません (行末の空白は名前を消します)");
            return;
        }
        into.push_back({line_number, std::move(name)});
    }

    // --- weather and fuses ---

    void CheckSetCloud(int line_number, const std::string& line) {
        // Only the final word is read as the count.
        std::string count = SplitScriptLine(line).final_word;
        int cells = 0;
        if (!ParseScriptInteger(count, cells)) {
            run_.Warn(
                script_, line_number,
                "setcloud の嵐の数" + Quoted(count) + "は整数ではないため 0 (嵐なし) になります");
        } else if (cells < 0 || cells > kMostStormCells) {
            run_.Warn(script_, line_number,
                      "setcloud の嵐の数 " + std::to_string(cells) + " は 0～" +
                          std::to_string(kMostStormCells) + " の外です (" +
                          std::to_string(kMostStormCells) + " 個の嵐になります)");
        }
    }

    // setvtfuse PLAYER COMPUTER: the computer's factor is the final word. A
    // factor of 0 leaves that side's fleets as they are, on purpose.
    void CheckSetVtFuse(int line_number, const std::string& line) {
        ScriptLineWords split = SplitScriptLine(line);
        if (split.final_word.empty()) {
            run_.Warn(script_, line_number, "行末の空白のため敵軍の信管係数が読まれません");
        }
        std::vector<std::string> values = AllWords(split);
        values.erase(values.begin());
        // Every word after the command is tested, not only the final one.
        for (const std::string& value : values) {
            if (!IsReal(value)) {
                run_.Warn(script_, line_number,
                          "信管係数" + Quoted(value) + "は数ではないため使われません");
            }
        }
    }

    // --- one order-of-battle variant of one side ---

    void CheckVariant(Side side, int variant, const SideFileFacts& facts,
                      const LandMaskGrid* mask) {
        // A later create line for the same fleet overwrites an earlier one.
        std::array<const CreateLine*, kFleetCount> created{};
        bool any = false;
        for (const CreateLine& c : creates_) {
            if (c.Variant != variant || SideOfFleet(c.Fleet) != side) continue;
            any = true;
            const CreateLine*& last = created[static_cast<std::size_t>(c.Fleet)];
            if (last) {
                run_.Warn(script_, last->Line,
                          "編成 " + std::to_string(variant) + " の艦隊 " + std::to_string(c.Fleet) +
                              " は " + std::to_string(c.Line) +
                              " 行目の create 行で上書きされます");
            }
            last = &c;
        }
        for (const CreateLine* c : created) {
            // Only the fleet's last create line is checked, and only when it was placed.
            if (c && c->Placed) CheckCreatedFleet(*c, facts, mask);
        }
        std::string file = std::string(1, SideLetter(side)) + std::to_string(variant) + ".dat";
        if (!any) {
            run_.Error(script_, 0,
                       std::string(side == Side::kPlayer ? "自軍" : "敵軍") + "の編成 " +
                           std::to_string(variant) + " (" + file + ") の create 行がありません");
        }
        if (!facts.Read) return;
        // Fleets the side file fills but that no create line places are reported in the side file,
        // at their first line.
        for (int f = FirstFleetOf(side); f <= LastFleetOf(side); ++f) {
            const FleetFacts& fleet = facts.Fleets[static_cast<std::size_t>(f)];
            if (fleet.Filled && !created[static_cast<std::size_t>(f)]) {
                run_.Error(facts.File, fleet.FirstLine,
                           "艦隊 " + std::to_string(f) + " に編成 " + std::to_string(variant) +
                               " の create 行がありません (位置 0, 0 で名前もありません)");
            }
        }
    }

    void CheckCreatedFleet(const CreateLine& c, const SideFileFacts& facts,
                           const LandMaskGrid* mask) {
        std::string where = "(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")";
        // Bounds come from kMapWidth and kMapHeight, not from the decoded map's size. A fleet off
        // the map gets no further checks.
        if (c.X < 0 || c.Y < 0 || c.X >= kMapWidth || c.Y >= kMapHeight) {
            run_.Error(script_, c.Line,
                       "位置 " + where + " が地図 (" + std::to_string(kMapWidth) + " × " +
                           std::to_string(kMapHeight) + ") の外です");
            return;
        }
        if (!facts.Read) return;
        const FleetFacts& fleet = facts.Fleets[static_cast<std::size_t>(c.Fleet)];
        std::string file = facts.File.filename().string();
        // The create line places a fleet the side file gives no ships.
        if (!fleet.Filled) {
            run_.Warn(
                script_, c.Line,
                "艦隊 " + std::to_string(c.Fleet) + " は " + file + " に艦がないため出撃しません");
            return;
        }
        // With no mask loaded, land is not checked.
        if (!mask) return;
        // Every variant may start a fleet at one place: one finding for it.
        if (!mask_checked_.insert({c.Fleet, c.X, c.Y}).second) return;
        // A base must have land within kBaseCoastReach pixels, while any other fleet must not
        // start on land.
        if (fleet.IsBase) {
            if (!LandNear(*mask, c.X, c.Y, kBaseCoastReach)) {
                run_.Warn(script_, c.Line,
                          "基地 (艦隊 " + std::to_string(c.Fleet) + ") の位置 " + where + " から " +
                              std::to_string(kBaseCoastReach) + " 画素以内に陸がありません");
            }
        } else if (mask->IsLand(c.X, c.Y)) {
            run_.Error(script_, c.Line,
                       "艦隊 " + std::to_string(c.Fleet) + " の位置 " + where + " は陸の上です");
        }
    }

    CheckRun& run_;
    const GameState& units_;
    fs::path script_;
    // The line number whose own command is in own_command_.
    int current_line_ = 0;
    int own_command_ = -1;
    bool talk_open_ = false;
    // The line of the most recent talk, cited when the script ends with the conversation still
    // open.
    int talk_line_ = 0;
    bool has_end_section_ = false;
    bool has_start_section_ = false;
    bool last_turn_unreadable_ = false;
    int end_line_ = 0;
    // Lines where a finding of this checker replaces the parser's error.
    std::set<int> explained_lines_;
    std::set<std::tuple<int, int, int>> mask_checked_;  // fleet, x, y
    std::vector<SectionHeader> sections_;
    std::vector<std::pair<int, int>> turns_;  // header line, turn
    std::vector<CreateLine> creates_;
    std::vector<NamedFile> music_;
    std::vector<NamedFile> movies_;
    std::vector<NamedFile> cues_;
};

// No variant is drawn while checking: the create lines are checked for all.
constexpr int kNoVariant = -1;

// The encoding name printed in the verbose summary of a script.
std::string EncodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::kUtf8WithMark:
            return "UTF-8 (with byte-order mark)";
        case FileEncoding::kUtf8:
            return "UTF-8";
        case FileEncoding::kCp932:
            break;
    }
    return "Shift-JIS (CP932)";
}

void CheckScript(CheckRun& run, const GameState& units, const fs::path& script,
                 const fs::path& scenario_folder, const SideFileSet& sides,
                 const LandMaskGrid* mask) {
    FileProblem problem;
    std::optional<std::string> bytes;
    if (CheckScenarioPath(scenario_folder, script, FileKind::kScript, &problem)) {
        bytes = ReadLimitedFile(script, FileKind::kScript, &problem);
    }
    if (!bytes) {
        run.Error(script, 0, problem.reason);
        return;
    }
    run.Summary(script, "read as " + EncodingName(DetectFileEncoding(*bytes)));
    // A fresh state separate from units, so parsing a script does not change the shared unit
    // state; kept on the heap for its size.
    auto parsed = std::make_unique<GameState>();
    ScriptCheck check(run, units, script);
    Diagnostics diag;
    try {
        ParseScenarioScript(*parsed, script, kNoVariant, kNoVariant, diag, check);
    } catch (const ScenarioError& e) {
        // A parse that throws skips Finish, so none of the checks that run after the parse happen
        // for this script.
        run.Error(script, e.line(), e.message());
        return;
    }
    for (const Finding& f : diag.Findings()) {
        // Only the parser's errors on explained lines are dropped; its warnings are always
        // reported.
        bool explained = f.severity == Severity::kError && check.ExplainedLines().count(f.line);
        if (!explained) run.Report(f);
    }
    check.Finish(*parsed, sides, mask);
}

void CheckSnrFolder(CheckRun& run, GameState& state, const fs::path& scenario_folder,
                    const fs::path& snr_folder, const std::vector<fs::path>& scripts) {
    // The mask must be read first so it can be passed on; side files then fill the shared state
    // before any script is checked.
    bool mask_read = CheckMapPictures(run, state, snr_folder);
    SideFileSet sides = CheckSideFiles(run, state, snr_folder);
    // A folder with no script is reported at a wildcard path.
    if (scripts.empty()) run.Error(snr_folder / "*.snr", 0, kMissingFileMessage);
    for (const fs::path& script : scripts) {
        CheckScript(run, state, script, scenario_folder, sides,
                    mask_read ? &state.LandMask : nullptr);
    }
}

}  // namespace

std::optional<CheckTarget> LocateCheckTarget(const fs::path& argument) {
    // The target must exist. A file argument's folder is taken as the SNR folder, that folder's
    // parent as the scenario folder, and only that file is checked.
    fs::path target = Normalised(argument);
    std::error_code ec;
    if (!fs::exists(target, ec)) return std::nullopt;
    if (!IsDirectory(target)) {
        fs::path snr_folder = target.parent_path();
        return CheckTarget{snr_folder.parent_path(), {snr_folder}, {target}};
    }
    // An SNR folder is checked with all its scripts. Any other folder is taken as the scenario
    // folder, and every SNR folder directly inside it is checked.
    if (IsSnrFolder(target)) return TargetOfFolders(target.parent_path(), {target});
    return TargetOfFolders(target, SnrFoldersUnder(target));
}

int RunScenarioCheck(const fs::path& argument, std::ostream& out, const CheckOptions& options) {
    std::optional<CheckTarget> target = LocateCheckTarget(argument);
    // No CheckRun exists yet, so the single finding and the totals are printed directly, and the
    // result is 1.
    if (!target) {
        out << FormatFinding({Severity::kError, argument.generic_string(), 0, kMissingFileMessage}) << '\n'
            << "1 errors, 0 warnings\n";
        return 1;
    }
    CheckRun run(target->ScenarioFolder, out, options.Verbose);
    // GameState's tables take megabytes: keep them off the stack.
    auto state = std::make_unique<GameState>();
    // Unit data is checked once for the whole scenario, before any SNR folder.
    CheckUnitData(run, *state, target->ScenarioFolder);
    if (target->SnrFolders.empty()) {
        // No SNR folder was found, which is reported at a wildcard path.
        run.Error(target->ScenarioFolder / "*" / "ShipData", 0, kMissingFileMessage);
    }
    for (const fs::path& snr_folder : target->SnrFolders) {
        std::vector<fs::path> scripts;
        // Scripts are given to the folder they sit in, by comparing parent paths.
        for (const fs::path& script : target->Scripts) {
            if (script.parent_path() == snr_folder) scripts.push_back(script);
        }
        CheckSnrFolder(run, *state, target->ScenarioFolder, snr_folder, scripts);
    }
    run.Close();
    // Returns 1 when any error was recorded; warnings alone give 0.
    return run.Errors() > 0 ? 1 : 0;
}

}  // namespace velmora
