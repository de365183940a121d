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
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<std::string>> LoggedFrontend::Replayed(std::string_view kind) {
    if (source_ == nullptr) return std::nullopt;
    return source_->TakeReply(kind);
}

void LoggedFrontend::Record(std::string_view kind, const std::string& words) {
    std::string line = "reply ";
    line.append(kind).append(" ").append(words);
    RecordOrder(state_, std::move(line));
}

bool LoggedFrontend::MessageAsk(std::string_view caption, std::string_view text,
                                std::string_view left, std::string_view right) {
    bool answer = false;
    if (auto reply = Replayed("ask"); reply && reply->size() == 1) {
        answer = reply->front() == "left";
    } else {
        answer = inner_.MessageAsk(caption, text, left, right);
    }
    Record("ask", answer ? "left" : "right");
    return answer;
}

bool LoggedFrontend::Confirm(std::string_view caption, std::string_view text) {
    bool answer = false;
    if (auto reply = Replayed("confirm"); reply && reply->size() == 1) {
        answer = reply->front() == "ok";
    } else {
        answer = inner_.Confirm(caption, text);
    }
    Record("confirm", answer ? "ok" : "cancel");
    return answer;
}

bool LoggedFrontend::AskNumber(std::string_view caption, std::string_view prompt,
                               std::string& value, int maximum) {
    bool answered = false;
    auto reply = Replayed("number");
    if (reply && reply->size() == 2 && reply->front() == "ok") {
        if (auto typed = FromLogWord((*reply)[1])) {
            value = *typed;
            answered = true;
        }
    } else if (!(reply && reply->size() == 1 && reply->front() == "cancel")) {
        answered = inner_.AskNumber(caption, prompt, value, maximum);
    }
    std::string words = "cancel";
    if (answered) words.assign("ok ").append(LogWord(value));
    Record("number", words);
    return answered;
}

int LoggedFrontend::PickTarget(std::string_view caption, const std::vector<std::string>& names) {
    int picked = kNoPick;
    std::optional<int> logged;
    if (auto reply = Replayed("pick"); reply && reply->size() == 1) logged = WholeNumber(reply->front());
    picked = logged ? *logged : inner_.PickTarget(caption, names);
    Record("pick", std::to_string(picked));
    return picked;
}

void LoggedFrontend::ChooseTargetShips(TAirUnit& attack, std::string_view caption) {
    auto reply = Replayed("ships");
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
    std::string words = std::to_string(attack.TargetGroup);
    for (const std::int32_t r : attack.TargetRequest) words.append(" ").append(std::to_string(r));
    Record("ships", words);
}

}  // namespace velmora
