/*
 * Plays a scenario's music, sound cues and movies, finding each file under the scenario folder's
 * Midi, Wave or Movie subfolder. Output goes to a wave file when VELMORA_AUDIO_OUT names one.
 * Otherwise it goes to the sound card, unless VELMORA_NO_AUDIO_DEVICE is 1; when neither starts,
 * the game carries on silent. A file that cannot be found or played is reported once and then
 * skipped until the scenario folder changes. Decoded cues are leveled and cached by path. Mute and
 * volume are kept in QSettings and applied to the mixer and to the movie window's clip player.
 */
#include "media/media_player.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QSettings>
#include <QWidget>
#include <algorithm>

#include "files/paths.h"
#include "media/audio_output.h"
#include "media/cue_level.h"
#include "media/clip_player.h"
#include "media/mixer.h"
#include "media/movie_window.h"

namespace velmora::media {

namespace {

constexpr const char* kMutedKey = "sound/muted";
constexpr const char* kVolumeKey = "sound/volume";

QSettings Settings() {
    return QSettings(QStringLiteral("Velmora"), QStringLiteral("Velmora"));
}

void ReportAsWarning(const QString& caption, const QString& text) {
    qWarning("%s: %s", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

// Both separators are accepted, since a folder may end in either.
bool EndsWithSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

}  // namespace

MediaPlayer::MediaPlayer(QWidget* mainWindow, QObject* parent)
    : QObject(parent),
      mainWindow_(mainWindow),
      mixer_(std::make_unique<Mixer>()),
      reportError_(ReportAsWarning) {
    QSettings settings = Settings();
    muted_ = settings.value(QLatin1String(kMutedKey), false).toBool();
    // A stored volume outside 0–100 is clamped; 150 becomes 100.
    volume_ = std::clamp(settings.value(QLatin1String(kVolumeKey), 100).toInt(), 0, 100);
    // The level is applied before the output opens, so sound starts at the saved volume.
    applyLevel();
    openOutput();
}

MediaPlayer::~MediaPlayer() {
    // A window without a main window to own it is ours.
    if (movieWindow_ && !movieWindow_->parent()) delete movieWindow_;
}

void MediaPlayer::openOutput() {
    QString why;
    const QString recording = qEnvironmentVariable("VELMORA_AUDIO_OUT");
    // A recording target takes precedence. If it fails to start, the sound card is not tried.
    if (!recording.isEmpty()) {
        waveFile_ = std::make_unique<WaveFileOutput>(*mixer_, recording);
        if (!waveFile_->start(&why)) {
            waveFile_.reset();
            goSilent(why);
        }
        return;
    }
    if (qEnvironmentVariableIntValue("VELMORA_NO_AUDIO_DEVICE") == 1) {
        goSilent(QStringLiteral("VELMORA_NO_AUDIO_DEVICE is set"));
        return;
    }
    soundCard_ = std::make_unique<SoundCardOutput>(*mixer_);
    if (!soundCard_->start(&why)) {
        soundCard_.reset();
        goSilent(why);
        return;
    }
    mixer_->loadSoundFont();  // a failure is told with the first piece
    connect(soundCard_.get(), &SoundCardOutput::failed, this, [this](const QString& reason) {
        // Not deleted inside its own signal.
        soundCard_.release()->deleteLater();
        goSilent(reason);
    });
}

void MediaPlayer::goSilent(const QString& why) {
    // The flag is static, so the warning appears once per process, however many players are
    // created.
    static bool told = false;
    if (told) return;
    told = true;
    // Through Qt's messages, so that the program's log keeps it too.
    qWarning("velmora: %s; the game goes on without sound", why.toLocal8Bit().constData());
}

bool MediaPlayer::hasOutput() const {
    return soundCard_ || waveFile_;
}

void MediaPlayer::setScenarioFolder(const QString& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    // Another scenario may well have the files this one lacked.
    failedMusic_.clear();
    failedCues_.clear();
    failedMovies_.clear();
    cueCache_.clear();
}

void MediaPlayer::setErrorReporter(ErrorReporter reporter) {
    // A null reporter restores the default, which writes Qt warnings.
    reportError_ = reporter ? std::move(reporter) : ErrorReporter(ReportAsWarning);
}

std::optional<std::filesystem::path> MediaPlayer::resolve(const QString& subFolder,
                                                          const QString& file, FileKind kind,
                                                          QString* why) const {
    why->clear();
    // Without a scenario folder nothing resolves, and why stays empty.
    if (folder_.isEmpty()) return std::nullopt;
    const std::filesystem::path root(folder_.toStdString());
    // The name is built with a backslash, e.g. "Midi\x.mid", and resolved under root.
    const std::string name = (subFolder + QLatin1Char('\\') + file).toStdString();
    FileProblem problem;
    auto found = LocateScenarioFile(root, root, name, kind, &problem);
    // A missing file is told by the message alone; a refused one says why.
    if (!found && problem.reason != kMissingFileMessage) {
        *why = QString::fromStdString(problem.reason);
    }
    return found;
}

void MediaPlayer::reportOnce(QSet<QString>& failed, const QString& file, const QString& text,
                             const QString& why) {
    // The set is keyed by file name, so a second failure of the same file is silent.
    if (failed.contains(file)) return;
    failed.insert(file);
    reportError_(QStringLiteral("エラー"),
                 why.isEmpty() ? text : text + QStringLiteral("\n(") + why + QLatin1Char(')'));
}

QString MediaPlayer::cueMissingText(const QString& file) const {
    QString folder = folder_;
    // Folder "C:/s" and file "boom.wav" give "C:/s/Wave/boom.wavがありません。".
    if (!EndsWithSeparator(folder)) folder += QLatin1Char('/');
    return folder + QStringLiteral("Wave/") + file + QStringLiteral("がありません。");
}

void MediaPlayer::playMusic(const QString& file) {
    if (file.isEmpty()) return;
    // The old piece stops first, as when the new one plays.
    mixer_->stopMusic();
    if (failedMusic_.contains(file)) return;
    const QString text = QStringLiteral("\\Midi\\") + file + QStringLiteral("がありません。");
    QString why;
    auto path = resolve(QStringLiteral("Midi"), file, FileKind::kMusic, &why);
    if (!path) {
        reportOnce(failedMusic_, file, text, why);
        return;
    }
    std::string reason;
    if (!mixer_->playMusic(*path, &reason)) {
        // A file that failed to play joins failedMusic_ too, so it is not retried until the folder
        // changes.
        reportOnce(failedMusic_, file, text, QString::fromStdString(reason));
    }
}

std::shared_ptr<const DecodedSound> MediaPlayer::loadCue(const std::filesystem::path& path,
                                                         QString* why) {
    const QString key = QString::fromStdString(path.string());
    // A cache hit returns the same decoded sound without decoding again.
    if (auto cached = cueCache_.value(key)) return cached;
    std::string reason;
    auto decoded = DecodeSoundFile(path, &reason);
    if (!decoded) {
        *why = QString::fromStdString(reason);
        return nullptr;
    }
    // Leveling happens once, before caching, so repeated plays never scale a cue twice.
    LevelCue(*decoded);
    auto sound = std::make_shared<const DecodedSound>(std::move(*decoded));
    cueCache_.insert(key, sound);
    return sound;
}

void MediaPlayer::playSoundCue(const QString& file) {
    if (file.isEmpty() || failedCues_.contains(file)) return;
    QString why;
    auto path = resolve(QStringLiteral("Wave"), file, FileKind::kCue, &why);
    std::shared_ptr<const DecodedSound> cue;
    // loadCue sets why only when decoding fails. For a missing path, why still holds resolve's
    // reason.
    if (path) cue = loadCue(*path, &why);
    if (!cue) {
        reportOnce(failedCues_, file, cueMissingText(file), why);
        return;
    }
    mixer_->playCue(std::move(cue));
}

MovieWindow* MediaPlayer::movieWindow() {
    // Created on first use, owned by the main window when one is given.
    if (!movieWindow_) movieWindow_ = new MovieWindow(mainWindow_, soundCard_ != nullptr);
    return movieWindow_;
}

void MediaPlayer::playMovie(const QString& file, const QString& text) {
    if (file.isEmpty() || failedMovies_.contains(file)) return;
    const QString message = QStringLiteral("\\Movie\\") + file + QStringLiteral("がありません。");
    QString why;
    auto path = resolve(QStringLiteral("Movie"), file, FileKind::kClip, &why);
    if (!path) {
        reportOnce(failedMovies_, file, message, why);
        return;
    }
    MovieWindow* window = movieWindow();
    // The current level is pushed before each play.
    window->clipPlayer()->setVolume(volume_, muted_);
    if (!window->play(QString::fromStdString(path->string()), text, &why)) {
        reportOnce(failedMovies_, file, message, why);
    }
}

void MediaPlayer::applyLevel() {
    mixer_->setMuted(muted_);
    mixer_->setVolume(volume_);
    if (movieWindow_) movieWindow_->clipPlayer()->setVolume(volume_, muted_);
}

void MediaPlayer::setMuted(bool muted) {
    // An unchanged value returns at once, which ends the loop between the action's toggled signal
    // and mutedChanged.
    if (muted == muted_) return;
    muted_ = muted;
    Settings().setValue(QLatin1String(kMutedKey), muted_);
    applyLevel();
    emit mutedChanged(muted_);
}

void MediaPlayer::setVolume(int percent) {
    // Saved even when unchanged, after clamping, e.g. -5 is stored as 0.
    volume_ = std::clamp(percent, 0, 100);
    Settings().setValue(QLatin1String(kVolumeKey), volume_);
    applyLevel();
}

QMenu* MediaPlayer::createSoundMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("サウンド"), parent);
    QAction* mute = menu->addAction(QStringLiteral("ミュート"));
    mute->setCheckable(true);
    mute->setChecked(muted_);
    connect(mute, &QAction::toggled, this, &MediaPlayer::setMuted);
    // Keeps the checkbox in step when mute changes through setMuted from elsewhere.
    connect(this, &MediaPlayer::mutedChanged, mute, &QAction::setChecked);
    QAction* level = menu->addAction(QStringLiteral("音量..."));
    connect(level, &QAction::triggered, this, [this, parent] { askVolume(parent); });
    return menu;
}

void MediaPlayer::askVolume(QWidget* parent) {
    bool ok = false;
    int chosen = QInputDialog::getInt(parent, QStringLiteral("音量"),
                                      QStringLiteral("音量 (0～100):"), volume_, 0, 100, 1, &ok);
    // The dialog limits the choice to 0–100; a cancel leaves the volume as it was.
    if (ok) setVolume(chosen);
}

void MediaPlayer::flushOutput() {
    // Only the wave-file output is flushed; the sound card has nothing to flush here.
    if (waveFile_) waveFile_->flush();
}

}  // namespace velmora::media
