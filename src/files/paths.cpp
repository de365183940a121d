/*
 * Turns names read from a scenario into real paths inside the scenario folder, and reads those
 * files under a size limit for each kind. RelativeScenarioPath splits and screens a name.
 * FindCaseInsensitive walks it one component at a time under a folder. CheckScenarioPath resolves
 * symlinks and tests the result against the root, the file type and MaxFileBytes;
 * LocateScenarioFile runs these three steps in that order. ReadLimitedFile then reads through a
 * descriptor and checks type and size again on what it actually opened. Each failure goes through
 * Fail, which fills an optional FileProblem and returns false.
 */
#include "files/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace velmora {
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;

// ASCII-only comparison: only 'A'..'Z' are folded, by adding 32, and every other byte, UTF-8
// sequences included, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Returns false so callers can write return Fail(...); a null problem just drops the reason.
bool Fail(FileProblem* problem, const fs::path& file, std::string reason) {
    if (problem) *problem = {file, std::move(reason)};
    return false;
}

std::string TooLargeReason(std::uintmax_t size, FileKind kind) {
    return "ファイルが大きすぎます (" + std::to_string(size) + " バイト、上限 " +
           std::to_string(MaxFileBytes(kind)) + " バイト)";
}

// True when inside (already canonical) lies at or below root (canonical).
bool IsWithin(const fs::path& inside, const fs::path& root) {
    // Compares whole path components, not characters: root /s/map holds /s/map/a.bmp but not
    // /s/mapx, because "map" and "mapx" differ before root runs out. A path equal to root counts
    // as within.
    return std::mismatch(root.begin(), root.end(), inside.begin(), inside.end()).first ==
           root.end();
}

// Closes the descriptor when ReadLimitedFile returns by any path; a negative value from a failed
// open is never closed. Copying is deleted, so exactly one object owns the descriptor.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

// Limits in bytes: 4 MiB is 4,194,304.
std::uintmax_t MaxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::kScript:
        case FileKind::kData:
        case FileKind::kMusic:
            return 4 * kMiB;
        case FileKind::kPicture:
        case FileKind::kCue:
        case FileKind::kModel:
        case FileKind::kSave:  // far more than any save holds
            return 64 * kMiB;
        case FileKind::kClip:
        case FileKind::kArchive:
            return 256 * kMiB;
    }
    // Reached only for a value outside the listed kinds; a limit of 0 refuses any file that has
    // content.
    return 0;
}

std::optional<fs::path> RelativeScenarioPath(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (name.front() == '/' || name.front() == '\\') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // "C:\..."
    fs::path out;
    std::string part;
    // Ends one component at a separator or at the end of the name. A ".." component refuses the
    // whole name, while "." and the empty components left by doubled or trailing separators are
    // dropped. Example: "Map/./sea.bmp/" gives Map/sea.bmp, and "a/../b" gives nothing.
    auto flush = [&]() -> bool {
        if (part == "..") return false;
        if (!part.empty() && part != ".") out /= part;
        part.clear();
        return true;
    };
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!flush()) return std::nullopt;
        } else {
            part += c;
        }
    }
    if (!flush()) return std::nullopt;
    // A name made only of separators and dots, such as "./", leaves nothing to find.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<fs::path> FindCaseInsensitive(const fs::path& base, const fs::path& relative) {
    fs::path current = base;
    // Goes one component at a time so each level may differ in case from the name. An exact entry
    // is taken before any scan.
    for (const auto& component : relative) {
        fs::path exact = current / component;
        std::error_code ec;
        // A dangling symlink exists too: it is found, and refused as what it is.
        if (fs::exists(fs::symlink_status(exact, ec))) {
            current = exact;
            continue;
        }
        std::optional<fs::path> match;
        // Falls back to listing the directory; a listing error ends the loop and counts as not
        // found. When several entries match without regard to case, the first one the listing
        // yields wins.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            if (EqualsIgnoringCase(it->path().filename().string(), component.string())) {
                match = it->path();
                break;
            }
        }
        if (!match) return std::nullopt;
        // Later components are looked up under the name as spelt on disk, not as written in the
        // scenario.
        current = *match;
    }
    return current;
}

bool CheckScenarioPath(const fs::path& root, const fs::path& path, FileKind kind,
                       FileProblem* problem) {
    std::error_code ec;
    // canonical resolves every symlink and "..", so the root test below applies to where the file
    // really lies.
    fs::path real = fs::canonical(path, ec);
    // A file that is there but cannot be reached (a folder on its way not
    // searchable, a loop of links) is unreadable, not missing.
    if (ec) {
        return Fail(problem, path,
                    ec == std::errc::no_such_file_or_directory ? std::string(kMissingFileMessage)
                                                               : std::string("ファイルを読めません"));
    }
    // An empty root stands for the current directory. The root is resolved the same way, so both
    // sides of IsWithin are canonical.
    fs::path real_root = fs::canonical(root.empty() ? fs::path(".") : root, ec);
    if (ec || !IsWithin(real, real_root)) {
        return Fail(problem, path,
                    "シナリオフォルダの外にあるファイルは読みません (" + real.string() + ")");
    }
    // Uses the resolved path, so a directory, device or FIFO inside the folder is refused here.
    fs::file_status status = fs::status(real, ec);
    if (ec || !fs::is_regular_file(status)) {
        return Fail(problem, path, "通常のファイルではありません");
    }
    std::uintmax_t size = fs::file_size(real, ec);
    if (ec) return Fail(problem, path, "ファイルを読めません");
    // Example: a 5,000,000-byte script is over the 4 MiB limit and is refused; the reason gives
    // both numbers.
    if (size > MaxFileBytes(kind)) return Fail(problem, path, TooLargeReason(size, kind));
    return true;
}

std::optional<fs::path> LocateScenarioFile(const fs::path& root, const fs::path& folder,
                                           std::string_view name, FileKind kind,
                                           FileProblem* problem) {
    auto relative = RelativeScenarioPath(name);
    if (!relative) {
        // The name as written is reported, since no path was formed from it.
        Fail(problem, fs::path(std::string(name)), "名前がシナリオフォルダの外を指しています");
        return std::nullopt;
    }
    auto found = FindCaseInsensitive(folder, *relative);
    if (!found) {
        // Reports the path that was looked for, in the scenario's own spelling.
        Fail(problem, folder / *relative, kMissingFileMessage);
        return std::nullopt;
    }
    if (!CheckScenarioPath(root, *found, kind, problem)) return std::nullopt;
    return found;
}

std::optional<std::string> ReadLimitedFile(const fs::path& path, FileKind kind,
                                           FileProblem* problem) {
    // O_NONBLOCK: opening a FIFO returns at once and is then refused below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // errno still comes from open here: ENOENT means missing, and any other error means
        // unreadable.
        Fail(problem, path, errno == ENOENT ? kMissingFileMessage : "ファイルを読めません");
        return std::nullopt;
    }
    struct stat info {};
    // fstat checks the descriptor actually opened. Type and size therefore hold for the bytes read
    // even if the path changed after CheckScenarioPath.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail(problem, path, "通常のファイルではありません");
        return std::nullopt;
    }
    const std::uintmax_t limit = MaxFileBytes(kind);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        Fail(problem, path, TooLargeReason(static_cast<std::uintmax_t>(info.st_size), kind));
        return std::nullopt;
    }
    // Back to blocking reads: a regular file never waits for long.
    ::fcntl(fd.get(), F_SETFL, 0);
    // Reads 64 KiB at a time until read returns 0. F_SETFL with 0 cleared only status flags such
    // as O_NONBLOCK; close-on-exec is a descriptor flag and stays set.
    std::string bytes;
    char chunk[64 * 1024];
    while (true) {
        ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Fail(problem, path, "ファイルを読めません");
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        // A file that grows while it is read is held to the limit all the same.
        if (bytes.size() > limit) {
            Fail(problem, path, TooLargeReason(bytes.size(), kind));
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::string> ReadScenarioFile(const fs::path& root, const fs::path& folder,
                                            std::string_view name, FileKind kind,
                                            FileProblem* problem, fs::path* found) {
    auto path = LocateScenarioFile(root, folder, name, kind, problem);
    if (!path) return std::nullopt;
    // *found is set before reading, so it names the file even when the read then fails.
    if (found) *found = *path;
    return ReadLimitedFile(*path, kind, problem);
}

// Example: "a\r\nb\n\nc\r" gives "a", "b", "", "c"; an empty text gives no lines at all.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one line end; a CR on its own ends a line by itself.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace velmora
