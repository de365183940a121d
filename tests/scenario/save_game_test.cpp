#include "scenario/save_game.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "frontend/recording_frontend.h"
#include "model/limits.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"
#include "scenario/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FixtureFolder;
using testing::TempFolder;

constexpr const char* kRefused = "MessageOk\tエラー\tこのファイルはセーブファイルではありません。";
constexpr std::size_t kHeaderBytes = 16;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Makes the checksum fit again, so that a test reaches the checks behind it.
void Reseal(std::vector<std::uint8_t>& bytes) {
    std::size_t body = bytes.size() - 4;
    PutU32(bytes, body,
           static_cast<std::uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(body))));
}

class SaveGameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        set_up_ = std::make_unique<GameState>().release();
        RecordingFrontend quiet;
        ASSERT_TRUE(SetupScenario(*set_up_, quiet, FixtureFolder() / "Fixture" / "fixture.snr", 3));
    }
    static void TearDownTestSuite() {
        delete set_up_;
        set_up_ = nullptr;
    }
    // The fixture scenario as set up with seed 3.
    static std::unique_ptr<GameState> FreshGame() { return std::make_unique<GameState>(*set_up_); }

    fs::path Slot(int n) const { return SlotPath(folder_.path(), n); }

    static GameState* set_up_;
    TempFolder folder_;
    RecordingFrontend frontend_;
};

GameState* SaveGameTest::set_up_ = nullptr;

// A game some turns on: everything a later turn reads differs from set-up.
void PlaySomeTurns(GameState& s) {
    s.Hour = 9;
    s.Turn = 5;
    s.MapMode = 2;
    s.DesignationCounter = 12;
    s.ScuttleTally = {3, 4};
    s.InterceptTally = {7, 8};
    s.PlayerScore = 1500;
    s.ComputerScore = 250;
    s.InitialLandingPoints = {100, 300};
    s.EventIndex = 5;
    s.TalkCursor = 2;
    s.TelopTick = 1;
    s.FleetTable[0].Position = {321, 123};
    s.FleetTable[0].Ships[0].MainGunTarget = "敵旗艦";
    s.FleetTable[0].Ships[1].ShipNote = "大破";
    s.FleetTable[0].MissileSalvo.WeaponKey = "SSM-7";
    s.FleetTable[0].FlagshipWeapon = "AAM-3";
    s.FleetTable[13].CapLaunched[4] = 6;
    s.FleetTable[24].Designation = "イ";
    s.ContactTable[3].Position = {50, 60};
    s.ContactTable[3].MissileSalvo.WeaponKey = "ASM-2";
    s.LostShipsPlayer.Ships[0] = s.FleetTable[1].Ships[2];
    s.LostShipsPlayer.Ships[0].ShipNote = "撃沈";
    s.LostShipsPlayer.Count = 1;
    s.LostShipsComputer.Count = 0;
    s.EventTable[7].SpeechText[0] = "新しい台詞";
    s.EventTable[7].LineCount = 1;
    s.TelopTable[7].Lines[0] = "字幕";
    s.TelopTable[7].LineCount = 1;
    s.TelopTable[7].NextLine = 1;
    s.StormCells[5] = {400, 300, 1};
    s.WindDirections[1][2] = 45;
    s.Random.Random(100);
    s.VictoryShown = true;
    s.Victory.PlayerTotal = 77;
    s.Victory.Sunk[1][3] = 2;
    s.Victory.Damaged[0][1] = 1;
    s.ScenarioFile = "/elsewhere/Strait/strait.snr";
    s.MessageLog = {{4, 8, "エラー: 弾薬がありません"}, {5, 9, "敵機来襲\t二波"}, {5, 9, ""}};
    s.Orders = {"/elsewhere/Strait/strait.snr", 3, "1.00", {}};
    s.Orders.Lines = {{1, "select 0"}, {1, "end"}, {5, "reply number ok 12"}};
}

// What precedes the checksum in a version 4 file: the order log's length and text.
void DropOrderLog(std::vector<std::uint8_t>& bytes, const GameState& s) {
    const std::size_t tail = 4 + OrderLogText(s.Orders).size();
    bytes.erase(bytes.end() - 4 - static_cast<std::ptrdiff_t>(tail), bytes.end() - 4);
}

TEST_F(SaveGameTest, LoadRestoresTheSavedGame) {
    auto played = FreshGame();
    PlaySomeTurns(*played);
    ASSERT_TRUE(SaveGame(*played, frontend_, folder_.path(), 2));
    EXPECT_TRUE(frontend_.CallsOf("MessageOk").empty());

    auto loaded = FreshGame();
    ASSERT_TRUE(LoadGame(*loaded, frontend_, folder_.path(), 2));
    EXPECT_TRUE(*loaded == *played);
    EXPECT_EQ(loaded->Random.Random(1000), played->Random.Random(1000));
    EXPECT_EQ(frontend_.Transcript().back(), "RedrawMap");
    EXPECT_EQ(frontend_.CallsOf("SetCaption").size(), 1u);
}

TEST_F(SaveGameTest, SlotWithoutAFileSaysItIsEmptyAndChangesNothing) {
    auto game = FreshGame();
    EXPECT_FALSE(LoadGame(*game, frontend_, folder_.path(), 3));
    EXPECT_TRUE(*game == *set_up_);
    EXPECT_EQ(
        frontend_.CallsOf("MessageOk"),
        std::vector<std::string>{"MessageOk\tロード\tセーブ3にはまだ何もセーブされていません。"});
    EXPECT_FALSE(LoadGame(*game, frontend_, folder_.path(), kAutoSaveSlot));
    EXPECT_EQ(frontend_.CallsOf("MessageOk").back(),
              "MessageOk\tロード\tオートセーブにはまだ何もセーブされていません。");
}

TEST_F(SaveGameTest, TheAutosaveHasItsOwnSlotAndEverySlotDescribesItself) {
    auto played = FreshGame();
    PlaySomeTurns(*played);
    ASSERT_TRUE(SaveGame(*played, frontend_, folder_.path(), kAutoSaveSlot));
    EXPECT_EQ(Slot(kAutoSaveSlot).filename(), "AutoSave.dat");
    WriteAll(Slot(2), {'n', 'o'});

    const SlotSummary autosave = DescribeSlot(folder_.path(), kAutoSaveSlot);
    EXPECT_EQ(autosave.What, SlotSummary::Kind::kSave);
    EXPECT_EQ(autosave.Turn, 5);
    EXPECT_EQ(autosave.Hour, 9);
    EXPECT_EQ(autosave.ScenarioFile, "/elsewhere/Strait/strait.snr");
    EXPECT_EQ(DescribeSlot(folder_.path(), 1).What, SlotSummary::Kind::kEmpty);
    EXPECT_EQ(DescribeSlot(folder_.path(), 2).What, SlotSummary::Kind::kNotASave);
    EXPECT_EQ(DescribeSlot(folder_.path(), 9).What, SlotSummary::Kind::kEmpty);
}

TEST_F(SaveGameTest, SavingTwiceGivesTheSameBytes) {
    auto game = FreshGame();
    ASSERT_TRUE(SaveGame(*game, frontend_, folder_.path(), 1));
    ASSERT_TRUE(SaveGame(*game, frontend_, folder_.path(), 4));
    EXPECT_EQ(ReadAll(Slot(1)), ReadAll(Slot(4)));
    EXPECT_FALSE(fs::exists(fs::path(Slot(1)) += ".tmp"));
}

struct RefusedCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedLoadTest : public SaveGameTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLoadTest, RefusesAndLeavesTheGameUntouched) {
    auto saved = FreshGame();
    PlaySomeTurns(*saved);
    ASSERT_TRUE(SaveGame(*saved, frontend_, folder_.path(), 3));
    std::vector<std::uint8_t> bytes = ReadAll(Slot(3));
    GetParam().spoil(bytes);
    WriteAll(Slot(3), bytes);
    auto game = FreshGame();
    EXPECT_FALSE(LoadGame(*game, frontend_, folder_.path(), 3));
    EXPECT_TRUE(*game == *set_up_);
    ASSERT_EQ(frontend_.Transcript().size(), 2u);
    EXPECT_EQ(frontend_.Transcript()[0], kRefused);
    EXPECT_EQ(frontend_.Transcript()[1], "RedrawMap");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLoadTest,
    ::testing::Values(RefusedCase{"Empty", [](auto& b) { b.clear(); }},
                      RefusedCase{"OneByteShort", [](auto& b) { b.pop_back(); }},
                      RefusedCase{"OneByteLonger", [](auto& b) { b.push_back(0); }},
                      RefusedCase{"ForeignSignature", [](auto& b) { b[0] = 'X'; }},
                      RefusedCase{"FlippedByte", [](auto& b) { b[b.size() / 2] ^= 0x01; }},
                      RefusedCase{"VersionOne",
                                  [](auto& b) {
                                      PutU32(b, 8, 1);
                                      Reseal(b);
                                  }},
                      RefusedCase{"UnknownVersion",
                                  [](auto& b) {
                                      PutU32(b, 8, kSaveFormatVersion + 1);
                                      Reseal(b);
                                  }},
                      RefusedCase{"StrayByteAfterTexts",
                                  [](auto& b) {
                                      // Sizes and checksum agree, but the texts do not fill the
                                      // room.
                                      b.insert(b.end() - 4, 0);
                                      PutU32(b, 12, static_cast<std::uint32_t>(b.size()));
                                      Reseal(b);
                                  }}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A version 2 file is the version 3 one without the scenario slot at the end
// of the fixed part and without the message log: it loads with an empty log
// and keeps the scenario that is set up.
TEST_F(SaveGameTest, VersionTwoFileLoadsWithAnEmptyLog) {
    auto played = FreshGame();
    PlaySomeTurns(*played);
    played->ScenarioFile.clear();
    played->MessageLog.clear();
    std::vector<std::uint8_t> bytes = EncodeSave(*played);
    DropOrderLog(bytes, *played);
    constexpr std::size_t kScenarioSlot = 1233992;
    ASSERT_EQ(bytes[kScenarioSlot] | bytes[kScenarioSlot + 1], 0);  // the empty text
    const std::size_t logCount = bytes.size() - 8;
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(logCount),
                bytes.begin() + static_cast<std::ptrdiff_t>(logCount + 4));
    bytes.erase(bytes.begin() + kScenarioSlot, bytes.begin() + kScenarioSlot + 4);
    PutU32(bytes, 8, 2);
    PutU32(bytes, 12, static_cast<std::uint32_t>(bytes.size()));
    Reseal(bytes);
    WriteAll(Slot(4), bytes);

    auto loaded = FreshGame();
    loaded->ScenarioFile = "/here/Fixture/fixture.snr";
    loaded->MessageLog = {{1, 1, "前のゲーム"}};
    ASSERT_TRUE(LoadGame(*loaded, frontend_, folder_.path(), 4));
    EXPECT_TRUE(loaded->MessageLog.empty());
    EXPECT_EQ(loaded->ScenarioFile, "/here/Fixture/fixture.snr");
    played->ScenarioFile = loaded->ScenarioFile;
    played->Orders = loaded->Orders;
    EXPECT_TRUE(*loaded == *played);
    EXPECT_EQ(DescribeSlot(folder_.path(), 4).What, SlotSummary::Kind::kSave);
}

// A save of the version before order logs (a file the previous release
// wrote) loads; its log says that the orders before it are not known, and
// the next save holds that log.
TEST_F(SaveGameTest, VersionThreeFileLoadsWithALogThatSaysItStartsThere) {
    const std::vector<std::uint8_t> bytes =
        ReadAll(fs::path(VELMORA_TEST_DATA) / "saves/fixture-turn2-version3.sav");
    ASSERT_EQ(bytes[8], 3);
    const std::unique_ptr<GameState> loaded = DecodeSave(bytes, *set_up_);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Orders.Scenario, loaded->ScenarioFile);
    ASSERT_EQ(loaded->Orders.Lines.size(), 1u);
    EXPECT_EQ(loaded->Orders.Lines[0].Turn, loaded->Turn);
    EXPECT_TRUE(loaded->Orders.Lines[0].Text.starts_with("# "));
    const std::unique_ptr<GameState> again = DecodeSave(EncodeSave(*loaded), *set_up_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Orders, loaded->Orders);
}

// Each save writes its order log beside the slot as text.
TEST_F(SaveGameTest, TheOrderLogIsWrittenBesideTheSlot) {
    auto played = FreshGame();
    PlaySomeTurns(*played);
    ASSERT_TRUE(SaveGame(*played, frontend_, folder_.path(), 3));
    const std::vector<std::uint8_t> text = ReadAll(folder_.path() / "Save3.orders.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), OrderLogText(played->Orders));
    EXPECT_EQ(SlotOrdersPath(folder_.path(), kAutoSaveSlot), folder_.path() / "AutoSave.orders.txt");
}

// Damage that keeps the checksum right: each file either loads with every
// count in range or is refused, never read past its end.
TEST_F(SaveGameTest, ResealedDamageLoadsInRangeOrIsRefused) {
    auto played = FreshGame();
    PlaySomeTurns(*played);
    const std::vector<std::uint8_t> good = EncodeSave(*played);
    std::mt19937 pick(99);
    for (int round = 0; round < 30; ++round) {
        std::vector<std::uint8_t> bytes = good;
        for (int k = 0; k < 20; ++k)
            bytes[kHeaderBytes + pick() % (bytes.size() - kHeaderBytes - 4)] =
                static_cast<std::uint8_t>(pick());
        Reseal(bytes);
        std::unique_ptr<GameState> loaded = DecodeSave(bytes, *set_up_);
        if (!loaded) continue;
        for (const TFleet& f : loaded->FleetTable) {
            EXPECT_GE(f.ShipCount, 0);
            EXPECT_LE(f.ShipCount, kShipSlots);
        }
        EXPECT_LE(loaded->LostShipsPlayer.Count, kTableSize);
    }
}

// The save fuzz target starts from these files: a file of an older format is
// refused at its version and the fuzzer never reaches the records behind it.
TEST_F(SaveGameTest, TheFuzzCorpusSavesAreOfTheCurrentFormat) {
    const fs::path corpus = fs::path(VELMORA_SOURCE_DIR) / "tests/fuzz/corpus/save";
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        EXPECT_NE(DecodeSave(bytes, *set_up_), nullptr) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(SaveGameTest, HugeFileIsRefusedUnread) {
    ASSERT_TRUE(SaveGame(*set_up_, frontend_, folder_.path(), 1));
    fs::resize_file(Slot(1), std::uintmax_t{1} << 32);  // sparse: takes no disk
    auto game = FreshGame();
    EXPECT_FALSE(LoadGame(*game, frontend_, folder_.path(), 1));
    EXPECT_EQ(frontend_.CallsOf("MessageOk").back(), kRefused);
}

TEST_F(SaveGameTest, FailedSaveReportsAndKeepsTheOldSlot) {
    auto game = FreshGame();
    ASSERT_TRUE(SaveGame(*game, frontend_, folder_.path(), 5));
    std::vector<std::uint8_t> old_slot = ReadAll(Slot(5));
    // The slot cannot be locked when a folder that is not empty stands in
    // the place of its lock file.
    fs::path blocker = fs::path(Slot(5)) += ".lock";
    fs::remove(blocker);
    fs::create_directory(blocker);
    std::ofstream(blocker / "keep") << "x";

    PlaySomeTurns(*game);
    EXPECT_FALSE(SaveGame(*game, frontend_, folder_.path(), 5));
    std::vector<std::string> messages = frontend_.CallsOf("MessageOk");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("MessageOk\tエラー\t" + Slot(5).string() + ": ", 0), 0u)
        << messages[0];
    EXPECT_EQ(ReadAll(Slot(5)), old_slot);
}

// A save killed between writing and renaming leaves its temporary file;
// the next save of the slot replaces it, whatever it holds.
TEST_F(SaveGameTest, StaleTemporaryFileIsReplacedAtTheNextSave) {
    fs::path stale = fs::path(Slot(2)) += ".tmp";
    std::ofstream(stale) << "half a save";
    auto game = FreshGame();
    ASSERT_TRUE(SaveGame(*game, frontend_, folder_.path(), 2));
    EXPECT_FALSE(fs::exists(stale));
    auto loaded = FreshGame();
    EXPECT_TRUE(LoadGame(*loaded, frontend_, folder_.path(), 2));
}

// Two games saving into one slot at once: the lock beside the slot lets
// one write at a time, so every save reported as saved was whole when it
// was renamed, the slot holds one of them, and no temporary file is left.
TEST_F(SaveGameTest, TwoProcessesSavingIntoOneSlotLoseNothingReportedSaved) {
    auto mine = FreshGame();
    PlaySomeTurns(*mine);
    auto theirs = FreshGame();
    theirs->Turn = 7;
    constexpr int kRounds = 20;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingFrontend quiet;
        bool all_saved = true;
        for (int i = 0; i < kRounds; ++i) all_saved = SaveGame(*theirs, quiet, folder_.path(), 1) && all_saved;
        _exit(all_saved ? 0 : 1);
    }
    bool all_saved = true;
    for (int i = 0; i < kRounds; ++i) all_saved = SaveGame(*mine, frontend_, folder_.path(), 1) && all_saved;
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(all_saved);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto loaded = FreshGame();
    ASSERT_TRUE(LoadGame(*loaded, frontend_, folder_.path(), 1));
    EXPECT_TRUE(*loaded == *mine || *loaded == *theirs);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Save1.dat", "Save1.dat.lock", "Save1.orders.txt"}));
}

// Holds a slot's lock as another game saving into it would, until released.
class HeldSlotLock {
  public:
    explicit HeldSlotLock(const fs::path& slot) {
        fs::path lock_file = slot;
        lock_file += ".lock";
        fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldSlotLock() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// A game that keeps the slot's lock (hung in the middle of its save) does
// not freeze this one: past the wait the save is refused, said so, and the
// old save stays as it was.
TEST_F(SaveGameTest, SlotLockedPastTheWaitIsRefusedKeepingTheOldSave) {
    auto game = FreshGame();
    ASSERT_TRUE(SaveGame(*game, frontend_, folder_.path(), 3));
    const std::vector<std::uint8_t> old_slot = ReadAll(Slot(3));
    const std::vector<std::uint8_t> old_orders = ReadAll(SlotOrdersPath(folder_.path(), 3));
    HeldSlotLock other(Slot(3));
    ASSERT_TRUE(other.Held());

    PlaySomeTurns(*game);
    EXPECT_FALSE(SaveGame(*game, frontend_, folder_.path(), 3, std::chrono::milliseconds(10)));
    EXPECT_EQ(frontend_.CallsOf("MessageOk"),
              (std::vector<std::string>{"MessageOk\tエラー\t" + Slot(3).string() + ": " +
                                        SlotBusyMessage(3)}));
    EXPECT_NE(SlotBusyMessage(3).find("ほかのゲームがセーブ3にセーブしている"), std::string::npos);
    EXPECT_EQ(ReadAll(Slot(3)), old_slot);
    EXPECT_EQ(ReadAll(SlotOrdersPath(folder_.path(), 3)), old_orders);

    // Once the other game lets go, a save that waits for it is written.
    std::thread releaser([&] { other.Release(); });
    const bool saved = SaveGame(*game, frontend_, folder_.path(), 3, std::chrono::minutes(1));
    releaser.join();
    EXPECT_TRUE(saved);
    auto loaded = FreshGame();
    ASSERT_TRUE(LoadGame(*loaded, frontend_, folder_.path(), 3));
    EXPECT_TRUE(*loaded == *game);
}

// Crafted saves: one real save, one field set to a value no game reaches.
// The checksum is right, so only the limits table stands between the value
// and the rules; the "エラー" message names the field.
struct OutsideCase {
    const char* name;
    std::function<void(GameState&)> craft;
    const char* field;
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}

class FieldOutsideLimitsTest : public SaveGameTest,
                               public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(FieldOutsideLimitsTest, IsRefusedNamingTheField) {
    auto crafted = FreshGame();
    PlaySomeTurns(*crafted);
    GetParam().craft(*crafted);
    WriteAll(Slot(2), EncodeSave(*crafted));
    auto game = FreshGame();
    EXPECT_FALSE(LoadGame(*game, frontend_, folder_.path(), 2));
    EXPECT_TRUE(*game == *set_up_);
    std::vector<std::string> messages = frontend_.CallsOf("MessageOk");
    ASSERT_EQ(messages.size(), 1u);
    const std::string start = "MessageOk\tエラー\t" + Slot(2).string() + ": " + GetParam().field + " の値 ";
    EXPECT_EQ(messages[0].rfind(start, 0), 0u) << messages[0];
}

constexpr std::int32_t kMost = INT32_MAX;
constexpr std::int32_t kLeast = INT32_MIN;

INSTANTIATE_TEST_SUITE_P(
    Saves, FieldOutsideLimitsTest,
    ::testing::Values(
        OutsideCase{"LargestTurn", [](GameState& s) { s.Turn = kMost; }, "Turn"},
        OutsideCase{"NegativeTurn", [](GameState& s) { s.Turn = kLeast; }, "Turn"},
        OutsideCase{"HourOffTheClock", [](GameState& s) { s.Hour = 99; }, "Hour"},
        OutsideCase{"LastTurnNoGameReaches", [](GameState& s) { s.LastTurn = kMost; }, "LastTurn"},
        OutsideCase{"SideSeven", [](GameState& s) { s.PlayerSide = 7; }, "PlayerSide"},
        OutsideCase{"BothSidesOne", [](GameState& s) { s.PlayerSide = 1; }, "ComputerSide"},
        OutsideCase{"FleetAtTheCorner",
                    [](GameState& s) { s.FleetTable[3].Position = {kMost, kMost}; },
                    "FleetTable[3].Position.X"},
        OutsideCase{"WaypointFarAway", [](GameState& s) { s.FleetTable[0].Route[2].Y = kLeast; },
                    "FleetTable[0].Route[2].Y"},
        OutsideCase{"ClassIndexOfAMillion",
                    [](GameState& s) { s.FleetTable[0].Ships[0].ClassIndex = 1000000; },
                    "FleetTable[0].Ships[0].ClassIndex"},
        OutsideCase{"NotANumberFactor",
                    [](GameState& s) { s.FleetTable[1].VtFuseFactor = std::nan(""); },
                    "FleetTable[1].VtFuseFactor"},
        OutsideCase{"InfiniteFactor",
                    [](GameState& s) { s.ContactTable[4].VtFuseFactor = HUGE_VAL; },
                    "ContactTable[4].VtFuseFactor"},
        OutsideCase{"LandingPointsOfEveryRoll",
                    [](GameState& s) { s.FleetTable[24].LandingPoints[1] = kMost; },
                    "FleetTable[24].LandingPoints[1]"},
        OutsideCase{"EngagedFleetOfAMillion",
                    [](GameState& s) { s.ContactTable[2].EngagedFleet = 1000000; },
                    "ContactTable[2].EngagedFleet"},
        OutsideCase{"AircraftOverflowingSums",
                    [](GameState& s) { s.FleetTable[5].HangarCounts[1] = kMost; },
                    "FleetTable[5].HangarCounts[1]"},
        OutsideCase{"LaunchesOverflowingSums",
                    [](GameState& s) { s.FleetTable[13].CapLaunched[4] = kMost; },
                    "FleetTable[13].CapLaunched[4]"},
        OutsideCase{"StormFarAway", [](GameState& s) { s.StormCells[0].X = 1000000000; },
                    "StormCells[0].X"},
        OutsideCase{"WindPastACircle", [](GameState& s) { s.WindDirections[0][1] = 720; },
                    "WindDirections[0][1]"},
        OutsideCase{"ScoreOverflowing", [](GameState& s) { s.PlayerScore = kMost; }, "PlayerScore"},
        OutsideCase{"LostShipOfEndlessDurability",
                    [](GameState& s) { s.LostShipsPlayer.Ships[0].Durability = kMost; },
                    "LostShipsPlayer.Ships[0].Durability"},
        OutsideCase{"LogLineBeforeTime", [](GameState& s) { s.MessageLog[1].Turn = -1; },
                    "MessageLog[1].Turn"},
        OutsideCase{"ShipCountPastSlots", [](GameState& s) { s.FleetTable[0].ShipCount = 42; },
                    "FleetTable[0].ShipCount"},
        OutsideCase{"LostShipCountNegative", [](GameState& s) { s.LostShipsComputer.Count = -1; },
                    "LostShipsComputer.Count"},
        OutsideCase{"ConversationPastItsLines",
                    [](GameState& s) { s.EventTable[2].LineCount = 10000; },
                    "EventTable[2].LineCount"}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

// A flag or byte field is stored as a whole word: any other word is named
// too. The flag's place is where a save with it set differs from one without.
TEST_F(SaveGameTest, FlagHoldingSevenIsRefusedNamingIt) {
    auto game = FreshGame();
    game->VictoryShown = false;
    const std::vector<std::uint8_t> unset = EncodeSave(*game);
    game->VictoryShown = true;
    std::vector<std::uint8_t> bytes = EncodeSave(*game);
    std::size_t at = kHeaderBytes;
    while (at < bytes.size() && bytes[at] == unset[at]) ++at;
    ASSERT_LT(at, bytes.size());
    PutU32(bytes, at, 7);
    Reseal(bytes);
    WriteAll(Slot(2), bytes);
    auto loaded = FreshGame();
    EXPECT_FALSE(LoadGame(*loaded, frontend_, folder_.path(), 2));
    EXPECT_EQ(frontend_.CallsOf("MessageOk"),
              std::vector<std::string>{"MessageOk\tエラー\t" + Slot(2).string() +
                                       ": VictoryShown の値 7 は範囲 0～1 の外です"});
}

// A save at the edge of every limit still plays: the clock stops at the
// last playable turn, and the launch arrays and ground combat end.
TEST_F(SaveGameTest, GameAtTheLimitsPlaysATurnEnd) {
    auto edge = FreshGame();
    edge->Turn = limits::kLastPlayableTurn;
    edge->LastTurn = limits::kLastPlayableTurn;
    for (TFleet& f : edge->FleetTable) f.LandingPoints = {limits::kLandingPoints.High, limits::kLandingPoints.High};
    WriteAll(Slot(3), EncodeSave(*edge));
    auto game = FreshGame();
    ASSERT_TRUE(LoadGame(*game, frontend_, folder_.path(), 3));
    EXPECT_TRUE(EndTurn(*game, frontend_));
    EXPECT_EQ(game->Turn, limits::kLastPlayableTurn);
}

// One text of the string table named by many fields counts once for each:
// past the budget the file is refused instead of copied without end.
TEST_F(SaveGameTest, OneLongTextNamedEverywhereIsRefused) {
    auto crafted = FreshGame();
    // Distinct texts, so each speech field has its own entry to redirect.
    for (std::size_t e = 0; e < 40; ++e) {
        for (std::size_t l = 0; l < kConversationLines; ++l) {
            crafted->EventTable[e].SpeechText[l] = "台詞" + std::to_string(e * 1000 + l);
        }
    }
    crafted->MessageLog.clear();
    const std::vector<std::uint8_t> plain = EncodeSave(*crafted);
    ASSERT_NE(DecodeSave(plain, *set_up_), nullptr);

    // The string table: its entries, and the slot of each speech.
    constexpr std::size_t kFixedPartEnd = 1233996;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t{plain[at]} | std::uint32_t{plain[at + 1]} << 8 |
               std::uint32_t{plain[at + 2]} << 16 | std::uint32_t{plain[at + 3]} << 24;
    };
    std::vector<std::string> entries(u32(kFixedPartEnd));
    std::vector<std::uint32_t> speech_slots;
    std::size_t at = kFixedPartEnd + 4;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint32_t length = u32(at);
        entries[i].assign(reinterpret_cast<const char*>(&plain[at + 4]), length);
        at += 4 + length;
        if (entries[i].rfind("台詞", 0) == 0) speech_slots.push_back(static_cast<std::uint32_t>(i + 1));
    }
    ASSERT_EQ(speech_slots.size(), 40u * kConversationLines);

    // Every speech field names the first speech, which becomes 4 MiB long.
    std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + kFixedPartEnd);
    std::size_t search = kHeaderBytes;
    for (std::uint32_t slot : speech_slots) {
        while (search + 4 <= kFixedPartEnd && u32(search) != slot) ++search;
        ASSERT_LT(search, kFixedPartEnd);
        PutU32(bytes, search, speech_slots.front());
        search += 4;
    }
    entries[speech_slots.front() - 1] = std::string(limits::kLongestSavedText, 'x');
    auto append_u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    append_u32(static_cast<std::uint32_t>(entries.size()));
    for (const std::string& e : entries) {
        append_u32(static_cast<std::uint32_t>(e.size()));
        bytes.insert(bytes.end(), e.begin(), e.end());
    }
    append_u32(0);  // no log lines
    append_u32(0);  // the checksum, sealed below
    PutU32(bytes, 12, static_cast<std::uint32_t>(bytes.size()));
    Reseal(bytes);
    EXPECT_EQ(DecodeSave(bytes, *set_up_), nullptr);
}

TEST_F(SaveGameTest, SaveIntoFolderThatCannotExistFails) {
    std::ofstream(folder_.path() / "file") << "x";
    fs::path dir = folder_.path() / "file" / "saves";
    EXPECT_FALSE(SaveGame(*set_up_, frontend_, dir, 1));
    ASSERT_EQ(frontend_.CallsOf("MessageOk").size(), 1u);
    EXPECT_NE(frontend_.CallsOf("MessageOk")[0].find(SlotPath(dir, 1).string() + ": "),
              std::string::npos);
}

TEST_F(SaveGameTest, SaveCreatesTheFolder) {
    fs::path dir = folder_.path() / "a" / "b";
    EXPECT_TRUE(SaveGame(*set_up_, frontend_, dir, 1));
    EXPECT_TRUE(fs::is_regular_file(dir / "Save1.dat"));
}

TEST(SlotPathTest, SaveAndLoadShareOneName) {
    EXPECT_EQ(SlotPath("/d", 1), fs::path("/d/Save1.dat"));
    EXPECT_EQ(SlotPath("/d", 5), fs::path("/d/Save5.dat"));
}

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultSaveDirectoryTest, FollowsXdgDataHomeElseHome) {
    ScopedEnv home("HOME", "/home/p");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DefaultSaveDirectory(), fs::path("/data/velmora"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultSaveDirectory(), fs::path("/home/p/.local/share/velmora"));
}

}  // namespace
}  // namespace velmora
