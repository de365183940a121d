// The front end the player's answers pass through: every answer that
// decides the game (questions, number inputs, target picks, the target
// ships of an attack) goes into the order log after the order that asked.
// While a log is played back the answers come from it instead of the person.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/frontend.h"
#include "frontend/recording_frontend.h"
#include "model/game_state.h"

namespace velmora {

// Where answers come from while a log is played: the words of the next
// "reply KIND ..." line, or nothing when the log has no such answer next.
class ReplySource {
  public:
    virtual ~ReplySource() = default;
    virtual std::optional<std::vector<std::string>> TakeReply(std::string_view kind) = 0;
};

// The "reply" lines of the answers that decide the game, after the order
// that asked.
void RecordAskReply(GameState& state, bool left);
void RecordConfirmReply(GameState& state, bool ok);
void RecordNumberReply(GameState& state, bool answered, const std::string& value);
void RecordPickReply(GameState& state, int picked);
void RecordShipsReply(GameState& state, const TAirUnit& attack);

class LoggedFrontend : public Frontend {
  public:
    LoggedFrontend(Frontend& inner, GameState& state) : inner_(inner), state_(state) {}

    // While set, answers are taken from the source; the person (or the inner
    // front end) answers only what the log does not.
    void SetReplySource(ReplySource* source) { source_ = source; }
    ReplySource* replySource() const { return source_; }

    void MessageOk(std::string_view caption, std::string_view text) override {
        inner_.MessageOk(caption, text);
    }
    bool MessageAsk(std::string_view caption, std::string_view text, std::string_view left,
                    std::string_view right) override;
    bool Confirm(std::string_view caption, std::string_view text) override;
    bool AskNumber(std::string_view caption, std::string_view prompt, std::string& value,
                   int maximum) override;
    void ShowBattleMessage(std::string_view text) override { inner_.ShowBattleMessage(text); }
    void ShowBattleSummary(std::string_view text) override { inner_.ShowBattleSummary(text); }
    void LogTurnSummary(std::string_view text) override { inner_.LogTurnSummary(text); }
    void BattleWindowShow() override { inner_.BattleWindowShow(); }
    void BattleSayText(std::string_view text) override { inner_.BattleSayText(text); }
    void BattleWindowClose() override { inner_.BattleWindowClose(); }
    void SetBattleCaption(std::string_view caption) override { inner_.SetBattleCaption(caption); }
    int PickTarget(std::string_view caption, const std::vector<std::string>& names) override;
    void ChooseTargetShips(TAirUnit& attack, std::string_view caption) override;
    void ShowSearchInfo(const TFleet& fleet) override { inner_.ShowSearchInfo(fleet); }
    void PlayMusic(std::string_view file) override { inner_.PlayMusic(file); }
    void PlaySoundCue(std::string_view file) override { inner_.PlaySoundCue(file); }
    void PlayMovie(std::string_view file, std::string_view text) override {
        inner_.PlayMovie(file, text);
    }
    void ShowCaptionLine(std::string_view line) override { inner_.ShowCaptionLine(line); }
    void EndCaptionSequence() override { inner_.EndCaptionSequence(); }
    void ConversationOpen() override { inner_.ConversationOpen(); }
    void SayText(std::string_view text) override { inner_.SayText(text); }
    void ConversationClose() override { inner_.ConversationClose(); }
    void RedrawMap() override { inner_.RedrawMap(); }
    void RefreshPalette() override { inner_.RefreshPalette(); }
    void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
    void SetTurnEndEnabled(bool enabled) override { inner_.SetTurnEndEnabled(enabled); }
    void ShowVictory(const VictoryReport& report) override { inner_.ShowVictory(report); }
    void ProcessPendingEvents() override { inner_.ProcessPendingEvents(); }
    void ShowShipModel(int classIndex) override { inner_.ShowShipModel(classIndex); }
    void ShowAircraftModel(int aircraftTypeIndex) override {
        inner_.ShowAircraftModel(aircraftTypeIndex);
    }
    void ShowBattleFleetView(int fleetIndex) override { inner_.ShowBattleFleetView(fleetIndex); }
    void EndModelView() override { inner_.EndModelView(); }

  private:
    std::optional<std::vector<std::string>> Replayed(std::string_view kind);

    Frontend& inner_;
    GameState& state_;
    ReplySource* source_ = nullptr;
};

// The automatic commander's front end: it answers from its queue as any
// headless front end does, and its answers go into the order log, so that
// a game it played replays from its log alone.
class LoggedRecordingFrontend : public RecordingFrontend {
  public:
    LoggedRecordingFrontend(GameState& state, std::ostream* echo)
        : RecordingFrontend(echo), state_(state) {}

    bool MessageAsk(std::string_view caption, std::string_view text, std::string_view left,
                    std::string_view right) override;
    bool Confirm(std::string_view caption, std::string_view text) override;
    bool AskNumber(std::string_view caption, std::string_view prompt, std::string& value,
                   int maximum) override;
    int PickTarget(std::string_view caption, const std::vector<std::string>& names) override;
    void ChooseTargetShips(TAirUnit& attack, std::string_view caption) override;

  private:
    GameState& state_;
};

}  // namespace velmora
