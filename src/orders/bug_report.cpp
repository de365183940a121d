/*
 * Builds a bug report bundle and reads one back. BugReportMembers gathers a report text, the order
 * log, the current game encoded as a save, the message log, the newest save slot and the ends of
 * the logs in the save folder. SaveBugReport packs these into a ustar archive stamped with the
 * current time and writes it out. ReadBugReport unpacks an archive, requires the report, orders
 * and state members, and takes the scenario hash back out of the report text. ScenarioFilesHash
 * folds file names and contents into one CRC-32, so a replay can check that it uses the same
 * scenario files.
 */
#include "orders/bug_report.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "files/paths.h"
#include "model/version.h"
#include "scenario/save_game.h"

namespace velmora {
namespace fs = std::filesystem;
namespace {

// More than any scenario folder holds; the hash stops there.
constexpr std::size_t kMaxHashedFiles = 4096;
// The 3D log and the message log can grow; the bundle keeps their ends.
constexpr std::size_t kMaxLogBytes = 4u << 20;

// Copies the characters into bytes one for one.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path, FileKind kind) {
    // Limits on size and kind are left to ReadLimitedFile; its failure gives nothing.
    const std::optional<std::string> bytes = ReadLimitedFile(path, kind);
    if (!bytes) return std::nullopt;
    return Bytes(*bytes);
}

// The last `limit` bytes of a file, for logs that may be long.
std::optional<std::vector<std::uint8_t>> ReadTail(const fs::path& path, std::size_t limit) {
    std::error_code ec;
    // A missing path, or one that is not a regular file, gives nothing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // For a 5 MiB file and a 4 MiB limit, the first 1 MiB is skipped; smaller files are read
    // whole.
    const std::uintmax_t skip = size > limit ? size - limit : 0;
    in.seekg(static_cast<std::streamoff>(skip));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return bytes;
}

// The newest of the save slots, if any holds a file.
std::optional<fs::path> NewestSave(const fs::path& save_dir) {
    std::optional<fs::path> newest;
    fs::file_time_type when{};
    // Slots run from kAutoSaveSlot through kSaveSlots inclusive; a slot whose write time cannot be
    // read, as when no file is there, is skipped.
    for (int slot = kAutoSaveSlot; slot <= kSaveSlots; ++slot) {
        const fs::path path = SlotPath(save_dir, slot);
        std::error_code ec;
        const auto written = fs::last_write_time(path, ec);
        // With "<=" an equal time keeps the slot found first.
        if (ec || (newest && written <= when)) continue;
        newest = path;
        when = written;
    }
    return newest;
}

std::string MessageLogText(const GameState& state) {
    std::string text;
    // Each entry becomes one "turn/hour text" line.
    for (const LogEntry& e : state.MessageLog)
        text += std::to_string(e.Turn) + "/" + std::to_string(e.Hour) + " " + e.Text + "\n";
    // Keeps only the last kMaxLogBytes, which can start partway through a line.
    return text.size() > kMaxLogBytes ? text.substr(text.size() - kMaxLogBytes) : text;
}

const ArchiveMember* Member(const std::vector<ArchiveMember>& members, std::string_view name) {
    // Returns the first member with the name, or null when none matches.
    const auto found = std::find_if(members.begin(), members.end(),
                                    [&](const ArchiveMember& m) { return m.Name == name; });
    return found == members.end() ? nullptr : &*found;
}

}  // namespace

std::string ScenarioFilesHash(const fs::path& scenario_file) {
    std::error_code ec;
    const fs::path folder = scenario_file.parent_path();
    std::vector<fs::path> files;
    // An iteration error ends the loop, and the error check after it then gives an empty hash.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
        // More than kMaxHashedFiles files gives an empty hash; exactly kMaxHashedFiles are still
        // hashed.
        if (files.size() > kMaxHashedFiles) return {};
    }
    if (ec || files.empty()) return {};
    // Sorting makes the hash independent of the order in which the directory lists its files.
    std::sort(files.begin(), files.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<char> buffer(1 << 16);
    for (const fs::path& file : files) {
        // The relative name uses forward slashes, so the same folder hashes alike on every
        // platform, and it is hashed before the file's contents, so renaming a file also changes
        // the result.
        const std::string name = fs::relative(file, folder, ec).generic_string();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
        std::ifstream in(file, std::ios::binary);
        // The gcount test still hashes the last partial block, for which read reports failure.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()),
                        static_cast<uInt>(in.gcount()));
        }
    }
    char text[16];
    // Eight lowercase hex digits, zero-padded.
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return "crc32:" + std::string(text) + "/" + std::to_string(files.size());
}

std::vector<ArchiveMember> BugReportMembers(const GameState& state, const fs::path& save_dir) {
    const fs::path scenario(state.Orders.Scenario);
    std::string report = "scenario " + scenario.filename().string() + "\n";
    report += "scenario-file " + state.Orders.Scenario + "\n";
    report += "scenario-hash " + ScenarioFilesHash(scenario) + "\n";
    report += "seed " + std::to_string(state.Orders.Seed) + "\n";
    report += "version " + std::string(kVersionNumber) + "\n";
    report += "turn " + std::to_string(state.Turn) + " hour " + std::to_string(state.Hour) + "\n";
    // The report member comes first with empty bytes; it is filled in only after the last-save
    // line may have been added.
    std::vector<ArchiveMember> members{
        {std::string(kBundleReport), {}},
        {std::string(kBundleOrders), Bytes(OrderLogText(state.Orders))},
        {std::string(kBundleState), EncodeSave(state)},
        {std::string(kBundleMessages), Bytes(MessageLogText(state))},
    };
    // A save slot that cannot be read is left out of both the report and the members.
    if (auto newest = NewestSave(save_dir)) {
        if (auto bytes = ReadFile(*newest, FileKind::kSave)) {
            report += "last-save " + newest->filename().string() + "\n";
            members.push_back({std::string(kBundleLastSave), std::move(*bytes)});
        }
    }
    // A missing log simply adds no member.
    for (std::string_view log : {kBundleOlderProgramLog, kBundleProgramLog, kBundleDebugLog}) {
        if (auto tail = ReadTail(save_dir / log, kMaxLogBytes))
            members.push_back({std::string(log), std::move(*tail)});
    }
    // The front member is the report, which now includes any last-save line.
    members.front().Bytes = Bytes(report);
    return members;
}

fs::path DefaultBugReportPath(const GameState& state, const fs::path& save_dir) {
    // For example, turn 12 hour 6 gives velmora-report-12-6.tar.
    return save_dir / ("velmora-report-" + std::to_string(state.Turn) + "-" +
                       std::to_string(state.Hour) + ".tar");
}

bool SaveBugReport(const GameState& state, Frontend& ui, const fs::path& save_dir,
                   const fs::path& target) {
    // Seconds since the epoch become the modification time of the archive entries.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto bytes = WriteUstar(BugReportMembers(state, save_dir),
                                  std::chrono::duration_cast<std::chrono::seconds>(now).count());
    // An empty result means the write succeeded.
    const std::optional<std::string> failure = WriteFileReplacing(target, bytes);
    if (!failure) return true;
    ui.MessageOk("エラー", target.string() + ": " + *failure);
    return false;
}

std::optional<BugReportBundle> ReadBugReport(const fs::path& path, std::string& error) {
    const auto bytes = ReadFile(path, FileKind::kArchive);
    if (!bytes) {
        error = path.string() + ": not a readable file (or larger than 256 MiB)";
        return std::nullopt;
    }
    const auto members = ReadUstar(*bytes);
    // When ReadUstar fails, all three lookups stay null and the single check below reports it.
    const ArchiveMember* orders = members ? Member(*members, kBundleOrders) : nullptr;
    const ArchiveMember* state = members ? Member(*members, kBundleState) : nullptr;
    const ArchiveMember* report = members ? Member(*members, kBundleReport) : nullptr;
    if (orders == nullptr || state == nullptr || report == nullptr) {
        error = path.string() + ": not a bug report bundle (a tar archive with " +
                std::string(kBundleReport) + ", " + std::string(kBundleOrders) + " and " +
                std::string(kBundleState) + ")";
        return std::nullopt;
    }
    // ScenarioHash stays empty unless the report holds a scenario-hash line.
    BugReportBundle bundle{std::string(orders->Bytes.begin(), orders->Bytes.end()), state->Bytes, {}};
    const std::string text(report->Bytes.begin(), report->Bytes.end());
    const std::string key = "scenario-hash ";
    if (const auto at = text.find(key); at != std::string::npos) {
        const auto end = text.find('\n', at);
        // Takes the text from after the key up to the newline; with no newline, npos as the length
        // takes the rest of the text.
        bundle.ScenarioHash = text.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
    }
    return bundle;
}

}  // namespace velmora
