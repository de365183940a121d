/*
 * Wraps a front end so that each answer that steers the game is logged as a "reply KIND words"
 * line after the order that asked for it. LoggedFrontend first takes a matching reply from its
 * ReplySource, and asks the inner front end when there is no source, no such reply, or the reply's
 * words do not fit. Either way it records the answer it used, so a game being played back writes
 * its log again. LoggedRecordingFrontend logs the answers from RecordingFrontend's queue in the
 * same layout.
 */
#include "orders/logged_frontend.h"

#include <charconv>

#include "model/records.h"
#include "orders/orders.h"

namespace velmora {
namespace {

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // "7" gives 7; "7x" or an empty word gives nothing.
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

void RecordReply(GameState& state, std::string_view kind, const std::string& words) {
    std::string line = "reply ";
    line.append(kind).append(" ").append(words);
    RecordOrder(state, std::move(line));
}

}  // namespace

void RecordAskReply(GameState& state, bool left) {
    RecordReply(state, "ask", left ? "left" : "right");
}

void RecordConfirmReply(GameState& state, bool ok) {
    RecordReply(state, "confirm", ok ? "ok" : "cancel");
}

// A cancel is logged without its value; an answer carries it as a log word, which AskNumber reads
// back through FromLogWord.
void RecordNumberReply(GameState& state, bool answered, const std::string& value) {
    RecordReply(state, "number", answered ? "ok " + LogWord(value) : std::string("cancel"));
}

void RecordPickReply(GameState& state, int picked) {
    RecordReply(state, "pick", std::to_string(picked));
}

// The target group comes first, then each TargetRequest entry, which is the layout
// ChooseTargetShips reads back.
void RecordShipsReply(GameState& state, const TAirUnit& attack) {
    std::string words = std::to_string(attack.TargetGroup);
    for (const std::int32_t r : attack.TargetRequest) words.append(" ").append(std::to_string(r));
    RecordReply(state, "ships", words);
}

std::optional<std::vector<std::string>> LoggedFrontend::Replayed(std::string_view kind) {
    if (source_ == nullptr) return std::nullopt;
    return source_->TakeReply(kind);
}

bool LoggedFrontend::MessageAsk(std::string_view caption, std::string_view text,
                                std::string_view left, std::string_view right) {
    bool answer = false;
    // Only a one-word reply counts; any word other than "left" replays as the right-hand answer.
    if (auto reply = Replayed("ask"); reply && reply->size() == 1) {
        answer = reply->front() == "left";
    } else {
        answer = inner_.MessageAsk(caption, text, left, right);
    }
    RecordAskReply(state_, answer);
    return answer;
}

bool LoggedFrontend::Confirm(std::string_view caption, std::string_view text) {
    bool answer = false;
    // Any single word other than "ok" replays as a cancel.
    if (auto reply = Replayed("confirm"); reply && reply->size() == 1) {
        answer = reply->front() == "ok";
    } else {
        answer = inner_.Confirm(caption, text);
    }
    RecordConfirmReply(state_, answer);
    return answer;
}

bool LoggedFrontend::AskNumber(std::string_view caption, std::string_view prompt,
                               std::string& value, int maximum) {
    bool answered = false;
    auto reply = Replayed("number");
    // An "ok" whose word does not decode counts as unanswered, and the person is not asked. Only a
    // reply of another shape, or none, goes to the inner front end.
    if (reply && reply->size() == 2 && reply->front() == "ok") {
        if (auto typed = FromLogWord((*reply)[1])) {
            value = *typed;
            answered = true;
        }
    } else if (!(reply && reply->size() == 1 && reply->front() == "cancel")) {
        answered = inner_.AskNumber(caption, prompt, value, maximum);
    }
    RecordNumberReply(state_, answered, value);
    return answered;
}

int LoggedFrontend::PickTarget(std::string_view caption, const std::vector<std::string>& names) {
    int picked = kNoPick;
    std::optional<int> logged;
    // A word that is not a whole number falls back to the inner picker. A replayed number is not
    // checked against the list here; ChooseStrikeTarget checks it.
    if (auto reply = Replayed("pick"); reply && reply->size() == 1) logged = WholeNumber(reply->front());
    picked = logged ? *logged : inner_.PickTarget(caption, names);
    RecordPickReply(state_, picked);
    return picked;
}

void LoggedFrontend::ChooseTargetShips(TAirUnit& attack, std::string_view caption) {
    auto reply = Replayed("ships");
    // The reply needs one word for the group plus one per request. If any word is not a whole
    // number, the whole reply is dropped and the inner front end chooses.
    bool replayed = reply && reply->size() == 1 + attack.TargetRequest.size();
    if (replayed) {
        std::vector<int> numbers;
        for (const std::string& word : *reply) {
            if (auto n = WholeNumber(word)) numbers.push_back(*n);
        }
        replayed = numbers.size() == reply->size();
        if (replayed) {
            attack.TargetGroup = numbers[0];
            for (std::size_t i = 0; i < attack.TargetRequest.size(); ++i)
                attack.TargetRequest[i] = numbers[i + 1];
        }
    }
    if (!replayed) inner_.ChooseTargetShips(attack, caption);
    RecordShipsReply(state_, attack);
}

bool LoggedRecordingFrontend::MessageAsk(std::string_view caption, std::string_view text,
                                         std::string_view left, std::string_view right) {
    // The queue answers, and the answer is then logged just as a person's would be.
    const bool answer = RecordingFrontend::MessageAsk(caption, text, left, right);
    RecordAskReply(state_, answer);
    return answer;
}

bool LoggedRecordingFrontend::Confirm(std::string_view caption, std::string_view text) {
    const bool answer = RecordingFrontend::Confirm(caption, text);
    RecordConfirmReply(state_, answer);
    return answer;
}

bool LoggedRecordingFrontend::AskNumber(std::string_view caption, std::string_view prompt,
                                        std::string& value, int maximum) {
    const bool answered = RecordingFrontend::AskNumber(caption, prompt, value, maximum);
    RecordNumberReply(state_, answered, value);
    return answered;
}

int LoggedRecordingFrontend::PickTarget(std::string_view caption,
                                        const std::vector<std::string>& names) {
    const int picked = RecordingFrontend::PickTarget(caption, names);
    RecordPickReply(state_, picked);
    return picked;
}

void LoggedRecordingFrontend::ChooseTargetShips(TAirUnit& attack, std::string_view caption) {
    RecordingFrontend::ChooseTargetShips(attack, caption);
    RecordShipsReply(state_, attack);
}

}  // namespace velmora
