/*
 * Builds a new game from a scenario script. SetupScenario clears the state, seeds the random
 * source and calls RunSetup. RunSetup rolls an order-of-battle variant for each side, parses the
 * script, derives folders from its path and reads the shared data, the map pictures and the side
 * files. It then derives sides, hangars, plans, markers and landing points in a fixed order, and
 * since rolls come from state.Random, the same seed, files and call order give the same game. A
 * ScenarioError, or any error finding new since the start, aborts with a message and leaves the
 * fleets cleared.
 */
#include "scenario/setup.h"

#include <algorithm>

#include "air/air_turn.h"
#include "combat/battle_stage.h"
#include "enemy/enemy_turn.h"
#include "files/paths.h"
#include "model/fleet_ops.h"
#include "model/labels.h"
#include "model/version.h"
#include "scenario/land_mask.h"
#include "scenario/script.h"
#include "scenario/unit_data.h"
#include "turn/turn_events.h"

namespace velmora {
namespace fs = std::filesystem;

namespace {

// Times the front end is asked to process pending events before the first turn events run.
constexpr int kPendingEventRounds = 5;
// Each axis of a marker's offset is the difference of two rolls with this bound, so offsets centre
// on zero.
constexpr int kMarkerScatter = 30;

bool IsDelimiter(char c) {
    return c == '/' || c == '\\';
}

// Everything up to and including the last delimiter; empty when there is none.
std::string UpToLastDelimiter(std::string_view text) {
    // Example: "a/b/c.snr" gives "a/b/"; both slash kinds count.
    for (std::size_t i = text.size(); i > 0; --i) {
        if (IsDelimiter(text[i - 1])) return std::string(text.substr(0, i));
    }
    return {};
}

// Set-up step 4: every fleet cleared to its starting values.
void ResetFleets(GameState& state) {
    // After clearing, each fleet gets its index as Number and the player side, so inactive fleets
    // stay on the player side unless a later step changes that.
    ClearFleets(state);
    for (int i = 0; i < kFleetCount; ++i) {
        TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        fleet.Number = static_cast<std::uint8_t>(i);
        fleet.Active = 0;
        fleet.Side = state.PlayerSide;
        fleet.VtFuseFactor = 1.0;
        fleet.DetectLevel = 0;
        fleet.Speed = 255;
        for (std::size_t k = 0; k < kAirUnitSlots; ++k) {
            TAirUnit& unit = fleet.AirUnits[k];
            unit.Counts[0] = 0;
            unit.TargetGroup = 2;
            for (std::size_t r = 0; r < 3; ++r) unit.TargetRequest[r] = 1;
            // Air units are numbered from 1.
            unit.UnitNumber = static_cast<std::uint8_t>(k + 1);
            unit.State = 0;
            unit.Tagged = 0;
        }
        fleet.Reserved328 = -1;
        fleet.AswTarget = -1;
        fleet.LaunchCounter = 0;
        fleet.EngagedFleet = -1;
        fleet.SearchSectors.fill(0);
        fleet.AswSectors.fill(0);
    }
}

// Set-up steps 2 to 4, which also stand when the new-game dialog is cancelled.
void StartWithClearedFleets(GameState& state) {
    // Turn 1 is set before the script is read.
    state.PlayerSide = kPlayerSideValue;
    state.ComputerSide = kComputerSideValue;
    state.Turn = 1;
    ResetFleets(state);
}

// A scenario file found without regard to letter case, inside the scenario
// folder, of a kind and size the game reads; ScenarioError naming the file
// and the reason otherwise.
fs::path RequireScenarioFile(const GameState& state, const std::string& folder,
                             const fs::path& relative, FileKind kind) {
    // Empty folders fall back to the working directory.
    fs::path root = state.ScenarioFolder.empty() ? fs::path(".") : fs::path(state.ScenarioFolder);
    fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    FileProblem problem;
    auto found = LocateScenarioFile(root, base, relative.generic_string(), kind, &problem);
    if (!found) throw ScenarioError(problem.file.string(), 0, problem.reason);
    return *found;
}

void ReadDataFiles(GameState& state, Diagnostics& diag) {
    // These data files come from ScenarioFolder, the parent of the folder holding the script.
    ReadAircraftTypes(
        state, RequireScenarioFile(state, state.ScenarioFolder, "plane.dat", FileKind::kData),
        diag);
    ReadShipClasses(
        state, RequireScenarioFile(state, state.ScenarioFolder, "ship.dat", FileKind::kData), diag);
}

// Both pictures are decoded whole here, so a map the view could not show
// stops the set-up with a message instead of showing black.
void LoadMapPictures(GameState& state) {
    fs::path ship_data = "ShipData";
    // Pictures come from the ShipData folder beside the script.
    fs::path map =
        RequireScenarioFile(state, state.SnrFolder, ship_data / "MAP.Bmp", FileKind::kPicture);
    RequirePicture(map, kScenarioPictureLimits);
    fs::path mask =
        RequireScenarioFile(state, state.SnrFolder, ship_data / "BMAP.Bmp", FileKind::kPicture);
    LoadLandMask(state, mask);
    state.MapPicture = map.string();
}

// ShipData/j3.dat, ShipData/a11.dat: appended piece by piece, since GCC 12
// misreads `"j" + std::to_string(n)` as an overlapping copy (-Wrestrict).
fs::path SideFile(char side, int n) {
    std::string name(1, side);
    name += std::to_string(n);
    name += ".dat";
    return fs::path("ShipData") / name;
}

void ReadSideFiles(GameState& state, int n1, int n2, Diagnostics& diag) {
    // The same variants chosen for the script's create lines pick the side files: j with n1 for
    // the player, a with n2 for the computer.
    ReadSideFile(state,
                 RequireScenarioFile(state, state.SnrFolder, SideFile('j', n1), FileKind::kData),
                 diag);
    ReadSideFile(state,
                 RequireScenarioFile(state, state.SnrFolder, SideFile('a', n2), FileKind::kData),
                 diag);
}

// Step 13: sides by index, and the aircraft the ships brought into the hangars.
void AssignSidesAndHangars(GameState& state) {
    for (int i = 0; i < kFleetCount; ++i) {
        TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        // Only active fleets take their side from their index; inactive ones keep theirs.
        if (fleet.Active)
            fleet.Side = i <= kPlayerFleetLast ? state.PlayerSide : state.ComputerSide;
        // Starting aircraft are moved, not copied: after they are summed into HangarCounts, each
        // ship's start count is zeroed, so this step must run only once.
        for (std::size_t j = 0; j < 3; ++j) fleet.HangarCounts[j] = 0;
        for (TShip& ship : fleet.Ships) {
            for (std::size_t j = 0; j < 3; ++j) {
                fleet.HangarCounts[j] += ship.AircraftAboardAtStart[j];
                ship.AircraftAboardAtStart[j] = 0;
            }
        }
    }
}

bool IsComputerFleetInPlay(const GameState& state, int i) {
    const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
    return fleet.Active && fleet.Side == state.ComputerSide;
}

void PlanFirstComputerMoves(GameState& state) {
    // Computer plans are made as turn 0, and the turn is set back to 1 afterwards.
    state.Turn = 0;
    for (int i = 0; i < kFleetCount; ++i) {
        if (IsComputerFleetInPlay(state, i)) PlanComputerFleet(state, i);
    }
    state.Turn = 1;
}

void SelectFirstPlayerFleet(GameState& state) {
    // The lowest-numbered active player fleet is chosen; with none, kNoFleet stays.
    state.SelectedFleet = kNoFleet;
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        if (fleet.Active && fleet.Side == state.PlayerSide) {
            state.SelectedFleet = static_cast<std::uint8_t>(i);
            return;
        }
    }
}

// Step 16: weapon keys from the flagship's class, and a base's supplies
// become its side's landing points.
void ArmFleetsAndStockBases(GameState& state) {
    // This runs over every fleet, active or not.
    for (TFleet& fleet : state.FleetTable) {
        TShip& flagship = fleet.Ships[0];
        for (TAirUnit& unit : fleet.AirUnits) unit.WeaponKey = state.ClassOf(flagship).WeaponKey;
        RefreshFlagshipWeapon(state, fleet);
        fleet.LandingPoints = {0, 0};
        // Only fleets with an installation become bases.
        if (!FleetHasInstallation(state, fleet)) continue;
        // A side that does not index LandingPoints leaves both points at 0, yet the supplies are
        // still cleared.
        if (fleet.Side < fleet.LandingPoints.size()) {
            fleet.LandingPoints[fleet.Side] = flagship.Supplies;
        }
        fleet.Designation = flagship.Name;
        flagship.Supplies = 0;
    }
}

void PlanAgainAndScatter(GameState& state) {
    // Numbers are set again before the second round of planning.
    for (int i = 0; i < kFleetCount; ++i) {
        state.FleetTable[static_cast<std::size_t>(i)].Number = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < kFleetCount; ++i) {
        // Every fleet not on the player side is planned again and its markers scattered, whether
        // it is active or not.
        if (state.FleetTable[static_cast<std::size_t>(i)].Side != state.PlayerSide) {
            PlanComputerFleet(state, i);
            ScatterMarkers(state, i);
        }
    }
}

Point Scattered(GameState& state, Point p) {
    // dy is rolled before dx; changing this order changes every later roll and so the game a seed
    // reproduces.
    int dy = state.Roll(kMarkerScatter);
    dy -= state.Roll(kMarkerScatter);
    int dx = state.Roll(kMarkerScatter);
    dx -= state.Roll(kMarkerScatter);
    return {p.X + dx, p.Y + dy};
}

// Step 22: markers 1..14 start around the fleets they stand for.
void PlaceContactMarkers(GameState& state) {
    state.MapMode = 0;
    // Marker 0 is left untouched, and adding 25 puts marker numbers after the fleet indices.
    for (int u = 1; u < kContactCount; ++u) {
        TFleet& marker = state.ContactTable[static_cast<std::size_t>(u)];
        marker.Side = state.ComputerSide;
        marker.Number = static_cast<std::uint8_t>(u + 25);
        int t = MarkerFleet(u);
        const TFleet& fleet = state.Fleet(t);
        if (!fleet.Active) {
            marker.Active = 0;
            continue;
        }
        marker.Active = 1;
        marker.DetectLevel = 0;
        marker.TrackedFleet = static_cast<std::uint8_t>(t);
        // Active markers get side 1 here; RunSetup puts every marker back on the computer side at
        // the end.
        marker.Side = 1;
        marker.Position = Scattered(state, fleet.Position);
        marker.Destination = Scattered(state, fleet.Destination);
        marker.Speed = fleet.Speed;
    }
    state.MapMode = 1;
}

void CountInitialLandingPoints(GameState& state) {
    for (const TFleet& fleet : state.FleetTable) {
        // Only active fleets with an installation count, and points are added to what
        // InitialLandingPoints already holds.
        if (!fleet.Active || !FleetHasInstallation(state, fleet)) continue;
        if (fleet.Side == state.PlayerSide) {
            // Player-side bases add to entry 0 and all others to entry 1, each taking the points
            // stored under its side's index modulo 2.
            state.InitialLandingPoints[0] += fleet.LandingPoints[state.PlayerSide % 2];
        } else {
            state.InitialLandingPoints[1] += fleet.LandingPoints[state.ComputerSide % 2];
        }
    }
}

std::string FleetSummary(const TFleet& fleet, std::string_view speed_word) {
    // The speed word is appended straight after the commander, with no space before it.
    return fleet.Name.str() + " " + fleet.Commander.str() + std::string(speed_word) +
           std::to_string(fleet.Speed);
}

// A value outside the limits table stops the set-up: the game refuses the
// file, naming it, the line and the column.
void RefuseNewErrors(const Diagnostics& diag, int errors_before) {
    // The errors_before earlier errors are skipped and the first new one is thrown. Example: with
    // 2 before, the count runs 1, 0, -1, so the third error is thrown.
    if (diag.ErrorCount() == errors_before) return;
    for (const Finding& f : diag.Findings()) {
        if (f.severity == Severity::kError && --errors_before < 0) {
            throw ScenarioError(f.file, f.line, f.message);
        }
    }
}

void RunSetup(GameState& state, Frontend& frontend, const fs::path& snr, Diagnostics& diag) {
    const int errors_before = diag.ErrorCount();
    ResetBattleWindow(frontend);
    // n1 is rolled before n2, and both go to the script and to the side files so that the two
    // match.
    int n1 = state.Roll(kOrderOfBattleVariants);
    int n2 = state.Roll(kOrderOfBattleVariants);
    // The script is parsed without a listener, so a bad number throws at once.
    ParseScenarioScript(state, snr, n1, n2, diag);
    ScenarioFolders folders = DeriveFolders(snr.string());
    state.SnrFolder = folders.SnrFolder;
    state.ScenarioFolder = folders.ScenarioFolder;
    state.ScenarioFile = snr.string();
    // The folders must be set before these reads, which resolve against them.
    ReadDataFiles(state, diag);
    // Hiding the title picture is the front end's, at its redraw.
    LoadMapPictures(state);
    ReadSideFiles(state, n1, n2, diag);
    // Errors recorded by the data readers stop the set-up here, before anything is derived from
    // the data.
    RefuseNewErrors(diag, errors_before);
    AssignSidesAndHangars(state);
    PlanFirstComputerMoves(state);
    SelectFirstPlayerFleet(state);
    frontend.RefreshPalette();
    ArmFleetsAndStockBases(state);
    PlanAgainAndScatter(state);
    DetectionStep(state, frontend);
    for (int i = 0; i < kPendingEventRounds; ++i) frontend.ProcessPendingEvents();
    // Turn events start from the first conversation and the first event.
    state.TalkCursor = 0;
    state.EventIndex = 0;
    RunTurnEvents(state, frontend);
    // The 3D device and model scene are set up by the viewer when it first
    // shows a model.
    PlaceContactMarkers(state);
    frontend.RefreshPalette();
    CountInitialLandingPoints(state);
    // Every marker, including any switched off, ends on the computer side.
    for (int u = 1; u < kContactCount; ++u) {
        state.ContactTable[static_cast<std::size_t>(u)].Side = state.ComputerSide;
    }
}

}  // namespace

// Example: "g/snr/east/a.snr" gives SnrFolder "g/snr/east/" and ScenarioFolder "g/snr/"; a bare
// file name gives two empty folders, which are read as the working directory.
ScenarioFolders DeriveFolders(std::string_view file) {
    ScenarioFolders folders;
    folders.SnrFolder = UpToLastDelimiter(file);
    std::string_view without_final = folders.SnrFolder;
    if (!without_final.empty()) without_final.remove_suffix(1);
    folders.ScenarioFolder = UpToLastDelimiter(without_final);
    return folders;
}

int MarkerFleet(int marker) {
    // The result is set by the largest even u up to marker: 1 gives 6, 2 and 3 give 12, 4 and 5
    // give 13, 6 to 9 give 14, 10 and 11 give 15, and 12 to 15 give 16.
    int t = 6;
    for (int u = 1; u <= marker; ++u) {
        if (u % 2 == 0) t = u / 3 + 12;
    }
    return t;
}

bool SetupScenario(GameState& state, Frontend& frontend, const fs::path& snr, std::uint64_t seed,
                   Diagnostics* diag) {
    Diagnostics local;
    // With no Diagnostics given, findings go to a local one and are lost on return.
    Diagnostics& findings = diag ? *diag : local;
    // A new game owes nothing to the one before it.
    state.ResetForNewGame();
    state.Random.Seed(seed);
    StartWithClearedFleets(state);
    std::error_code ec;
    // An absolute path is stored so that the order log can find the script again; if that fails,
    // the given path is used.
    fs::path script = fs::absolute(snr, ec);
    if (ec) script = snr;
    try {
        RunSetup(state, frontend, script, findings);
        // The order log names what replays it.
        state.Orders.Scenario = script.string();
        // Only a successful set-up writes the order log fields.
        state.Orders.Seed = seed;
        state.Orders.Version = std::string(kVersionNumber);
        return true;
    } catch (const ScenarioError& e) {
        // A value outside the limits is already among the findings.
        const auto& all = findings.Findings();
        // The same error may already be a finding when RefuseNewErrors rethrew it; matching file,
        // line and message keeps it from being listed twice.
        const bool known = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
            return f.severity == Severity::kError && f.file == e.file() && f.line == e.line() &&
                   f.message == e.message();
        });
        if (!known) findings.Error(e.file(), e.line(), e.message());
        // The partly built game is cleared back to fresh fleets and MapMode is set to 0 before the
        // message is shown.
        ResetFleets(state);
        state.MapMode = 0;
        frontend.MessageOk("エラー", e.what());
        return false;
    }
}

std::string ToolCaptionText(const GameState& state) {
    // A selection that is not a fleet index gives empty text.
    if (state.SelectedFleet >= kFleetCount) return {};
    return FleetSummary(state.Fleet(state.SelectedFleet), "指揮 艦隊速力");
}

std::vector<std::string> FleetTreeTexts(const GameState& state) {
    std::vector<std::string> items;
    // One entry per player fleet slot; inactive slots show their label from FleetNameLabels.
    for (int i = 0; i <= kPlayerFleetLast; ++i) {
        const TFleet& fleet = state.FleetTable[static_cast<std::size_t>(i)];
        items.push_back(fleet.Active ? FleetSummary(fleet, "指揮 速力")
                                     : std::string(LabelAt(FleetNameLabels, i)));
    }
    return items;
}

}  // namespace velmora
