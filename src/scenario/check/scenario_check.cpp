/*
 * Turns a command-line path into a CheckTarget and runs every check over it. LocateCheckTarget
 * normalises the path and decides whether it names one script, the folder of one scenario, or a
 * scenario folder whose sub-folders are scanned. Folders and scripts are sorted by path, so
 * findings come out in a stable order. RunScenarioCheck reads the unit data once into a heap-held
 * GameState. For each scenario sub-folder it checks the map pictures and side files before that
 * folder's scripts, which get the side-file facts and, when CheckMapPictures reports success, the
 * land mask.
 */
#include "scenario/check/scenario_check.h"

#include <memory>
#include <system_error>

#include "files/paths.h"
#include "model/game_state.h"
#include "scenario/check/check_run.h"
#include "scenario/check/map_check.h"
#include "scenario/check/script_check.h"
#include "scenario/check/side_file_check.h"
#include "scenario/check/unit_data_check.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

using namespace check;

// ---------------------------------------------------------------- targets

fs::path Normalised(const fs::path& p) {
    // When fs::absolute fails, the argument is normalised as given instead of being rejected.
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path normal = absolute.lexically_normal();
    // "folder/" ends in an empty name; its parent is the folder itself.
    if (normal.filename().empty() && normal.has_parent_path()) normal = normal.parent_path();
    return normal;
}



// Lists only the files directly in folder whose extension is ".snr", compared after LowerAscii so
// "A.SNR" counts, and skips directories with that extension. An unreadable folder yields an empty
// list rather than an exception, because the error_code ends the loop.
std::vector<fs::path> SnrFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (LowerAscii(it->path().extension().string()) == ".snr" && !IsDirectory(it->path())) {
            found.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting keeps scripts, and their findings, in the same
    // order from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// A folder counts as one scenario when it has a ShipData sub-folder (looked up with
// FindCaseInsensitive) or at least one .snr file. Either one is enough, so a folder missing the
// other part is still checked and reported.
bool IsSnrFolder(const fs::path& folder) {
    auto ship_data = FindCaseInsensitive(folder, "ShipData");
    return (ship_data && IsDirectory(*ship_data)) || !SnrFilesIn(folder).empty();
}

// Only direct sub-folders are searched, so a scenario folder nested one level deeper is not found.
std::vector<fs::path> SnrFoldersUnder(const fs::path& scenario_folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(scenario_folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsDirectory(it->path()) && IsSnrFolder(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Scripts are gathered folder by folder, so Scripts stays grouped in SnrFolders order.
CheckTarget TargetOfFolders(fs::path scenario_folder, std::vector<fs::path> snr_folders) {
    CheckTarget target{std::move(scenario_folder), std::move(snr_folders), {}};
    for (const fs::path& folder : target.SnrFolders) {
        for (fs::path& script : SnrFilesIn(folder)) target.Scripts.push_back(std::move(script));
    }
    return target;
}

void CheckSnrFolder(CheckRun& run, GameState& state, const fs::path& scenario_folder,
                    const fs::path& snr_folder, const std::vector<fs::path>& scripts) {
    // The map pictures and side files are checked before any script, because every script check
    // takes their results.
    bool mask_read = CheckMapPictures(run, state, snr_folder);
    SideFileSet sides = CheckSideFiles(run, state, snr_folder);
    // A folder with no script gets one error against a wildcard path. Its map and side files have
    // already been checked above.
    if (scripts.empty()) run.Error(snr_folder / "*.snr", 0, kMissingFileMessage);
    for (const fs::path& script : scripts) {
        CheckScript(run, state, script, scenario_folder, sides,
                    mask_read ? &state.LandMask : nullptr);
    }
}

}  // namespace

// Example: "scen/op1/op1.snr" gives scenario folder "scen", SNR folder "scen/op1" and that one
// script. Any existing path that is not a directory is taken as a script, whatever its extension.
std::optional<CheckTarget> LocateCheckTarget(const fs::path& argument) {
    fs::path target = Normalised(argument);
    std::error_code ec;
    if (!fs::exists(target, ec)) return std::nullopt;
    if (!IsDirectory(target)) {
        fs::path snr_folder = target.parent_path();
        return CheckTarget{snr_folder.parent_path(), {snr_folder}, {target}};
    }
    // A folder that is itself a scenario is paired with its parent as the scenario folder, where
    // CheckUnitData looks for the unit data.
    if (IsSnrFolder(target)) return TargetOfFolders(target.parent_path(), {target});
    return TargetOfFolders(target, SnrFoldersUnder(target));
}

int RunScenarioCheck(const fs::path& argument, std::ostream& out, const CheckOptions& options) {
    std::optional<CheckTarget> target = LocateCheckTarget(argument);
    if (!target) {
        // A path that does not exist is reported in the normal finding format, followed by a count
        // of one error, so the output reads like any run with errors.
        out << FormatFinding({Severity::kError, argument.generic_string(), 0, kMissingFileMessage}) << '\n'
            << "1 errors, 0 warnings\n";
        return 1;
    }
    CheckRun run(target->ScenarioFolder, out, options.Verbose);
    // GameState's tables take megabytes: keep them off the stack.
    auto state = std::make_unique<GameState>();
    // Unit data goes into state first. Each script is later checked against the aircraft-type
    // count it fills in.
    CheckUnitData(run, *state, target->ScenarioFolder);
    if (target->SnrFolders.empty()) {
        // Nothing under the folder looks like a scenario, so one error names the expected ShipData
        // place with a wildcard.
        run.Error(target->ScenarioFolder / "*" / "ShipData", 0, kMissingFileMessage);
    }
    for (const fs::path& snr_folder : target->SnrFolders) {
        std::vector<fs::path> scripts;
        // Each folder gets only the scripts that sit directly in it. When the argument was one
        // script, the other .snr files beside it are left unchecked.
        for (const fs::path& script : target->Scripts) {
            if (script.parent_path() == snr_folder) scripts.push_back(script);
        }
        CheckSnrFolder(run, *state, target->ScenarioFolder, snr_folder, scripts);
    }
    run.Close();
    // Errors is read after Close, once every check has reported.
    return run.Errors() > 0 ? 1 : 0;
}

}  // namespace velmora
