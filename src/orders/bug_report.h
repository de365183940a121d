// A bug report bundle: one ustar archive with what it takes to play the
// player's game again and see what went wrong (docs/bug-reports.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/ustar.h"
#include "frontend/frontend.h"
#include "model/game_state.h"

namespace velmora {

// The members of a bundle.
inline constexpr std::string_view kBundleReport = "report.txt";
inline constexpr std::string_view kBundleOrders = "orders.txt";
inline constexpr std::string_view kBundleState = "state.dat";
inline constexpr std::string_view kBundleLastSave = "last-save.dat";
inline constexpr std::string_view kBundleMessages = "messages.txt";
inline constexpr std::string_view kBundleDebugLog = "DGCarad_DebugLog.txt";
// The program's log and the one before it, as the desktop keeps them.
inline constexpr std::string_view kBundleProgramLog = "velmora.log";
inline constexpr std::string_view kBundleOlderProgramLog = "velmora.log.1";

// A CRC-32 over the files of the scenario's folder (names and contents, in
// name order), "crc32:1234abcd/17" with the number of files; empty when the
// folder cannot be read.
std::string ScenarioFilesHash(const std::filesystem::path& scenario_file);

// What goes into the bundle: report.txt (scenario, its hash, seed, version,
// turn), the order log, the game as it is now as a save, the newest save
// slot, the message log, the program's log and the 3D log of the save folder.
std::vector<ArchiveMember> BugReportMembers(const GameState& state,
                                            const std::filesystem::path& save_dir);

// Writes the bundle to `target` (through a temporary file); on failure
// shows "エラー" with the reason and returns false.
bool SaveBugReport(const GameState& state, Frontend& ui, const std::filesystem::path& save_dir,
                   const std::filesystem::path& target);

// The default name: velmora-report-TURN-HOUR.tar in the save folder.
std::filesystem::path DefaultBugReportPath(const GameState& state,
                                           const std::filesystem::path& save_dir);

// A bundle read back: its members by name; nothing when it is no bundle.
struct BugReportBundle {
    std::string Orders;
    std::vector<std::uint8_t> State;
    std::string ScenarioHash;
};
std::optional<BugReportBundle> ReadBugReport(const std::filesystem::path& path,
                                             std::string& error);

}  // namespace velmora
