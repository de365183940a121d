/*
 * Drives MediaPlayer against a temporary scenario folder and checks what reaches its error
 * reporter and, when VELMORA_AUDIO_OUT names a file, the 44100 Hz stereo 16-bit WAVE recording it
 * writes. The fixture makes media folders and two constant-level cues, so a recorded sample's
 * value tells which cue sounded. Tests play cues, music or movies by name, spin the event loop to
 * let audio run, call flushOutput before reading the file and count reports. Missing, unreadable
 * and refused files must each be reported once per scenario folder and leave the mixer silent.
 */
#include "media/media_player.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "media/mixer.h"
#include "media/movie_window.h"
#include "media_fixtures.h"

namespace velmora::media {
namespace {

using testing::Loudness;
using testing::MidiNoteBytes;
using testing::SpinEventLoop;
using testing::WriteBytes;
using testing::WriteLevelCue;

// One call of the error reporter, kept in call order in reports_ so tests can count and read them.
struct Report {
    QString caption;
    QString text;
};

// A scenario folder whose media folders are spelt as on Windows.
class ScenarioMedia : public ::testing::Test {
  protected:
    // The tests ask for names in other letter cases than the ones created here, so lookups must
    // match regardless of case.
    void SetUp() override {
        QDir root(dir_.path());
        root.mkdir("MIDI");
        root.mkdir("Wave");
        root.mkdir("movie");
        // Both below the cue ceiling, so they play at the level written.
        ASSERT_TRUE(WriteLevelCue(path("Wave/Boom.wav"), 0.125f, 2.0));
        // Boom at 0.125 gives samples of 4096 (0.125 × 32768) and Shot at -0.1875 gives -6144, so
        // a sum of both would read -2048.
        ASSERT_TRUE(WriteLevelCue(path("Wave/Shot.WAV"), -0.1875f, 0.3));
        WriteBytes(path("MIDI/Theme.mid"), MidiNoteBytes(1.0, 2.0));
    }

    // MakePlayer sets the variable before constructing a player; clearing it here keeps it from
    // reaching players of later tests.
    void TearDown() override { qunsetenv("VELMORA_AUDIO_OUT"); }

    std::filesystem::path path(const char* relative) const {
        return std::filesystem::path(dir_.path().toStdString()) / relative;
    }

    // With recording true the player is pointed at recording_ before it is constructed; every
    // report is appended to reports_.
    std::unique_ptr<MediaPlayer> MakePlayer(bool recording) {
        if (recording) qputenv("VELMORA_AUDIO_OUT", QFile::encodeName(recording_));
        auto player = std::make_unique<MediaPlayer>();
        player->setScenarioFolder(dir_.path());
        player->setErrorReporter([this](const QString& caption, const QString& text) {
            reports_.push_back({caption, text});
        });
        return player;
    }

    // The recorded file as libsndfile reads it, checked to be 44100 Hz
    // stereo 16-bit WAVE.
    std::vector<std::int16_t> ReadRecording() const {
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(recording_).constData(), SFM_READ, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        if (!file) return {};
        EXPECT_EQ(info.samplerate, 44100);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        // Two interleaved samples per frame, so every size below is in samples, twice the frame
        // count.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * 2);
        sf_readf_short(file, samples.data(), info.frames);
        sf_close(file);
        return samples;
    }

    QTemporaryDir dir_;
    // Lies inside the temporary folder; declared after dir_ so that dir_ already exists when this
    // initializer runs.
    QString recording_ = QDir(dir_.path()).filePath("session.wav");
    std::vector<Report> reports_;
};

TEST_F(ScenarioMedia, RecordingIsAValidWaveFileAsLongAsThePlay) {
    QElapsedTimer clock;
    clock.start();
    auto player = MakePlayer(true);
    // The recording starts somewhere inside MakePlayer, which may take long
    // on a busy machine: that span is the only slack allowed below.
    const double made = static_cast<double>(clock.elapsed()) / 1000;
    EXPECT_TRUE(player->hasOutput());
    // 0.3 s of stereo sound in samples: 2 × 44100 × 3 / 10 = 26460.
    const std::size_t tenths = 2u * 44100 * 3 / 10;
    // Polls up to 400 times 25 ms, about ten seconds, until more than 0.3 s is on disk; the file
    // must read as valid WAVE on each poll.
    for (int i = 0; i < 400 && ReadRecording().size() <= tenths; ++i) SpinEventLoop(25);
    EXPECT_GT(ReadRecording().size(), tenths) << "valid even before a flush";
    // before and after bracket the flush: the recording may hold no more sound than the time until
    // after it, and no less than the time until before it minus made, with 5 ms slack either way.
    const double before = static_cast<double>(clock.elapsed()) / 1000;
    player->flushOutput();
    const double after = static_cast<double>(clock.elapsed()) / 1000;
    const double seconds = static_cast<double>(ReadRecording().size()) / 2 / 44100;
    EXPECT_LE(seconds, after + 0.005) << "never more sound than time";
    EXPECT_GE(seconds, before - made - 0.005) << "as much sound as time has passed";

    // Another 200 ms of play, so once the player is gone the file must have grown by more than
    // 0.15 s.
    SpinEventLoop(200);
    player.reset();  // completes the file
    EXPECT_GT(static_cast<double>(ReadRecording().size()) / 2 / 44100, seconds + 0.15);
}

TEST_F(ScenarioMedia, SecondCueCutsOffTheFirstInTheRecording) {
    auto player = MakePlayer(true);
    player->playSoundCue("boom.wav");  // the file is Boom.wav
    SpinEventLoop(300);
    player->playSoundCue("Shot.wav");  // the file is Shot.WAV
    SpinEventLoop(700);
    player->flushOutput();
    auto samples = ReadRecording();

    // Classifies each sample within ±2: 4096 is Boom alone, -6144 Shot alone, -2048 both summed;
    // lastShot keeps the index of the final Shot sample.
    std::size_t boom = 0, shot = 0, mixed = 0, lastShot = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        int s = samples[i];
        if (std::abs(s - 4096) <= 2) ++boom;
        if (std::abs(s + 6144) <= 2) ++shot, lastShot = i;
        if (std::abs(s + 2048) <= 2) ++mixed;
    }
    EXPECT_GT(boom, 2u * 44100 / 10) << "the first cue played for a while";
    // Shot plays whole: 0.3 s × 44100 × 2 channels = 26460 samples, within 4.
    EXPECT_NEAR(static_cast<double>(shot), 2 * 0.3 * 44100, 4);
    EXPECT_EQ(mixed, 0u) << "the two cues never sound together";
    // Every sample after Shot ends must be silent, so Boom, which had most of its 2 s left when
    // cut, never resumes.
    for (std::size_t i = lastShot + 1; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], 0) << "the first cue came back at sample " << i;
    }
}

TEST_F(ScenarioMedia, MusicIsRecordedFromTheMidiFolder) {
    auto player = MakePlayer(true);
    player->playMusic("THEME.MID");
    SpinEventLoop(700);
    player->flushOutput();
    // Music is found although the request is upper case, and sound must be present with no error
    // reported.
    EXPECT_GT(Loudness(ReadRecording(), 0.1, 0.6), 200.0);
    EXPECT_TRUE(reports_.empty());
}

class CueFolderSpelling : public ScenarioMedia,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(CueFolderSpelling, MissingCueIsReportedOnceThenStaysSilentAndQuiet) {
    auto player = MakePlayer(true);
    // Run once with the bare path and once with a trailing slash; the report must name the path
    // with a single separator either way.
    player->setScenarioFolder(dir_.path() + GetParam());
    // An empty name asks for nothing and is not reported; the three later requests for the same
    // missing file give one report between them, even across event-loop turns.
    player->playSoundCue("");
    player->playSoundCue("Nope.wav");
    SpinEventLoop(100);
    player->playSoundCue("Nope.wav");
    player->playSoundCue("Nope.wav");
    SpinEventLoop(200);
    player->flushOutput();

    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].caption, "エラー");
    EXPECT_EQ(reports_[0].text, dir_.path() + "/Wave/Nope.wavがありません。");
    auto samples = ReadRecording();
    // More than 0.2 s (2 × 44100 / 5 = 17640 samples) was recorded, and all of it is silent.
    EXPECT_GT(samples.size(), 2u * 44100 / 5);
    EXPECT_EQ(Loudness(samples, 0, 10), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Folders, CueFolderSpelling, ::testing::Values("", "/"),
                         [](const auto& info) { return info.index == 0 ? "Bare" : "Slashed"; });

TEST_F(ScenarioMedia, MissingMusicIsReportedOnceAndStopsThePiece) {
    auto player = MakePlayer(false);
    player->playMusic("");
    EXPECT_TRUE(reports_.empty()) << "no music in a slot is no error";
    player->playMusic("Theme.mid");
    EXPECT_TRUE(player->mixer().musicPlaying());
    // A missing piece also stops the one already playing; asking twice still reports once.
    player->playMusic("Gone.mid");
    player->playMusic("Gone.mid");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].caption, "エラー");
    // Unlike cue reports, the music report names the file by a backslashed path under Midi, not by
    // the scenario folder.
    EXPECT_EQ(reports_[0].text, "\\Midi\\Gone.midがありません。");
    EXPECT_FALSE(player->mixer().musicPlaying());
}

// play is the MediaPlayer method under test, called through a member pointer so cue and music
// share one test body.
struct BadFileCase {
    const char* name;
    void (MediaPlayer::*play)(const QString&);
    const char* file;     // written under the scenario folder with junk in it
    const char* message;  // first line of the report
    const char* reason;   // a part of the second line
};

// Lets gtest print a case by its name in test names and failure output.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class UnplayableMedia : public ScenarioMedia, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnplayableMedia, IsReportedOnceWithTheReason) {
    const BadFileCase& c = GetParam();
    WriteBytes(path(c.file), "not a sound at all");
    auto player = MakePlayer(false);
    // Three requests, one report: a file that failed to load is not reported again.
    for (int i = 0; i < 3; ++i) (player.get()->*c.play)("bad.dat");
    ASSERT_EQ(reports_.size(), 1u);
    // FOLDER stands for the scenario path; the report's first line must be that message and its
    // second line must open with a parenthesis.
    QString expected = QString(c.message).replace("FOLDER", dir_.path());
    EXPECT_TRUE(reports_[0].text.startsWith(expected + "\n(")) << reports_[0].text.toStdString();
    // The cue case's reason is empty, which every text contains, so only the music case checks a
    // reason word.
    EXPECT_TRUE(reports_[0].text.contains(c.reason)) << reports_[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableMedia,
    ::testing::Values(BadFileCase{"Cue", &MediaPlayer::playSoundCue, "Wave/bad.dat",
                                  "FOLDER/Wave/bad.datがありません。", ""},
                      BadFileCase{"Music", &MediaPlayer::playMusic, "MIDI/bad.dat",
                                  "\\Midi\\bad.datがありません。", "MIDI"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files a scenario may hold that must never be read: each is told once, with
// the reason, and nothing blocks.
struct RefusedFileCase {
    const char* name;
    void (MediaPlayer::*play)(const QString&);
    const char* file;  // under the scenario folder
    // Creates the refused object at the given path before the player is made.
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

void PrintTo(const RefusedFileCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedMedia : public ScenarioMedia, public ::testing::WithParamInterface<RefusedFileCase> {};

TEST_P(RefusedMedia, IsReportedOnceWithTheReason) {
    const RefusedFileCase& c = GetParam();
    c.make(path(c.file));
    auto player = MakePlayer(false);
    QString name = QString::fromStdString(std::filesystem::path(c.file).filename().string());
    // Only the file name is passed; the player looks it up in the matching media folder. Two
    // requests must give one report.
    for (int i = 0; i < 2; ++i) (player.get()->*c.play)(name);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].caption, "エラー");
    EXPECT_TRUE(reports_[0].text.contains(name)) << reports_[0].text.toStdString();
    EXPECT_TRUE(reports_[0].text.contains(c.reason)) << reports_[0].text.toStdString();
    EXPECT_FALSE(player->mixer().musicPlaying());
    EXPECT_FALSE(player->mixer().cuePlaying());
}

// A MIDI file whose track holds the byte the refusal message names; the track length is appended
// from track.size(), completing the four-byte length field whose first three bytes end the 21-byte
// header literal.
std::string MidiWithSystemByte() {
    std::string track = std::string("\x00\x90\x3c\x40\x10\xF4\x00\xFF\x2F\x00", 10);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0", 21) +
           static_cast<char>(track.size()) + track;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedMedia,
    ::testing::Values(
        RefusedFileCase{
            "MusicLinkedFromOutside", &MediaPlayer::playMusic, "MIDI/Out.mid",
            [](const std::filesystem::path& p) {
                // A link from inside the MIDI folder to a fixture file that exists but lies
                // outside the scenario folder.
                std::filesystem::create_symlink(
                    std::filesystem::path(VELMORA_TEST_DATA) / "fixture" / "Midi" / "start.mid", p);
            },
            "シナリオフォルダの外にあるファイルは読みません"},
        RefusedFileCase{"MusicFifo", &MediaPlayer::playMusic, "MIDI/Pipe.mid",
                        [](const std::filesystem::path& p) { mkfifo(p.c_str(), 0644); },
                        "通常のファイルではありません"},
        RefusedFileCase{
            "CueLinkedToDevZero", &MediaPlayer::playSoundCue, "Wave/Zero.wav",
            [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
            "シナリオフォルダの外にあるファイルは読みません"},
        RefusedFileCase{"CueTooLarge", &MediaPlayer::playSoundCue, "Wave/Huge.wav",
                        [](const std::filesystem::path& p) {
                            // An empty file grown to 3 GiB (3 << 30 bytes), so the refusal can
                            // come from the size alone.
                            WriteBytes(p, "");
                            std::filesystem::resize_file(p, std::uintmax_t{3} << 30);
                        },
                        "ファイルが大きすぎます"},
        RefusedFileCase{"MidiWithIllegalEvent", &MediaPlayer::playMusic, "MIDI/Bad.mid",
                        [](const std::filesystem::path& p) { WriteBytes(p, MidiWithSystemByte()); },
                        "ファイルに置けないシステムメッセージ 0xF4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Relative names that climb out of the folder, with backslashes or slashes, are refused with one
// report each, and nothing plays.
TEST_F(ScenarioMedia, NamesOutsideTheScenarioFolderAreRefused) {
    auto player = MakePlayer(false);
    player->playSoundCue("..\\..\\Boom.wav");
    player->playMusic("../MIDI/Theme.mid");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_TRUE(reports_[0].text.contains("シナリオフォルダの外"))
        << reports_[0].text.toStdString();
    EXPECT_FALSE(player->mixer().cuePlaying());
    EXPECT_FALSE(player->mixer().musicPlaying());
}

// Reports are remembered per scenario folder: the same missing name in a new folder is reported
// again.
TEST_F(ScenarioMedia, AnotherScenarioGetsItsOwnReports) {
    auto player = MakePlayer(false);
    player->playSoundCue("Nope.wav");
    player->setScenarioFolder(dir_.path() + "/MIDI");
    player->playSoundCue("Nope.wav");
    EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(ScenarioMedia, MissingMovieIsReportedOnceWithoutShowingTheWindow) {
    auto player = MakePlayer(false);
    // An empty movie name is no error; the same missing movie asked for twice with different
    // captions is reported once, and the window never shows.
    player->playMovie("", "第一艦隊第1攻撃隊発艦します！");
    player->playMovie("Launch.ogv", "第一艦隊第1攻撃隊発艦します！");
    player->playMovie("Launch.ogv", "第一艦隊第2攻撃隊発艦します！");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].text, "\\Movie\\Launch.ogvがありません。");
    EXPECT_FALSE(player->movieWindow()->isVisible());
}

TEST(MediaSettings, MuteAndVolumeAreRememberedAndInTheMenu) {
    {
        MediaPlayer player;
        player.setMuted(false);
        player.setVolume(30);
        QWidget window;
        QMenu* menu = player.createSoundMenu(&window);
        EXPECT_EQ(menu->title(), "サウンド");
        ASSERT_EQ(menu->actions().size(), 2);
        QAction* mute = menu->actions()[0];
        EXPECT_EQ(mute->text(), "ミュート");
        EXPECT_EQ(menu->actions()[1]->text(), "音量...");
        EXPECT_TRUE(mute->isCheckable());
        // Triggering the checkable action toggles the player's mute, and setMuted updates the
        // action's check state in turn.
        mute->trigger();
        EXPECT_TRUE(player.muted());
        player.setMuted(false);
        EXPECT_FALSE(mute->isChecked()) << "the menu follows the setting";
        // Triggering again leaves this player muted, the state the next player must read back.
        mute->trigger();
    }
    // Settings outlive a player: a new one starts muted with volume 30 as the first left them.
    MediaPlayer next;
    EXPECT_TRUE(next.muted());
    EXPECT_EQ(next.volume(), 30);
    // Volume is clamped to at most 100.
    next.setVolume(400);
    EXPECT_EQ(next.volume(), 100);
}

}  // namespace
}  // namespace velmora::media
