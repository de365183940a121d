/*
 * Reads a scenario script line by line into GameState. ScriptReader trims and lowers each line and
 * treats it as speech while a conversation is open. Otherwise it matches the line by index against
 * section header words and command words and dispatches to RunSection and RunCommand. Section
 * headers choose the event slot that later talk, telop and startbgm lines write into, so the order
 * of headers in the file decides where content lands. Words are split into a persistent slot array
 * that the command handlers read by position, with slot 0 holding the command word.
 */
#include "scenario/script.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

#include "air/air_units.h"
#include "chart/weather.h"
#include "files/paths.h"
#include "model/labels.h"
#include "model/limits.h"
#include "model/text.h"

namespace velmora {
namespace {

// Prefix of the message for a word that ParseScriptInteger rejects; the rejected word is appended
// to it.
constexpr std::string_view kNotANumber = "数値ではありません: ";

// Lines that contain one of these are commands even inside a conversation.
constexpr std::array<std::string_view, 11> kTalkBreakWords{
    "talk",    "create",    "telop",     "end",      "*",       "setpilot",
    "settype", "setweapon", "wcontinue", "setupbgm", "startbgm"};

// Values follow the order of ScriptCommandWords, since ReadLine passes the matched word's index
// straight to RunCommand.
enum Command : int {
    kTalk = 0,
    kCreate,
    kTelop,
    kEnd,
    kLabel,
    kSetPilot,
    kSetType,
    kSetWeapon,
    kWinContinue,
    kSetupBgm,
    kStartBgm,
    kStopBgm,
    kLoadMap,
    kLoseContinue,
    kGraphic,
    kSetEffect,
    kMovie,
    kSetCloud,
    kSetVtFuse,
};

// Indices into ScriptSectionWords that ReadLine passes to RunSection; kExitSection is matched but
// changes nothing.
enum Section : int {
    kPrologueSection = 0,
    kStartSection,
    kTurnSection,
    kEntrySection,
    kExitSection,
    kEndSection,
};

// Only ASCII letters change, so multibyte text keeps its length, and byte offsets found in the
// lowered copy hold for the original, which SpeakerOf relies on.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return out;
}

std::string TrimLeadingBlanks(std::string_view line) {
    // Every byte up to and including space counts as blank, tabs and CR among them; bytes of
    // multibyte characters are above 0x7F and stop the trim.
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= ' ') ++start;
    return std::string(line.substr(start));
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

// Tabs are not separators, so a tab stays inside a word.
bool IsSeparator(char c) {
    return c == ' ' || c == '\r';
}

// Words followed by a separator go to slots 0, 1, ...; the final word (the
// text after the last separator) is returned. The count goes to *stored.
std::string SplitWords(std::string_view line, WordSlotArray& slots, int* stored) {
    // Runs of separators count as one, and a trailing separator leaves an empty final word.
    // Example: "create 3 5" gives slot 0 "create", slot 1 "3", returns "5" and counts 2. Words
    // past kWordSlots are counted but not stored, and slots beyond the count keep what they held
    // before.
    int count = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t end = i;
        while (end < line.size() && !IsSeparator(line[end])) ++end;
        if (end == line.size()) {
            if (stored) *stored = count;
            return std::string(line.substr(i));
        }
        if (count < kWordSlots) slots[static_cast<std::size_t>(count)] = line.substr(i, end - i);
        ++count;
        i = end;
        while (i < line.size() && IsSeparator(line[i])) ++i;
    }
}

// Falls back for empty, out-of-range or partly numeric words such as "7x".
int IntegerOr(std::string_view word, int fallback) {
    int value = 0;
    return ParseScriptInteger(word, value) ? value : fallback;
}

// The whole word must be consumed, so "1.5x" fails; strtod also accepts forms such as "nan" and
// "inf", which ReadSetVtFuse screens out later.
bool ParseReal(const std::string& word, double& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

class ScriptReader {
  public:
    // n1 and n2 are the order-of-battle variants rolled for the player and the computer; only
    // create lines naming them are used.
    ScriptReader(GameState& state, const std::filesystem::path& file, int n1, int n2,
                 Diagnostics& diag, ScriptListener* listener)
        : state_(state), file_(file.string()), n1_(n1), n2_(n2), diag_(diag), listener_(listener) {}

    void Run(const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Numbers are 1-based for diagnostics and the listener.
            line_number_ = static_cast<int>(i) + 1;
            ReadLine(TrimLeadingBlanks(lines[i]));
        }
    }

  private:
    void ReadLine(const std::string& line) {
        // The listener sees every line before any matching, together with the talk state it was
        // read in.
        if (listener_) listener_->Line(line_number_, line, talk_mode_);
        std::string lower = LowerAscii(line);
        // Speech is tested on the lowered line, so "Talk" or "END" also end a speech run. Because
        // matching is by substring, a speech line that contains any break word, even inside a
        // longer word, is handled as a command.
        if (talk_mode_ && IsSpeech(lower)) {
            if (listener_) listener_->Speech(line_number_, line);
            AppendSpeech(line);
            return;
        }
        // A header only counts on a line with a colon. Header words are matched case-sensitively
        // on the original line, while command words match case-insensitively.
        bool has_colon = Contains(line, ":");
        // Each index is tried for both kinds and every match runs, in index order, so one line can
        // trigger several handlers.
        for (int k = 0; k < static_cast<int>(ScriptCommandWords.size()); ++k) {
            std::string_view header = ScriptSectionWords[static_cast<std::size_t>(k)];
            if (!header.empty() && has_colon && Contains(line, header)) {
                if (listener_) listener_->Section(line_number_, k, line);
                RunSection(k, line);
            }
            if (Contains(lower, LowerAscii(ScriptCommandWords[static_cast<std::size_t>(k)]))) {
                if (listener_) listener_->Command(line_number_, k, line);
                RunCommand(k, line);
            }
        }
    }

    // True when none of the break words occurs anywhere in the line.
    static bool IsSpeech(const std::string& lower) {
        return std::none_of(kTalkBreakWords.begin(), kTalkBreakWords.end(),
                            [&](std::string_view w) { return Contains(lower, w); });
    }

    // --- section headers ---

    void RunSection(int k, const std::string& line) {
        // Headers move event_slot_; fixed sections use named slots, while a turn header uses its
        // own parsed number as the slot.
        switch (k) {
            case kPrologueSection:
                SelectSlot(kPrologueSlot);
                break;
            case kStartSection:
                SelectSlot(kStartSlot);
                break;
            case kTurnSection:
                SelectSlot(TurnHeaderNumber(line));
                break;
            case kEntrySection:
                SelectSlot(kEntrySlot);
                break;
            case kExitSection:
                break;
            case kEndSection:
                ReadEndSection(line);
                break;
            default:
                break;
        }
    }

    int TurnHeaderNumber(const std::string& line) {
        constexpr std::string_view kTurnWord = "ターン";
        // start points just past kTurnWord; with no colon after it, the rest of the line is taken.
        // Example: "3 :" after the word yields the digits "3" and slot 3.
        std::size_t start = line.find(kTurnWord) + kTurnWord.size();
        std::size_t colon = line.find(':', start);
        std::string digits = WithoutSpaces(std::string_view(line).substr(
            start, colon == std::string::npos ? std::string::npos : colon - start));
        return RequireInteger(digits);
    }

    void ReadEndSection(const std::string& line) {
        // The end section selects its own slot, so talk written under it lands there.
        SelectSlot(kEndSlot);
        std::string without_colon = line;
        // Erasing the first colon lets the number be read as the final word whether the colon
        // comes before it or after it. SplitWords also refills slots_ here.
        without_colon.erase(without_colon.find(':'), 1);
        const int last = RequireInteger(SplitWords(without_colon, slots_, nullptr));
        // LastTurn is clamped, while the warning reports both the written value and the stored
        // one.
        state_.LastTurn = limits::kLastTurn.Clamp(last);
        if (last > limits::kLastPlayableTurn) {
            diag_.Warn(file_, line_number_,
                       "最終ターン " + std::to_string(last) + " は最後に遊べるターン " +
                           std::to_string(limits::kLastPlayableTurn) + " より後のため " +
                           std::to_string(state_.LastTurn) + " になります");
        }
    }

    void SelectSlot(int slot) {
        // A new section starts with speech enabled again. An out-of-range slot makes CurrentEvent
        // and CurrentTelop return null until the next header.
        event_slot_ = slot;
        speech_dropped_ = false;
        if (!SlotInRange()) {
            diag_.Warn(file_, line_number_,
                       "イベント番号 " + std::to_string(slot) +
                           " は 0..120 の外なので、この節は読み飛ばします");
        }
    }

    bool SlotInRange() const { return event_slot_ >= 0 && event_slot_ < kEventSlots; }

    // Skipping a section out of range was warned about at its header.
    TEData* CurrentEvent() {
        // Null means the caller drops the line without a further warning.
        return SlotInRange() ? &state_.EventTable[static_cast<std::size_t>(event_slot_)] : nullptr;
    }
    TTelop* CurrentTelop() {
        return SlotInRange() ? &state_.TelopTable[static_cast<std::size_t>(event_slot_)] : nullptr;
    }

    int RequireInteger(const std::string& word) {
        int value = 0;
        if (!ParseScriptInteger(word, value)) {
            std::string message = std::string(kNotANumber) + word;
            // Without a listener a bad number aborts the whole script; with one it is recorded and
            // 0 is used, so the listener keeps receiving lines.
            if (!listener_) throw ScenarioError(file_, line_number_, message);
            diag_.Error(file_, line_number_, message);
            return 0;
        }
        return value;
    }

    // --- commands ---

    void RunCommand(int k, const std::string& line) {
        switch (k) {
            case kTalk:
                StartTalk(line);
                break;
            case kCreate:
                ReadCreate(line);
                break;
            case kTelop:
                ReadTelop(line);
                break;
            case kEnd:
                // Leaving talk mode lets the following lines be matched as commands again.
                talk_mode_ = false;
                break;
            case kLabel:
                // With no '*', find gives npos and npos + 1 wraps to 0, so the whole line becomes
                // the label.
                state_.Script.Label = line.substr(line.find('*') + 1);
                break;
            case kSetPilot:
                // These commands only refill slots_; their words are not stored in GameState here.
                SplitInto(line, 1);
                break;
            case kSetType:
                SplitInto(line, 2);
                break;
            case kSetWeapon:
                SplitInto(line, 1);
                break;
            case kWinContinue:
                state_.ContinueInfo.WinNext = SplitInto(line, 1);
                break;
            case kSetupBgm:
                state_.Script.SetupMusic = SplitInto(line, 1);
                break;
            case kStartBgm:
                ReadStartBgm(line);
                break;
            case kStopBgm:
                break;
            case kLoadMap:
                break;
            case kLoseContinue:
                state_.ContinueInfo.LoseNext = SplitInto(line, 1);
                break;
            case kGraphic:
                // The whole trimmed line, command word included, is kept as the picture name.
                state_.Script.PictureName = line;
                break;
            case kSetEffect:
                ReadSetEffect(line);
                break;
            case kMovie:
                state_.MovieFile = SplitInto(line, 1);
                break;
            case kSetCloud:
                // An unparseable cloud value sets 0.
                SetClouds(state_, IntegerOr(SplitInto(line, 1), 0));
                break;
            case kSetVtFuse:
                ReadSetVtFuse(line);
                break;
            default:
                break;
        }
    }

    // Splits the line with the final word going to its command's slot; returns that slot.
    const std::string& SplitInto(const std::string& line, int final_slot) {
        // SplitWords may already have put a word in final_slot; the final word replaces it. The
        // returned reference points into slots_ and changes with the next split.
        std::string last = SplitWords(line, slots_, nullptr);
        slots_[static_cast<std::size_t>(final_slot)] = std::move(last);
        return slots_[static_cast<std::size_t>(final_slot)];
    }

    // The speaker follows "Talk"; a lower- or upper-case "talk" is found too.
    static std::string SpeakerOf(const std::string& line) {
        // An exact "Talk" is tried first; otherwise the lowered copy is searched, and since
        // lowering keeps byte offsets, the index fits the original line. The speaker is everything
        // after the four letters, with spaces removed.
        std::size_t at = line.find("Talk");
        if (at == std::string::npos) at = LowerAscii(line).find("talk");
        return WithoutSpaces(std::string_view(line).substr(at + 4));
    }

    void StartTalk(const std::string& line) {
        // Talk mode is entered even when the talk cannot be stored, so its speech lines are still
        // swallowed rather than run as commands.
        talk_mode_ = true;
        TEData* event = CurrentEvent();
        if (!event) {
            speech_dropped_ = true;
            return;
        }
        // Each talk line opens one conversation line: its speaker goes at index LineCount, and
        // LineCount then counts the lines opened.
        if (event->LineCount < 0 || event->LineCount >= kConversationLines) {
            diag_.Warn(file_, line_number_,
                       "会話は 1 イベントに " + std::to_string(kConversationLines) +
                           " 行までなので、この行は読み飛ばします");
            speech_dropped_ = true;
            return;
        }
        speech_dropped_ = false;
        event->SpeakerName[static_cast<std::size_t>(event->LineCount)] = SpeakerOf(line);
        ++event->LineCount;
    }

    void AppendSpeech(const std::string& line) {
        TEData* event = CurrentEvent();
        // Dropped talks and out-of-range slots discard their speech silently, the warning having
        // been given at the talk or at the header.
        if (!event || speech_dropped_) return;
        if (event->LineCount < 1 || event->LineCount > kConversationLines) {
            diag_.Warn(file_, line_number_, "話し手のいない台詞なので読み飛ばします");
            return;
        }
        // Speech lines are appended to the last opened conversation line with nothing between
        // them.
        event->SpeechText[static_cast<std::size_t>(event->LineCount - 1)] += line;
    }

    void ReadCreate(const std::string& line) {
        // Slot layout read below and by CreateFleet: 1 variant, 2 fleet index, 3 commander, 4
        // name, 5 detour word, 6 stance word, 7 and 8 position, 9 onward aircraft types. The final
        // word is forced into slot 14 whatever the word count.
        SplitInto(line, 14);
        int variant = RequireInteger(slots_[1]);
        int fleet = IntegerOr(slots_[2], 0);
        // Fleets below 13 belong to the player and are taken only from the n1 variant; the rest
        // come only from n2. Example: with n1 = 2 and n2 = 0, "create 2 4 ..." fills fleet 4,
        // while "create 0 4 ..." and "create 2 15 ..." are ignored. The two flags split at fleet
        // 13, so at most one is true.
        bool player_line = variant == n1_ && fleet < 13;
        bool computer_line = variant == n2_ && fleet >= 13;
        if (fleet < 0 || fleet >= kFleetCount) {
            diag_.Warn(file_, line_number_,
                       "艦隊番号 " + std::to_string(fleet) +
                           " は 0..24 の外なので、この行は読み飛ばします");
            return;
        }
        // The map check runs only for lines that will be used, so other variants may hold any
        // position.
        if (player_line || computer_line) RequirePlaceOnMap();
        if (player_line) CreateFleet(state_, fleet, slots_);
        if (computer_line) CreateFleet(state_, fleet, slots_);
    }

    // A fleet placed off the map would sail and fight where no one sees it.
    void RequirePlaceOnMap() {
        // An off-map position throws even when a listener is attached.
        const int x = IntegerOr(slots_[7], 0);
        const int y = IntegerOr(slots_[8], 0);
        if (limits::kMapX.Holds(x) && limits::kMapY.Holds(y)) return;
        throw ScenarioError(file_, line_number_,
                            "位置 (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") が地図 (" + std::to_string(kMapWidth) + " × " +
                                std::to_string(kMapHeight) + ") の外です");
    }

    void ReadTelop(const std::string& line) {
        // Clearing first keeps words from an earlier, longer line out of a short caption.
        for (std::size_t i = 0; i <= 6; ++i) slots_[i].clear();
        int stored = 0;
        std::string last = SplitWords(line, slots_, &stored);
        if (stored + 1 < kWordSlots) slots_[static_cast<std::size_t>(stored + 1)] = std::move(last);
        // The caption is slots 1 to 5 joined with single spaces, empty slots included, and it is
        // built before the slot is checked.
        std::string caption =
            slots_[1] + " " + slots_[2] + " " + slots_[3] + " " + slots_[4] + " " + slots_[5];
        TTelop* telop = CurrentTelop();
        if (!telop) return;
        // LineCount counts the captions stored in this slot; surplus ones are warned about and
        // dropped.
        if (telop->LineCount >= kTelopLines) {
            diag_.Warn(file_, line_number_,
                       "字幕は 1 イベントに " + std::to_string(kTelopLines) +
                           " 行までなので、この行は読み飛ばします");
            return;
        }
        telop->Lines[telop->LineCount] = std::move(caption);
        ++telop->LineCount;
    }

    void ReadStartBgm(const std::string& line) {
        const std::string& name = SplitInto(line, 1);
        // Without a valid slot the name is read but not stored.
        if (TEData* event = CurrentEvent()) event->MusicFile = name;
    }

    void ReadSetEffect(const std::string& line) {
        SplitInto(line, 11);
        // EffectFile is filled from index 1 up to kEffectFiles, matching slot numbers; index 0 is
        // not written here.
        for (std::size_t i = 1; i <= kEffectFiles; ++i) state_.EffectFile[i] = slots_[i];
    }

    void ReadSetVtFuse(const std::string& line) {
        SplitInto(line, 2);
        double player = 0.0;
        double computer = 0.0;
        // An unparseable factor counts as 0 and so leaves that side's fleets unchanged.
        if (!ParseReal(slots_[1], player)) player = 0.0;
        if (!ParseReal(slots_[2], computer)) computer = 0.0;
        for (double factor : {player, computer}) {
            // 0 and below leave a side as it is, on purpose; NaN, infinities
            // and huge factors would overflow the rules.
            if (!(factor <= 0.0) && !limits::VtFuseFactorUsable(factor)) {
                // The warning covers positive factors outside the usable range and also NaN, for
                // which factor <= 0.0 is false.
                std::ostringstream shown;
                shown << factor;
                diag_.Warn(file_, line_number_,
                           "信管係数 " + shown.str() + " は 0 より大きく " +
                               std::to_string(static_cast<int>(limits::kMostVtFuseFactor)) +
                               " 以下の数ではないため使われません");
            }
        }
        // Fleets up to kPlayerFleetLast take the player factor and the rest take the computer one;
        // an unusable factor keeps the fleet's current value.
        for (int i = 0; i < kFleetCount; ++i) {
            double factor = i <= kPlayerFleetLast ? player : computer;
            if (limits::VtFuseFactorUsable(factor)) {
                state_.FleetTable[static_cast<std::size_t>(i)].VtFuseFactor = factor;
            }
        }
    }

    GameState& state_;
    std::string file_;
    int n1_;
    int n2_;
    Diagnostics& diag_;
    ScriptListener* listener_;
    int line_number_ = 0;
    // Starts at 0, so lines before any section header write into slot 0.
    int event_slot_ = 0;
    // Set by talk and cleared by end; while it is set, only lines containing a break word reach
    // command matching.
    bool talk_mode_ = false;
    bool speech_dropped_ = false;  // the current talk could not be stored
    // Shared by all handlers and kept between lines; only ReadTelop clears part of it.
    WordSlotArray slots_{};
};

// Unrecognised words, the empty one included, keep the current stance.
int StanceOf(std::string_view word, int current) {
    if (word == "普通") return 0;
    if (word == "攻撃") return 1;
    if (word == "防御") return 2;
    if (word == "強襲") return 3;
    return current;
}

}  // namespace

bool ParseScriptInteger(std::string_view word, int& value) {
    // A leading '+' is removed because from_chars accepts only '-'; a lone '+' then fails as
    // empty.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    // A value that does not fit int sets an error code, and the whole word must be consumed: "+12"
    // gives 12, while "12a" and "" fail.
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

void CreateFleet(GameState& state, int fleet_index, const WordSlotArray& slots) {
    // Fields not set from the line keep what the fleet already had.
    TFleet& fleet = state.Fleet(fleet_index);
    fleet.Commander = slots[3];
    fleet.Name = slots[4];
    // Only the exact detour word in slot 5 sets Detour; any other word clears it.
    fleet.Detour = slots[5] == "迂回" ? 1 : 0;
    fleet.Stance = StanceOf(slots[6], fleet.Stance);
    for (std::size_t j = 0; j < kCategories; ++j) {
        // A missing or unparseable type becomes kNoAircraft.
        fleet.AirTypes[j] = limits::AircraftTypeWord(IntegerOr(slots[9 + j], limits::kNoAircraft));
    }
    // CAP aircraft come from category 0.
    fleet.CapType = fleet.AirTypes[0];
    // The search radius is the range of the fleet's own search aircraft.
    fleet.ScoutType = fleet.AirTypes[2];
    for (TAirUnit& unit : fleet.AirUnits) {
        for (std::size_t j = 0; j < 3; ++j) {
            // Only the first three categories are copied into the air units and ships.
            unit.AircraftTypes[j] = AircraftTypeByte(fleet.AirTypes[j]);
        }
    }
    for (TShip& ship : fleet.Ships) {
        for (std::size_t j = 0; j < 3; ++j) ship.AircraftTypesAboard[j] = fleet.AirTypes[j];
    }
    fleet.Position = {IntegerOr(slots[7], 0), IntegerOr(slots[8], 0)};
}

namespace {

void ReadScript(GameState& state, const std::filesystem::path& file, int n1, int n2,
                Diagnostics& diag, ScriptListener* listener) {
    FileProblem problem;
    std::optional<std::string> bytes = ReadLimitedFile(file, FileKind::kScript, &problem);
    if (!bytes) throw ScenarioError(file.string(), 0, problem.reason);
    ScriptReader reader(state, file, n1, n2, diag, listener);
    // The bytes are decoded to text before the text is split into lines.
    reader.Run(SplitLines(DecodeFileText(*bytes)));
}

}  // namespace

void ParseScenarioScript(GameState& state, const std::filesystem::path& file, int n1, int n2,
                         Diagnostics& diag) {
    // Without a listener, the first bad number throws ScenarioError.
    ReadScript(state, file, n1, n2, diag, nullptr);
}

void ParseScenarioScript(GameState& state, const std::filesystem::path& file, int n1, int n2,
                         Diagnostics& diag, ScriptListener& listener) {
    // With a listener, bad numbers become Error findings and reading continues.
    ReadScript(state, file, n1, n2, diag, &listener);
}

ScriptLineWords SplitScriptLine(std::string_view line) {
    WordSlotArray slots{};
    int stored = 0;
    ScriptLineWords words;
    words.final_word = SplitWords(line, slots, &stored);
    // stored counts every word, so it is capped to the slots actually filled.
    words.stored.assign(slots.begin(), slots.begin() + std::min(stored, kWordSlots));
    return words;
}

}  // namespace velmora
