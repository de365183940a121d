/*
 * Plays a recorded order log back in the running game and saves bug-report bundles of it.
 * startReplay reads the log, either directly or from a .tar bundle, and restarts the game with the
 * log's scenario and seed. It then builds an OrdersPlayer and hands it to the frontend as its
 * reply source. While playing, a single-shot timer calls stepTurn, which plays one turn's orders
 * and runs that turn's end. When a turn does not end, or the player presses continue,
 * continueFromHere drops the player and clears the reply source, so the game goes on live.
 */
#include "map/replay_control.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "map/main_window.h"
#include "orders/bug_report.h"
#include "orders/orders.h"
#include "scenario/save_game.h"
#include "ui/progress_report.h"

namespace velmora::map {
namespace {

// The map stays in view this long between two turns of a replay.
constexpr int kBetweenTurnsMs = 400;

}  // namespace

ReplayControl::ReplayControl(GameState& state, MainWindow& window, LoggedFrontend& frontend)
    : QWidget(&window, Qt::Tool), state_(state), window_(window), frontend_(frontend) {
    setWindowTitle(QStringLiteral("リプレイ"));
    label_ = new QLabel(this);
    pause_ = new QPushButton(QStringLiteral("一時停止"), this);
    step_ = new QPushButton(QStringLiteral("1ターン進む"), this);
    continue_ = new QPushButton(QStringLiteral("ここから続ける"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pause_);
    buttons->addWidget(step_);
    buttons->addWidget(continue_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addLayout(buttons);
    // setPlaying forces a pause when no player exists, so this button cannot start the timer
    // without a replay.
    connect(pause_, &QPushButton::clicked, this, [this] { setPlaying(!playing_); });
    // Pausing first stops the timer, so a timer step cannot follow right behind this manual one.
    connect(step_, &QPushButton::clicked, this, [this] {
        setPlaying(false);
        stepTurn();
    });
    connect(continue_, &QPushButton::clicked, this, &ReplayControl::continueFromHere);
    // Single-shot rather than repeating: the handler restarts it only after stepTurn returns. A
    // long turn end then never has another step queued behind it, and the pause is measured from
    // the end of the last step.
    timer_.setSingleShot(true);
    timer_.setInterval(kBetweenTurnsMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        stepTurn();
        // stepTurn may have reached the log's end and called finished(), which clears both flags,
        // so the timer is not restarted then.
        if (playing_ && player_) timer_.start();
    });
}

// The frontend holds a pointer into player_, which dies with this object, so the pointer is
// cleared first.
ReplayControl::~ReplayControl() { frontend_.SetReplySource(nullptr); }

QMenu* ReplayControl::createMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("リプレイ"), parent);
    menu->addAction(QStringLiteral("ログを再生…"), this, &ReplayControl::chooseLog)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    menu->addAction(QStringLiteral("不具合報告を保存…"), this, &ReplayControl::chooseBugReportFile)
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    return menu;
}

void ReplayControl::chooseLog() {
    const QString file = QFileDialog::getOpenFileName(
        &window_, QStringLiteral("リプレイするログ"),
        QString::fromStdString(DefaultSaveDirectory().string()),
        QStringLiteral("命令ログ(*.orders.txt *.txt);;不具合報告(*.tar)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty()) startReplay(file.toStdString());
}

bool ReplayControl::startReplay(const std::filesystem::path& file) {
    // Refused while a turn end is running; nothing is changed then.
    if (state_.TurnEndRunning) return false;
    std::string error;
    std::optional<OrdersScript> script;
    // A .tar is read as a bug-report bundle and its Orders text is parsed. Any other file is read
    // as an orders script. Either failure leaves script empty and its text in error.
    if (file.extension() == ".tar") {
        if (auto bundle = ReadBugReport(file, error))
            script = ParseOrdersScript(bundle->Orders, file.string(), error);
    } else {
        script = ReadOrdersScript(file, error);
    }
    // Only a script that passes IsLog goes on, since Seed is dereferenced below. Hand-written
    // orders fail here with a message about the missing seed line.
    if (script && !script->IsLog()) {
        error = file.string() + ": 命令ログではありません（seed の行がありません）";
        script.reset();
    }
    if (!script) {
        frontend_.MessageOk("リプレイ", error);
        return false;
    }
    // Ends any replay already running, clearing the reply source and showing its warnings, before
    // the new game starts.
    continueFromHere();
    const std::filesystem::path scenario = script->Scenario;
    const std::uint64_t seed = *script->Seed;
    // When the game fails to start, no message is shown here, and the buttons stay disabled by
    // continueFromHere.
    if (!window_.startGame(scenario, seed)) return false;
    // Turns is ordered by turn number, so rbegin gives the last one. For turns 1 to 12 the label
    // reads against 12; an empty log shows 0.
    lastTurn_ = script->Turns.empty() ? 0 : script->Turns.rbegin()->first;
    warnings_.str({});
    player_.emplace(std::move(*script), state_, frontend_, queue_, DefaultSaveDirectory(), warnings_);
    frontend_.SetReplySource(&*player_);
    show();
    raise();
    setPlaying(true);
    return true;
}

void ReplayControl::setPlaying(bool playing) {
    playing_ = playing && player_.has_value();
    pause_->setText(playing_ ? QStringLiteral("一時停止") : QStringLiteral("再生"));
    if (playing_) {
        timer_.start();
    } else {
        timer_.stop();
    }
    updateLabel();
}

void ReplayControl::stepTurn() {
    // Re-entry is blocked by stepping_, because the turn end below can serve events, including a
    // click on the step button.
    if (!player_ || stepping_ || state_.TurnEndRunning) return;
    stepping_ = true;
    // A false result means the log holds no more turns and the turn did not end.
    const bool ends = player_->PlayTurn();
    window_.redrawMap();
    window_.refreshPalette();
    // The turn end runs before FinishTurn, then the map is drawn again with its results.
    if (ends) {
        OrderEndTurn(state_, frontend_);
        player_->FinishTurn();
        window_.redrawMap();
    }
    stepping_ = false;
    // A log ends where the player stopped: the game is theirs again.
    if (!ends) {
        finished();
        return;
    }
    updateLabel();
}

void ReplayControl::finished() {
    // setPlaying still sees the player, so updateLabel writes the paused label. The end text below
    // overwrites it, and continueFromHere then drops the player.
    setPlaying(false);
    label_->setText(QStringLiteral("リプレイ終了: %1ターン。ここから続けられます").arg(state_.Turn));
    ui::reportProgress(QStringLiteral("replay ended at turn %1").arg(state_.Turn));
    continueFromHere();
}

void ReplayControl::continueFromHere() {
    timer_.stop();
    playing_ = false;
    // The reply source is cleared before player_ is reset, so the frontend never points at a
    // destroyed player.
    frontend_.SetReplySource(nullptr);
    player_.reset();
    // Warnings go to both the status bar and Qt's log, then are cleared so the next replay starts
    // empty.
    if (!warnings_.str().empty()) {
        window_.showStatusMessage(QString::fromStdString(warnings_.str()));
        qWarning("%s", warnings_.str().c_str());
        warnings_.str({});
    }
    // Only updateLabel enables the buttons again, and it does so only while a player exists.
    pause_->setEnabled(false);
    step_->setEnabled(false);
    continue_->setEnabled(false);
}

void ReplayControl::updateLabel() {
    if (!player_) return;
    pause_->setEnabled(true);
    step_->setEnabled(true);
    continue_->setEnabled(true);
    // Turn 5 of a 12-turn log, paused, reads "5ターン / 12ターン（停止中）".
    label_->setText(QStringLiteral("%1ターン / %2ターン%3")
                        .arg(state_.Turn)
                        .arg(lastTurn_)
                        .arg(playing_ ? QString() : QStringLiteral("（停止中）")));
}

void ReplayControl::chooseBugReportFile() {
    // An empty scenario in the orders means no game has been started yet.
    if (state_.Orders.Scenario.empty()) {
        window_.showStatusMessage(QStringLiteral("保存するゲームがありません"));
        return;
    }
    const QString file = QFileDialog::getSaveFileName(
        &window_, QStringLiteral("不具合報告を保存"),
        QString::fromStdString(DefaultBugReportPath(state_, DefaultSaveDirectory()).string()),
        QStringLiteral("不具合報告(*.tar)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (!file.isEmpty()) saveBugReport(file.toStdString());
}

bool ReplayControl::saveBugReport(const std::filesystem::path& target) {
    // On failure nothing is written to the status bar here.
    if (!SaveBugReport(state_, frontend_, DefaultSaveDirectory(), target)) return false;
    window_.showStatusMessage(QStringLiteral("不具合報告を保存しました: ") +
                              QString::fromStdString(target.string()));
    return true;
}

}  // namespace velmora::map
