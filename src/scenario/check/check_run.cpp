#include "scenario/check/check_run.h"

#include <cstdlib>

#include "model/text.h"
#include "scenario/script.h"
#include "scenario/unit_data.h"

namespace velmora::check {

void CheckRun::Close() {
    std::stable_sort(findings_.begin(), findings_.end(), [&](const Finding& a, const Finding& b) {
        int file_a = tallies_.at(a.file).order;
        int file_b = tallies_.at(b.file).order;
        return file_a != file_b ? file_a < file_b : a.line < b.line;
    });
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        out_ << FormatFinding(f) << '\n';
        const bool last_of_file = i + 1 == findings_.size() || findings_[i + 1].file != f.file;
        const int more = tallies_.at(f.file).not_shown;
        if (last_of_file && more > 0) out_ << f.file << ": … 他 " << more << " 件\n";
    }
    out_ << errors_ << " errors, " << warnings_ << " warnings\n";
}

// Every finding counts; a file's findings past kShownPerFile are only
// counted, so a file of a million bad lines neither floods the output nor
// fills the memory.
void CheckRun::Add(Severity severity, const std::string& file, int line, std::string message) {
    FileTally& tally = TallyOf(file);
    (severity == Severity::kError ? errors_ : warnings_) += 1;
    if (++tally.kept > kShownPerFile) {
        tally.not_shown += 1;
        return;
    }
    findings_.push_back({severity, tally.shown, line, std::move(message)});
}

CheckRun::FileTally& CheckRun::TallyOf(const std::string& file) {
    auto named = tally_of_named_.find(file);
    if (named != tally_of_named_.end()) return *named->second;
    std::string shown = Shown(file);
    const int order = static_cast<int>(tallies_.size());
    auto tally = tallies_.try_emplace(shown, FileTally{shown, order, 0, 0}).first;
    tally_of_named_.emplace(file, &tally->second);
    return tally->second;
}

std::string Quoted(std::string_view word) {
    return "「" + std::string(word) + "」";
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const auto& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

bool IsInteger(std::string_view word) {
    int value = 0;
    return ParseScriptInteger(word, value);
}

bool IsReal(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\r'; });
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

// Resolves a name read from a scenario under one of its folders; reports
// at (file, line) why it cannot be had.
std::optional<fs::path> ResolveNamed(CheckRun& run, const std::string& folder,
                                     const std::string& name, FileKind kind, const fs::path& file,
                                     int line) {
    FileProblem problem;
    auto found = LocateScenarioFile(run.Root(), run.Root(), folder + "\\" + name, kind, &problem);
    if (!found) run.Error(file, line, folder + "/" + name + ": " + problem.reason);
    return found;
}

}  // namespace velmora::check
