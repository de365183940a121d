// One run of velmora-check: where its findings go, and the small helpers
// every kind of check shares.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/paths.h"
#include "scenario/diagnostics.h"

namespace velmora::check {
namespace fs = std::filesystem;

// One run of the checker: where names are shown from, where lines go, and
// what was found. Findings are printed at the end, file by file in the order
// the files were first named, by line within a file, as an author mends them.
class CheckRun {
  public:
    CheckRun(fs::path root, std::ostream& out, bool verbose)
        : root_(std::move(root)), out_(out), verbose_(verbose) {}

    const fs::path& Root() const { return root_; }

    std::string Shown(const fs::path& p) const {
        fs::path relative = p.lexically_relative(root_);
        return (relative.empty() ? p : relative).generic_string();
    }

    void Error(const fs::path& file, int line, std::string message) {
        Add(Severity::kError, file.native(), line, std::move(message));
    }
    void Warn(const fs::path& file, int line, std::string message) {
        Add(Severity::kWarning, file.native(), line, std::move(message));
    }

    // What a file gave; shown only with --verbose.
    void Summary(const fs::path& file, const std::string& text) {
        if (verbose_) out_ << Shown(file) << ": " << text << '\n';
    }

    void Report(const Diagnostics& diag) {
        for (const Finding& f : diag.Findings()) Report(f);
    }
    void Report(const Finding& f) { Add(f.severity, f.file, f.line, f.message); }

    // Runs one reader; a file that cannot be read is reported, not thrown.
    // True when the file was read.
    template <typename Reader>
    bool Load(const fs::path& file, Reader reader) {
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

    int Errors() const { return errors_; }

    // Prints the findings, at most kShownPerFile of each file (the rest
    // counted on one line), and the totals.
    void Close();

    static constexpr int kShownPerFile = 100;

  private:
    // A file's findings, under the name it is shown by.
    struct FileTally {
        std::string shown;
        int order = 0;  // files are printed in the order first named
        int kept = 0;
        int not_shown = 0;  // findings past kShownPerFile
    };

    void Add(Severity severity, const std::string& file, int line, std::string message);
    FileTally& TallyOf(const std::string& file);

    fs::path root_;
    std::ostream& out_;
    bool verbose_;
    std::vector<Finding> findings_;
    std::map<std::string, FileTally> tallies_;         // by name as shown
    std::map<std::string, FileTally*> tally_of_named_;  // file as named -> its tally
    int errors_ = 0;
    int warnings_ = 0;
};

std::string Quoted(std::string_view word);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
std::string LowerAscii(std::string_view text);
bool IsInteger(std::string_view word);
bool IsReal(const std::string& word);
bool IsDirectory(const fs::path& p);
bool IsBlankLine(std::string_view line);

// The file's lines; reported and nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(CheckRun& run, const fs::path& file);

// A file of the scenario found the way the game finds it; an error at the
// file itself when it cannot be had.
std::optional<fs::path> LocateOwnFile(CheckRun& run, const fs::path& folder,
                                      const std::string& name, FileKind kind);

// Resolves a name read from a scenario under one of its folders; reports
// at (file, line) why it cannot be had.
std::optional<fs::path> ResolveNamed(CheckRun& run, const std::string& folder,
                                     const std::string& name, FileKind kind, const fs::path& file,
                                     int line);

}  // namespace velmora::check
