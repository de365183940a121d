/*
 * Carries the game engine's calls for messages, questions, battle reports, captions,
 * conversations, media and model views to Qt windows that are all children of the main window.
 * Most calls that show text add it to the message log first; once shutDown has set shuttingDown_,
 * calls that would open or show something do nothing, and those that ask return their refusal
 * (false or kTargetCancelled). The caption and conversation flags record which presentation is
 * running, so skipPresentation, reached from the main window's skip handler and from clicks in the
 * conversation window, can cut short the first running one. Between caption lines the frontend
 * waits in a nested event loop, and a skip quits that loop.
 */
#include "map/qt_frontend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "map/main_window.h"
#include "map/map_view.h"
#include "media/media_player.h"
#include "orders/message_log.h"
#include "ui/battle_message_window.h"
#include "ui/battle_window.h"
#include "ui/conversation_window.h"
#include "ui/message_window.h"
#include "ui/number_window.h"
#include "ui/program_log.h"
#include "ui/progress_report.h"
#include "ui/serif_box.h"
#include "ui/target_windows.h"
#include "ui/victory_window.h"
#include "ui/window_placement.h"
#include "view3d/gl/unit_viewer.h"

namespace velmora::map {
namespace {

// Built from the view's pointer and length, so the view need not end with a null character.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The fleet the search information window shows: the same record, or else
// the fleet in play with its designation (the window may have been open
// across a turn).
std::optional<int> FleetShownInSearchInfo(const GameState& state, const TFleet& shown) {
    // First pass: a fleet record equal to the one shown.
    for (int i = 0; i < kFleetCount; ++i) {
        if (state.FleetTable[static_cast<std::size_t>(i)] == shown) return i;
    }
    // Second pass: an active fleet not on the player's side with the same designation; with no
    // match the window opens nothing.
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& f = state.FleetTable[static_cast<std::size_t>(i)];
        if (f.Active && f.Side != state.PlayerSide && f.Designation.str() == shown.Designation.str()) return i;
    }
    return std::nullopt;
}

}  // namespace

QtFrontend::QtFrontend(GameState& state, map::MainWindow& mainWindow, media::MediaPlayer& media)
    : state_(state),
      main_(mainWindow),
      media_(media),
      message_(new ui::MessageWindow(&mainWindow)),
      number_(new ui::NumberWindow(&mainWindow)),
      battleMessage_(new ui::BattleMessageWindow(&mainWindow)),
      battle_(new ui::BattleWindow(&mainWindow)),
      conversation_(new ui::ConversationWindow(&mainWindow)),
      targetList_(new ui::TargetListWindow(&mainWindow)),
      attackTarget_(new ui::AttackTargetWindow(&mainWindow)),
      searchInfo_(new ui::SearchInfoWindow(&mainWindow)),
      victory_(new ui::VictoryWindow(&mainWindow)) {
    view3d::UnitViewer* viewer = main_.unitViewer();
    // Messages from the unit viewer go through MessageOk, so they are logged and suppressed during
    // shutdown like every other message.
    viewer->setMessageHandler([this](const QString& caption, const QString& text) {
        MessageOk(caption.toStdString(), text.toStdString());
    });
    searchInfo_->setDetailHandler([this, viewer](const TFleet& shown) {
        if (auto fleet = FleetShownInSearchInfo(state_, shown)) viewer->showFleetDetailView(*fleet);
    });
    main_.setSkipHandler([this] { return skipPresentation(); });
    main_.addMenuBeforeAbout(battleMessage_->createPaceMenu(&main_));
    main_.shareKeysWith(conversation_);
    // A click while a speech types shows its page at once.
    conversation_->setSkipRequested([this] { skipPresentation(); });
}

// The windows are children of the main window, which deletes them.
QtFrontend::~QtFrontend() = default;

ui::BattleMessageWindow* QtFrontend::battleMessageWindow() const {
    return battleMessage_;
}

void QtFrontend::shutDown() {
    shuttingDown_ = true;
}

void QtFrontend::log(std::string_view caption, std::string_view text) {
    AddToMessageLog(state_, caption, text);
    main_.messageLogged();
}

// Skips one thing per call, in this order: a conversation, then the caption sequence, then a
// waiting battle exchange. The skip flags make a second press pass to the next kind: with both a
// conversation and captions shown, the first press stops the speech and the second skips the
// captions. Returns false when nothing could be skipped.
bool QtFrontend::skipPresentation() {
    if (conversationShown_ && !skipConversation_) {
        skipConversation_ = true;
        conversation_->serifBox()->Stop();
        return true;
    }
    if (captionsShown_ && !skipCaptions_) {
        skipCaptions_ = true;
        // Quitting the nested loop in waitCaptionInterval ends the current wait at once.
        if (captionWait_ != nullptr) captionWait_->quit();
        return true;
    }
    if (battleMessage_->isWaiting()) {
        battleMessage_->skipExchange();
        return true;
    }
    return false;
}

void QtFrontend::MessageOk(std::string_view caption, std::string_view text) {
    log(caption, text);
    // What went wrong for the player is kept for a bug report too.
    if (caption == "エラー" || caption == "リプレイ") ui::AppendToProgramLog(QStringLiteral("error"), qs(text));
    // The message is logged before this check, so the log keeps messages sent during shutdown.
    if (shuttingDown_) return;
    message_->showOk(qs(caption), qs(text));
}

bool QtFrontend::MessageAsk(std::string_view caption, std::string_view text, std::string_view left,
                            std::string_view right) {
    log(caption, text);
    if (shuttingDown_) return false;
    return message_->ask(qs(caption), qs(text), qs(left), qs(right));
}

bool QtFrontend::Confirm(std::string_view caption, std::string_view text) {
    if (shuttingDown_) return false;
    // Unlike the other questions, a confirmation is not logged.
    return message_->confirm(qs(caption), qs(text));
}

bool QtFrontend::AskNumber(std::string_view caption, std::string_view prompt, std::string& value,
                           int maximum) {
    if (shuttingDown_) return false;
    QString text = QString::fromStdString(value);
    // value changes only when the player accepts; after a cancel the caller keeps its own text.
    if (!number_->ask(qs(caption), qs(prompt), text, maximum)) return false;
    value = text.toStdString();
    return true;
}

void QtFrontend::ShowBattleMessage(std::string_view text) {
    log({}, text);
    if (shuttingDown_) return;
    battleMessage_->show(qs(text));
}

void QtFrontend::BattleWindowShow() {
    // The flag is kept even during shutdown, so ShowBattleSummary still picks the right window and
    // BattleWindowClose still finishes the battle window.
    battleWindowOpen_ = true;
    if (!shuttingDown_) battle_->open();
}

void QtFrontend::BattleSayText(std::string_view text) {
    log({}, text);
    if (!shuttingDown_) battle_->say(qs(text));
}

void QtFrontend::BattleWindowClose() {
    battleWindowOpen_ = false;
    battle_->finish();
}

void QtFrontend::SetBattleCaption(std::string_view caption) {
    battle_->setCaption(qs(caption));
}

// The summary closes the reports where they were told: ground combat in the
// battle window, the rest in the report window.
void QtFrontend::ShowBattleSummary(std::string_view text) {
    log({}, text);
    if (shuttingDown_) return;
    if (battleWindowOpen_) {
        battle_->say(qs(text));
    } else {
        battleMessage_->showSummary(qs(text));
    }
}

void QtFrontend::LogTurnSummary(std::string_view text) {
    log({}, text);
}

int QtFrontend::PickTarget(std::string_view caption, const std::vector<std::string>& names) {
    if (shuttingDown_) return ui::kTargetCancelled;
    QStringList list;
    for (const std::string& name : names) list << QString::fromStdString(name);
    return targetList_->pick(qs(caption), list);
}

void QtFrontend::ChooseTargetShips(TAirUnit& attack, std::string_view caption) {
    if (!shuttingDown_) attackTarget_->choose(attack, qs(caption));
}

void QtFrontend::ShowSearchInfo(const TFleet& fleet) {
    if (!shuttingDown_) searchInfo_->show(fleet, state_);
}

void QtFrontend::PlayMusic(std::string_view file) {
    if (!shuttingDown_) media_.playMusic(qs(file));
}

void QtFrontend::PlaySoundCue(std::string_view file) {
    if (!shuttingDown_) media_.playSoundCue(qs(file));
}

void QtFrontend::PlayMovie(std::string_view file, std::string_view text) {
    if (!shuttingDown_) media_.playMovie(qs(file), qs(text));
}

void QtFrontend::waitCaptionInterval() {
    if (shuttingDown_ || skipCaptions_) return;
    // The timer is parented to the loop, so it cannot fire after the loop is gone.
    QEventLoop loop;
    QTimer::singleShot(captionIntervalMs_, &loop, &QEventLoop::quit);
    // The previous wait pointer is restored afterwards, so a wait begun from events handled inside
    // another one leaves the outer loop reachable by a skip again.
    QEventLoop* outer = captionWait_;
    captionWait_ = &loop;
    loop.exec();
    captionWait_ = outer;
}

void QtFrontend::ShowCaptionLine(std::string_view line) {
    // Progress is reported once per sequence, at its first line.
    if (!captionsShown_) ui::reportProgress(QStringLiteral("captions begin"));
    captionsShown_ = true;
    log({}, line);
    waitCaptionInterval();
    // After a skip the remaining lines are only logged; the map comes back at EndCaptionSequence.
    if (!shuttingDown_ && !skipCaptions_) main_.mapView()->showCaptionLine(qs(line));
}

void QtFrontend::EndCaptionSequence() {
    // A last interval keeps the final line up before the map is redrawn.
    waitCaptionInterval();
    if (captionsShown_) ui::reportProgress(QStringLiteral("captions end"));
    captionsShown_ = false;
    // The skip applies to one sequence only; the next one starts unskipped.
    skipCaptions_ = false;
    // The captions give the map back.
    if (!shuttingDown_) main_.redrawMap();
}

void QtFrontend::ConversationOpen() {
    conversationShown_ = true;
    // Each conversation starts unskipped.
    skipConversation_ = false;
    if (!shuttingDown_) conversation_->open();
}

void QtFrontend::SayText(std::string_view text) {
    log({}, text);
    // After a skip the remaining lines are only logged.
    if (!shuttingDown_ && !skipConversation_) conversation_->sayText(qs(text));
}

void QtFrontend::ConversationClose() {
    conversationShown_ = false;
    skipConversation_ = false;
    conversation_->close();
}

void QtFrontend::RedrawMap() {
    main_.redrawMap();
}

void QtFrontend::RefreshPalette() {
    main_.refreshPalette();
}

void QtFrontend::SetCaption(std::string_view caption) {
    const QString text = qs(caption);
    main_.setWindowTitle(text);
    // The pointer's position changes with every move; the turn's part is
    // what a replay must show again.
    const QString game = text.section(QStringLiteral(" X:"), 0, 0);
    if (game == reportedCaption_) return;
    reportedCaption_ = game;
    ui::reportProgress(QStringLiteral("caption ") + game);
}

void QtFrontend::SetTurnEndEnabled(bool enabled) {
    // A turn end that was fast-forwarded is over: the next one waits again.
    if (enabled) battleMessage_->endFastForward();
    main_.setTurnEndEnabled(enabled);
}

void QtFrontend::ShowVictory(const VictoryReport& report) {
    if (shuttingDown_) return;
    victory_->show(report);
    // The main window learns of the end after the victory window has been shown.
    main_.gameEnded(report);
}

void QtFrontend::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

void QtFrontend::ShowShipModel(int classIndex) {
    if (!shuttingDown_) main_.unitViewer()->showShipModel(classIndex);
}
void QtFrontend::ShowAircraftModel(int aircraftTypeIndex) {
    if (!shuttingDown_) main_.unitViewer()->showAircraftModel(aircraftTypeIndex);
}
void QtFrontend::ShowBattleFleetView(int fleetIndex) {
    if (!shuttingDown_) main_.unitViewer()->showBattleFleetView(fleetIndex);
}
// The view is ended even during shutdown.
void QtFrontend::EndModelView() { main_.unitViewer()->endView(); }

}  // namespace velmora::map
