/*
 * Tests the scenario set-up. Each fixture test first copies the fixture scenario recursively into
 * a temporary folder. It then runs SetupScenario on a fresh GameState with a RecordingFrontend and
 * a Diagnostics, and checks the resulting fleets, contact markers, land mask, file names and
 * texts. Determinism is checked by comparing two set-ups made with one seed, and repeated set-up
 * by comparing against a copy of the state taken after the first set-up. Broken scenarios come
 * from breaker functions that delete or rewrite files of the copy; each must end with exactly one
 * error naming the file, a cleared fleet table and MapMode 0. Every rewrite goes through
 * RewriteLines, which converts between CP932 and UTF-8 around a per-line change.
 */
#include "scenario/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>
#include <memory>
#include <string>

#include "frontend/recording_frontend.h"
#include "model/limits.h"
#include "model/text.h"
#include "turn/turn_sequence.h"
#include "scenario/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FixtureFolder;
using testing::TempFolder;

// One path-splitting case: the input file and the two folders DeriveFolders must return, each
// keeping its trailing delimiter.
struct FolderCase {
    const char* file;
    const char* snr_folder;
    const char* scenario_folder;
};

// Names a case by its file path in gtest output instead of a byte dump of the struct.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.file;
}

class DeriveFoldersTest : public ::testing::TestWithParam<FolderCase> {};

// Worked cases: "B/s.snr" has one delimiter, so the snr folder is "B/" and the scenario folder is
// empty. "s.snr" has none, so both are empty. Backslash paths split the same way, and multibyte
// folder names do not disturb the split.
TEST_P(DeriveFoldersTest, SplitsAtTheLastTwoDelimiters) {
    ScenarioFolders folders = DeriveFolders(GetParam().file);
    EXPECT_EQ(folders.SnrFolder, GetParam().snr_folder);
    EXPECT_EQ(folders.ScenarioFolder, GetParam().scenario_folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeriveFoldersTest,
    ::testing::Values(FolderCase{"/home/a/B/s.snr", "/home/a/B/", "/home/a/"},
                      FolderCase{"C:\\Games\\A\\B\\s.snr", "C:\\Games\\A\\B\\", "C:\\Games\\A\\"},
                      FolderCase{"A/表示/s.snr", "A/表示/", "A/"}, FolderCase{"B/s.snr", "B/", ""},
                      FolderCase{"s.snr", "", ""}));

TEST(MarkerFleetTest, MarkersStandForTheirFleets) {
    // Expected fleet index for markers 1 to 14, indexed by marker number minus one.
    const int expected[] = {6, 12, 12, 13, 13, 14, 14, 14, 14, 15, 15, 16, 16, 16};
    for (int u = 1; u <= 14; ++u) EXPECT_EQ(MarkerFleet(u), expected[u - 1]) << "marker " << u;
}

// A private copy of the fixture scenario that a test may break.
class SetupTest : public ::testing::Test {
  protected:
    // Copies the whole fixture tree into the temporary folder, so each test can rename, delete or
    // rewrite files without touching the shared fixture.
    SetupTest() {
        fs::copy(FixtureFolder(), folder_.path(), fs::copy_options::recursive);
        snr_ = folder_.path() / "Fixture" / "fixture.snr";
    }
    // Runs the set-up on the test's own state, frontend and diagnostics. The default seed of 1
    // gives every test that passes no seed the same game.
    bool SetUpGame(std::uint64_t seed = 1) {
        return SetupScenario(*state_, frontend_, snr_, seed, &diag_);
    }
    fs::path ShipData(const std::string& name) const {
        return folder_.path() / "Fixture" / "ShipData" / name;
    }
    const TFleet& Fleet(int i) const { return state_->FleetTable[static_cast<std::size_t>(i)]; }
    // Used after a failed set-up: every entry of the fleet table must be inactive with no ships.
    void ExpectFleetsCleared() const {
        for (const TFleet& f : state_->FleetTable) {
            EXPECT_EQ(f.Active, 0);
            EXPECT_EQ(f.ShipCount, 0);
        }
    }

    TempFolder folder_;
    fs::path snr_;
    std::unique_ptr<GameState> state_ = std::make_unique<GameState>();
    RecordingFrontend frontend_;
    Diagnostics diag_;
};

// Checks the fixture's turn settings and the two folders derived from the snr path, each with a
// trailing slash. It also checks the map picture path and which fleet slots are active on each
// side: 0, 1 and 12 for side 0, and 13, 14, 15 and 24 for side 1.
TEST_F(SetupTest, BuildsBothSidesFromTheFixture) {
    ASSERT_TRUE(SetUpGame());
    EXPECT_EQ(diag_.ErrorCount(), 0);
    EXPECT_EQ(state_->Turn, 1);
    EXPECT_EQ(state_->MapMode, 1);
    EXPECT_EQ(state_->LastTurn, 12);
    EXPECT_EQ(state_->SnrFolder, (folder_.path() / "Fixture").string() + "/");
    EXPECT_EQ(state_->ScenarioFolder, folder_.path().string() + "/");
    EXPECT_EQ(state_->MapPicture, ShipData("MAP.Bmp").string());
    for (int i : {0, 1, 12}) {
        EXPECT_EQ(Fleet(i).Active, 1) << i;
        EXPECT_EQ(Fleet(i).Side, 0) << i;
    }
    for (int i : {13, 14, 15, 24}) {
        EXPECT_EQ(Fleet(i).Active, 1) << i;
        EXPECT_EQ(Fleet(i).Side, 1) << i;
    }
    EXPECT_EQ(state_->SelectedFleet, 0);
    EXPECT_GT(state_->AircraftTypeCount, 0);
    EXPECT_GE(state_->ShipClassLast, 0);
    // Each side gets its own fuse factor: 1.5 for fleet 0 and 1.2 for fleet 13.
    EXPECT_DOUBLE_EQ(Fleet(0).VtFuseFactor, 1.5);
    EXPECT_DOUBLE_EQ(Fleet(13).VtFuseFactor, 1.2);
    EXPECT_EQ(state_->EffectFile[10], "sink.wav");
    EXPECT_EQ(state_->MovieFile, "opening.ogv");
    // The start events of turn 1 played.
    EXPECT_EQ(frontend_.CallsOf("PlayMusic").size(), 1u);
}

// Aircraft listed aboard the ships at start are moved into the fleet's hangar counts. The per-ship
// count of the first type sums to zero, while the three hangar counts together are positive.
TEST_F(SetupTest, AircraftOfTheShipsGoIntoTheHangars) {
    ASSERT_TRUE(SetUpGame());
    const TFleet& f = Fleet(0);
    int aboard = 0;
    for (const TShip& ship : f.Ships) aboard += ship.AircraftAboardAtStart[0];
    EXPECT_EQ(aboard, 0);
    EXPECT_GT(f.HangarCounts[0] + f.HangarCounts[1] + f.HangarCounts[2], 0);
}

// A base ship's supplies move to its fleet's landing points: element 1 gets them, element 0 stays
// 0 and the ship keeps none. The base fleet takes its ship's name, and the state's initial landing
// points match the fleets' values.
TEST_F(SetupTest, BaseSuppliesBecomeLandingPoints) {
    ASSERT_TRUE(SetUpGame());
    const TFleet& base = Fleet(24);  // every computer variant has a base with 300 supplies
    ASSERT_EQ(base.Active, 1);
    EXPECT_EQ(base.LandingPoints[1], 300);
    EXPECT_EQ(base.LandingPoints[0], 0);
    EXPECT_EQ(base.Ships[0].Supplies, 0);
    EXPECT_EQ(base.Designation.str(), base.Ships[0].Name.str());
    EXPECT_EQ(state_->InitialLandingPoints[1], 300);
    EXPECT_EQ(state_->InitialLandingPoints[0], Fleet(12).LandingPoints[0]);
}

// Markers 1 to 14 of the contact table all belong to side 1 and carry the numbers 26 to 39. A
// marker whose fleet is inactive stays inactive. Otherwise it tracks its fleet, starts within 30
// of it on each axis and copies its speed.
TEST_F(SetupTest, ContactMarkersStartNearTheirFleets) {
    ASSERT_TRUE(SetUpGame());
    for (int u = 1; u <= 14; ++u) {
        const TFleet& marker = state_->ContactTable[static_cast<std::size_t>(u)];
        const TFleet& fleet = Fleet(MarkerFleet(u));
        EXPECT_EQ(marker.Side, 1) << u;
        EXPECT_EQ(marker.Number, u + 25) << u;
        if (!fleet.Active) {
            EXPECT_EQ(marker.Active, 0) << u;
            continue;
        }
        EXPECT_EQ(marker.Active, 1) << u;
        EXPECT_EQ(marker.TrackedFleet, MarkerFleet(u)) << u;
        EXPECT_LT(std::abs(marker.Position.X - fleet.Position.X), 30) << u;
        EXPECT_LT(std::abs(marker.Position.Y - fleet.Position.Y), 30) << u;
        EXPECT_EQ(marker.Speed, fleet.Speed) << u;
    }
}

// (395, 272) lies on an island of the fixture's mask and (10, 10) in open sea; no active fleet may
// start on land.
TEST_F(SetupTest, LandMaskMarksTheIslands) {
    ASSERT_TRUE(SetUpGame());
    EXPECT_TRUE(state_->LandMask.IsLand(395, 272));
    EXPECT_FALSE(state_->LandMask.IsLand(10, 10));
    for (const TFleet& f : state_->FleetTable) {
        if (f.Active) {
            EXPECT_FALSE(state_->LandMask.IsLand(f.Position.X, f.Position.Y));
        }
    }
}

// For the fixture, FleetTreeTexts gives 13 items. Fleet entries combine name, commander and speed;
// other entries are plain group names. ToolCaptionText describes the selected fleet and is empty
// when none is selected.
TEST_F(SetupTest, PaletteTextsNameTheFleets) {
    ASSERT_TRUE(SetUpGame());
    std::vector<std::string> items = FleetTreeTexts(*state_);
    ASSERT_EQ(items.size(), 13u);
    const TFleet& first = Fleet(0);
    EXPECT_EQ(items[0], first.Name.str() + " " + first.Commander.str() + "指揮 速力" +
                            std::to_string(first.Speed));
    EXPECT_EQ(items[2], "第三艦隊");
    EXPECT_EQ(items[6], "第一潜水隊");
    EXPECT_EQ(ToolCaptionText(*state_), first.Name.str() + " " + first.Commander.str() +
                                            "指揮 艦隊速力" + std::to_string(first.Speed));
    state_->SelectedFleet = kNoFleet;
    EXPECT_EQ(ToolCaptionText(*state_), "");
}

// Two independent set-ups with seed 7 must give equal states and identical frontend transcripts;
// the second passes no diagnostics.
TEST_F(SetupTest, SameSeedGivesSameGame) {
    ASSERT_TRUE(SetUpGame(7));
    auto again = std::make_unique<GameState>();
    RecordingFrontend other;
    ASSERT_TRUE(SetupScenario(*again, other, snr_, 7));
    EXPECT_TRUE(*again == *state_);
    EXPECT_EQ(other.Transcript(), frontend_.Transcript());
}

// Copies the freshly set-up state, then changes clock, victory, storm and wind fields and sets up
// again into the same object. The result must equal the copy, so set-up resets these fields rather
// than keeping them.
TEST_F(SetupTest, NewGameOwesNothingToThePreviousOne) {
    ASSERT_TRUE(SetUpGame());
    auto fresh = std::make_unique<GameState>(*state_);
    state_->Hour = 17;
    state_->Victory.PlayerTotal = 40;
    state_->VictoryShown = true;
    state_->StormCells[20].Active = 1;
    state_->WindDirections[0][0] = 5;
    ASSERT_TRUE(SetUpGame());
    EXPECT_TRUE(*fresh == *state_);  // the event tables were not filled twice either
}

// Renames the map to lower case and plane.dat to upper case. Set-up still finds both, and
// MapPicture reports the name as it is on disk.
TEST_F(SetupTest, FilesAreFoundInAnyLetterCase) {
    fs::rename(ShipData("MAP.Bmp"), ShipData("map.bmp"));
    fs::rename(folder_.path() / "plane.dat", folder_.path() / "PLANE.DAT");
    ASSERT_TRUE(SetUpGame());
    EXPECT_EQ(state_->MapPicture, ShipData("map.bmp").string());
}

// Broken scenarios: each stops the set-up with "エラー" naming the file.
struct BrokenCase {
    const char* name;
    // Damages the copied scenario whose root folder it receives.
    void (*breaker)(const fs::path& scenario);
    const char* file;  // the start of the message, after the scenario folder
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenScenarioTest : public SetupTest, public ::testing::WithParamInterface<BrokenCase> {};

// The error must be the only MessageOk call and must start with the tab-separated header and the
// expected path; rfind at position 0 tests for that prefix. Diagnostics must hold exactly one
// error, the fleet table must be cleared and MapMode must stay 0.
TEST_P(BrokenScenarioTest, StopsWithErrorAndClearedFleets) {
    GetParam().breaker(folder_.path());
    EXPECT_FALSE(SetUpGame());
    std::vector<std::string> errors = frontend_.CallsOf("MessageOk");
    ASSERT_EQ(errors.size(), 1u);
    std::string expected_file = (folder_.path() / GetParam().file).string();
    EXPECT_EQ(errors[0].rfind("MessageOk\tエラー\t" + expected_file, 0), 0u) << errors[0];
    ASSERT_EQ(diag_.ErrorCount(), 1);
    ExpectFleetsCleared();
    EXPECT_EQ(state_->MapMode, 0);
}

// Deletes the twelve computer-side files a0.dat to a11.dat, so the error names a path starting
// with "a".
void RemoveSideFiles(const fs::path& root) {
    for (int n = 0; n < 12; ++n) {
        std::string name = "a";  // built up, not `"a" + to_string`: GCC 12 -Wrestrict
        name += std::to_string(n);
        name += ".dat";
        fs::remove(root / "Fixture" / "ShipData" / name);
    }
}
void RemoveShipData(const fs::path& root) {
    fs::remove(root / "ship.dat");
}
void RemoveMap(const fs::path& root) {
    fs::remove(root / "Fixture" / "ShipData" / "MAP.Bmp");
}
void BreakMask(const fs::path& root) {
    std::ofstream(root / "Fixture" / "ShipData" / "BMAP.Bmp", std::ios::binary)
        << "BM not a picture";
}
// A 2002 x 1 bitmap header is enough: the size is refused before the pixels are read.
void OversizeMask(const fs::path& root) {
    // 54 header bytes plus one 24-bit row: 2002 pixels take 6006 bytes, padded by 2 to 6008 (a
    // multiple of 4), for 6062 bytes in all.
    std::string bmp(54 + 2002 * 3 + 2, '\0');
    // Writes v little-endian into `bytes` bytes starting at offset `at`, the byte order of BMP
    // header fields.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // BMP header fields in order: total file size, pixel offset 54, info header size 40, width
    // 2002, height 1, one plane, 24 bits per pixel.
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 2002, 4);
    put(22, 1, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    std::ofstream(root / "Fixture" / "ShipData" / "BMAP.Bmp", std::ios::binary) << bmp;
}
void BadTurnNumber(const fs::path& root) {
    std::ofstream(root / "Fixture" / "fixture.snr", std::ios::binary)
        << testing::ShiftJisLines({"プロローグ:", "ターンX:"});
}

// Rewrites a file of the copy, line by line (or only its first line), in
// its own Shift-JIS.
void RewriteLines(const fs::path& file, std::string (*change)(const std::string&),
                  bool first_only = false) {
    // Reads the raw bytes and converts CP932 to UTF-8, so the change works on UTF-8 text; the
    // result is truncated and written back through ShiftJisLines.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string text = Utf8FromCp932(bytes);
    std::istringstream lines(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) {
        // Strips a trailing CR so CRLF lines reach the change without it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // With first_only, out is empty only while the first line is handled, so only that line is
        // changed and the rest are kept.
        out.push_back(first_only && !out.empty() ? line : change(line));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << testing::ShiftJisLines(out);
}
// Column or word `index` of a space-separated line set to `value`.
std::string WithWord(const std::string& line, std::size_t index, const std::string& value) {
    // Splits on whitespace, so runs of spaces or tabs collapse to single spaces: WithWord("a
    // b\tc", 1, "X") gives "a X c". An index past the last word changes nothing, though the words
    // are still rejoined.
    std::istringstream words(line);
    std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
    if (index < all.size()) all[index] = value;
    std::string joined;
    for (const std::string& w : all) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}
// Sets column 3 of the first line of each of j0.dat to j11.dat to the int maximum, so the error
// names a j file.
void SuppliesPastTheLimit(const fs::path& root) {
    for (int n = 0; n < 12; ++n) {
        std::string name = "j";
        name += std::to_string(n);
        name += ".dat";
        RewriteLines(root / "Fixture" / "ShipData" / name,
                     [](const std::string& l) { return WithWord(l, 3, "2147483647"); }, true);
    }
}
void MissilesPastTheLimit(const fs::path& root) {
    RewriteLines(
        root / "plane.dat", [](const std::string& l) { return WithWord(l, 5, "100000"); }, true);
}
// Every line starting with "create" gets column 7 set to the int maximum. Only the file name and
// colon are expected in the message, not a particular line number.
void FleetOffTheMap(const fs::path& root) {
    RewriteLines(root / "Fixture" / "fixture.snr", [](const std::string& l) {
        return l.rfind("create", 0) == 0 ? WithWord(l, 7, "2147483647") : l;
    });
}

// The name generator turns each case's name into the gtest parameter name, so a failing case reads
// as its name, such as OversizeMask.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScenarioTest,
    ::testing::Values(BrokenCase{"MissingComputerSideFile", RemoveSideFiles, "Fixture/ShipData/a"},
                      BrokenCase{"MissingShipClasses", RemoveShipData, "ship.dat"},
                      BrokenCase{"MissingMap", RemoveMap, "Fixture/ShipData/MAP.Bmp"},
                      BrokenCase{"BrokenMask", BreakMask, "Fixture/ShipData/BMAP.Bmp"},
                      BrokenCase{"OversizeMask", OversizeMask, "Fixture/ShipData/BMAP.Bmp"},
                      BrokenCase{"NotANumber", BadTurnNumber, "Fixture/fixture.snr:2"},
                      BrokenCase{"SuppliesPastTheLimit", SuppliesPastTheLimit,
                                 "Fixture/ShipData/j"},
                      BrokenCase{"MissilesPastTheLimit", MissilesPastTheLimit, "plane.dat:1"},
                      BrokenCase{"FleetOffTheMap", FleetOffTheMap, "Fixture/fixture.snr:"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Every number of the unit data at the top of its limit, the strongest fuse
// factor and the last playable turn: the set-up takes the scenario and the
// rules play it without overflow (the checked build runs this under
// UndefinedBehaviorSanitizer).
std::string AtTheLimit(const std::string& line, std::initializer_list<std::size_t> columns) {
    // Sets each listed column to the upper bound of limits::kUnitDataValue; a column past the
    // line's word count is left alone by WithWord.
    std::string out = line;
    for (std::size_t c : columns) out = WithWord(out, c, std::to_string(limits::kUnitDataValue.High));
    return out;
}

// Raises the listed columns on every line of plane.dat, ship.dat and all 24 side files. It sets
// setvtfuse to 100 100 and the 終了 line to 10000, then requires set-up and four turn ends to
// succeed.
TEST_F(SetupTest, ScenarioAtTheLimitsPlays) {
    const fs::path root = folder_.path();
    RewriteLines(root / "plane.dat", [](const std::string& l) {
        return AtTheLimit(l, {5, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    });
    RewriteLines(root / "ship.dat", [](const std::string& l) {
        return AtTheLimit(l, {4, 5, 6, 7, 8, 9, 15, 16, 19, 20, 22});
    });
    // Both the j and a sides, files 0 to 11 each.
    for (char side : {'j', 'a'}) {
        for (int n = 0; n < 12; ++n) {
            std::string name(1, side);
            name += std::to_string(n);
            name += ".dat";
            RewriteLines(root / "Fixture" / "ShipData" / name,
                         [](const std::string& l) { return AtTheLimit(l, {3, 4, 5, 6, 8, 10}); });
        }
    }
    RewriteLines(root / "Fixture" / "fixture.snr", [](const std::string& l) {
        if (l.rfind("setvtfuse", 0) == 0) return std::string("setvtfuse 100 100");
        if (l.rfind("終了:", 0) == 0) return std::string("終了: 10000");
        return l;
    });
    // On failure, the last frontend call is printed to show why set-up stopped.
    ASSERT_TRUE(SetUpGame()) << frontend_.Transcript().back();
    // Four turn ends run the rules on the raised values, and each must return true.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(EndTurn(*state_, frontend_));
}

}  // namespace
}  // namespace velmora
