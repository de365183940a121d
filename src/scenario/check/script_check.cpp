/*
 * Checks one .snr script by listening to the game's own script reader while it parses the file
 * into a separate GameState. ParseScenarioScript calls ScriptCheck's Speech, Line, Section and
 * Command hooks as it reads. Those hooks warn at once about lines read in an unintended way, and
 * they collect create lines, section headers, turn numbers and media names. After parsing,
 * CheckScript passes on the reader's own findings, dropping errors on lines the checker has
 * already explained. Finish then checks the collected facts against the side files, the media
 * folders and, when one is given, the land mask.
 */
#include "scenario/check/script_check.h"

#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "model/file_encoding.h"
#include "model/labels.h"
#include "scenario/check/map_check.h"
#include "scenario/check/media_check.h"
#include "scenario/script.h"

namespace velmora::check {
namespace {

// Word count of a create line including the command. ReadCreate takes index 1 as the variant, 2
// the fleet, 3 the commander, 4 the name, 6 the stance, 7 and 8 X and Y, and 9 to 14 the aircraft
// types.
constexpr int kCreateWords = 15;
constexpr int kBaseCoastReach = 5;  // pixels a base may lie off the coast
// setcloud counts from 0 to this value are accepted. Negative or larger counts get a warning from
// CheckSetCloud.
constexpr int kMostStormCells = 23;
// A telop line shows at most this many words after the command.
constexpr int kCaptionWords = 5;

// What one create line asks for, kept until Finish checks each side and variant. Placed false
// marks a line with the wrong word count: it still counts as its fleet's create line, but its
// position is never checked.
struct CreateLine {
    int Line = 0;
    int Variant = 0;
    int Fleet = 0;
    int X = 0;
    int Y = 0;
    bool Placed = true;  // false when the words are too few or too many to place it
    std::string Commander;
    std::string Name;
};

struct SectionHeader {
    int Line = 0;
    std::string Text;
};

struct NamedFile {
    int Line = 0;
    std::string Name;
};

// Linear search of the reader's command table, matching exactly, so case matters here, unlike in
// OwnCommand. Returns -1 when the word is not in the table.
int CommandIndex(std::string_view word) {
    for (std::size_t k = 0; k < ScriptCommandWords.size(); ++k) {
        if (ScriptCommandWords[k] == word) return static_cast<int>(k);
    }
    return -1;
}

// The same exact search over the section-word table.
int SectionIndex(std::string_view word) {
    for (std::size_t k = 0; k < ScriptSectionWords.size(); ++k) {
        if (ScriptSectionWords[k] == word) return static_cast<int>(k);
    }
    return -1;
}

// These indexes come from the reader's own tables, so they follow the table order. A word missing
// from its table leaves -1 here.
const int kTalkCommand = CommandIndex("talk");
const int kCreateCommand = CommandIndex("create");
const int kEndCommand = CommandIndex("end");
const int kSetEffectCommand = CommandIndex("seteffect");
const int kStartBgmCommand = CommandIndex("startbgm");
const int kMovieCommand = CommandIndex("movie");
const int kSetCloudCommand = CommandIndex("setcloud");
const int kSetVtFuseCommand = CommandIndex("setvtfuse");
const int kTelopCommand = CommandIndex("telop");
const int kTurnSection = SectionIndex("ターン");
const int kStartSection = SectionIndex("スタート");
const int kEndSection = SectionIndex("終了");

// Commands that change nothing a game uses when they turn up inside
// another line (outside a conversation).
bool IsHarmlessCommand(int k) {
    static const std::set<std::string_view> harmless{"end",       "*",       "setpilot", "settype",
                                                     "setweapon", "stopbgm", "loadmap"};
    return harmless.count(LabelAt(ScriptCommandWords, k)) > 0;
}

// The command a line begins with; -1 when it begins with none.
int OwnCommand(const std::string& line) {
    if (!line.empty() && line.front() == '*') return CommandIndex("*");
    std::string first = LowerAscii(line.substr(0, line.find(' ')));
    for (std::size_t k = 0; k < ScriptCommandWords.size(); ++k) {
        std::string word = LowerAscii(ScriptCommandWords[k]);
        if (word != "*" && first.rfind(word, 0) == 0) return static_cast<int>(k);
    }
    return -1;
}

// True when any command word appears anywhere in the line, ignoring ASCII case and even inside
// another word. So Line warns only about lines with no trace of a command.
bool HasCommandWord(const std::string& line) {
    std::string lower = LowerAscii(line);
    return std::any_of(ScriptCommandWords.begin(), ScriptCommandWords.end(), [&](std::string_view w) {
        return lower.find(LowerAscii(w)) != std::string::npos;
    });
}

// A header written with the full-width colon a Japanese input method gives.
bool HasFullWidthHeader(const std::string& line) {
    // Needs a full-width colon and some section word anywhere in the line. Their order or
    // closeness is not checked.
    if (line.find("：") == std::string::npos) return false;
    return std::any_of(
        ScriptSectionWords.begin(), ScriptSectionWords.end(),
        [&](std::string_view w) { return !w.empty() && line.find(w) != std::string::npos; });
}

// The ASCII-colon form of the same test: a colon plus any non-empty section word anywhere in the
// line is enough.
bool LooksLikeSectionHeader(const std::string& line) {
    if (line.find(':') == std::string::npos) return false;
    return std::any_of(
        ScriptSectionWords.begin(), ScriptSectionWords.end(),
        [&](std::string_view w) { return !w.empty() && line.find(w) != std::string::npos; });
}

// All words of a line as the author wrote them.
std::vector<std::string> AllWords(const ScriptLineWords& words) {
    // An empty final_word is left out. The checks below read an empty final word as a line ending
    // in a blank.
    std::vector<std::string> all = words.stored;
    if (!words.final_word.empty()) all.push_back(words.final_word);
    return all;
}

// Watches the script reader line by line and checks what each line does.
class ScriptCheck : public ScriptListener {
  public:
    ScriptCheck(CheckRun& run, const GameState& units, fs::path script)
        : run_(run), units_(units), script_(std::move(script)) {}

    // Gets lines read as conversation text. A line here that looks like a header means an earlier
    // talk was never closed, so the header turned into speech.
    void Speech(int line_number, const std::string& line) override {
        if (LooksLikeSectionHeader(line)) {
            run_.Error(script_, line_number,
                       "会話が end で閉じられていないため、この節見出しは台詞として読まれます");
        }
    }

    // Only lines outside a conversation that are neither blank nor headers are judged. A
    // full-width-colon header is an error, because the lines after it stay in the previous
    // section. A line with no command word is only a warning, since the reader just skips it.
    void Line(int line_number, const std::string& line, bool in_talk) override {
        if (in_talk || IsBlankLine(line) || LooksLikeSectionHeader(line)) return;
        if (HasFullWidthHeader(line)) {
            run_.Error(script_, line_number,
                       "全角の「：」では節見出しになりません (半角の「:」にしてください; "
                       "このままでは以降の行が前の節に入ります)");
        } else if (!HasCommandWord(line)) {
            run_.Warn(script_, line_number,
                      "命令語も節見出しもないため、この行は読み飛ばされます "
                      "(命令の綴りを確かめてください)");
        }
    }

    void Section(int line_number, int section, const std::string& line) override {
        // A line that starts with a command but is also read as a header gets a warning, because
        // the lines after it move to a new section.
        int command = OwnCommand(line);
        if (command >= 0) {
            run_.Warn(script_, line_number,
                      Quoted(LabelAt(ScriptCommandWords, command)) + "の行ですが" +
                          Quoted(LabelAt(ScriptSectionWords, section)) +
                          "と「:」を含むため節見出しとしても読まれ、以降の行は別の節に入ります "
                          "(字幕や名前に「:」を書かないでください)");
        }
        // Every header is kept for the verbose summary. Start, end and turn headers also feed the
        // checks in Finish.
        sections_.push_back({line_number, line});
        if (section == kStartSection) has_start_section_ = true;
        if (section == kEndSection) ReadEndHeader(line_number, line);
        if (section == kTurnSection) ReadTurnHeader(line_number, line);
    }

    // Lines whose reader error a finding of the checker explains better.
    const std::set<int>& ExplainedLines() const { return explained_lines_; }

    void Command(int line_number, int command, const std::string& line) override {
        // The reader may call this more than once for one line, once per command word it finds.
        // Caching the line's own command lets later calls on that line be seen as stray words.
        if (line_number != current_line_) {
            current_line_ = line_number;
            own_command_ = OwnCommand(line);
        }
        // A stray word always warns inside an open talk. Outside a talk it warns only when it is
        // not harmless.
        if (command != own_command_ && (talk_open_ || !IsHarmlessCommand(command))) {
            run_.Warn(script_, line_number,
                      "命令語" + Quoted(LabelAt(ScriptCommandWords, command)) +
                          "を含むため、この行はその命令としても読まれます");
        }
        // talk and end update the conversation state on every call, stray or not, as the reader
        // acts on them.
        if (command == kTalkCommand) {
            talk_open_ = true;
            talk_line_ = line_number;
        } else if (command == kEndCommand) {
            talk_open_ = false;
        }
        // Arguments are checked only for the command the line starts with, so a stray "create" in
        // a caption is not parsed as a create line.
        if (command != own_command_) return;
        if (command == kCreateCommand) ReadCreate(line_number, line);
        if (command == kSetEffectCommand) ReadSetEffect(line_number, line);
        if (command == kStartBgmCommand) ReadNamedFile(line_number, line, "startbgm", music_);
        if (command == kMovieCommand) ReadNamedFile(line_number, line, "movie", movies_);
        if (command == kSetCloudCommand) CheckSetCloud(line_number, line);
        if (command == kTelopCommand) CheckTelop(line_number, line);
        if (command == kSetVtFuseCommand) CheckSetVtFuse(line_number, line);
    }

    // After the whole script has been read into state.
    void Finish(const GameState& parsed, const SideFileSet& sides, const LandMaskGrid* mask) {
        // talk_line_ is the line of the last talk opened, so the warning points at the
        // conversation left open.
        if (talk_open_) run_.Warn(script_, talk_line_, "最後の会話が end で閉じられていません");
        if (!has_start_section_) {
            run_.Warn(script_, 0,
                      "スタートの節 (「スタート:」) がありません: 最初の節見出しまでの命令は"
                      "プロローグに入り、再生されません");
        }
        // Summarise and CheckLastTurn need the fully parsed state, which is only ready once the
        // reader has finished.
        Summarise(parsed);
        CheckLastTurn(parsed);
        for (const NamedFile& music : music_) {
            CheckMediaFile(run_, MediaKind::kMusic, music.Name, script_, music.Line);
        }
        for (const NamedFile& movie : movies_) {
            CheckMediaFile(run_, MediaKind::kClip, movie.Name, script_, movie.Line);
        }
        for (const NamedFile& cue : cues_) {
            CheckMediaFile(run_, MediaKind::kCue, cue.Name, script_, cue.Line);
        }
        // Every variant number below kOrderOfBattleVariants is checked for both sides, whether or
        // not the script names it. Each uses its own side-file facts.
        for (Side side : {Side::kPlayer, Side::kComputer}) {
            for (int n = 0; n < kOrderOfBattleVariants; ++n) {
                CheckVariant(side, n, sides[SideSlot(side)][static_cast<std::size_t>(n)], mask);
            }
        }
    }

  private:
    // --verbose: how the script was read.
    void Summarise(const GameState& parsed) {
        std::vector<std::string> headers;
        for (const SectionHeader& h : sections_) {
            headers.push_back(std::to_string(h.Line) + " " + h.Text);
        }
        run_.Summary(script_, "sections: " + Join(headers, "; "));
        run_.Summary(script_, "last turn: " + std::to_string(parsed.LastTurn));
        for (const CreateLine& c : creates_) {
            // Lines with the wrong word count carry no trustworthy position, so the summary leaves
            // them out.
            if (!c.Placed) continue;
            run_.Summary(script_, "create (line " + std::to_string(c.Line) + "): variant " +
                                      std::to_string(c.Variant) + ", fleet " +
                                      std::to_string(c.Fleet) + " " + c.Name + " (" +
                                      c.Commander + ") at (" + std::to_string(c.X) + ", " +
                                      std::to_string(c.Y) + ")");
        }
        auto names = [](const std::vector<NamedFile>& files) {
            std::vector<std::string> out;
            for (const NamedFile& f : files) out.push_back(f.Name);
            return Join(out, ", ");
        };
        run_.Summary(script_, "music: " + names(music_) + "; cues: " + names(cues_) +
                                  "; clip: " + names(movies_));
    }

    void ReadTurnHeader(int line_number, const std::string& line) {
        constexpr std::string_view kTurnWord = "ターン";
        // Takes the text between the turn word and the first colon after it, drops spaces and
        // parses the rest. Example: "ターン 1 2:" gives "12", so turn 12.
        std::size_t start = line.find(kTurnWord) + kTurnWord.size();
        std::size_t colon = line.find(':', start);
        std::string digits;
        for (char c :
             line.substr(start, colon == std::string::npos ? std::string::npos : colon - start)) {
            if (c != ' ') digits += c;
        }
        int turn = 0;
        // The reader reports a header that is not a number.
        if (ParseScriptInteger(digits, turn)) turns_.push_back({line_number, turn});
    }

    // "終了: 30": the reader drops the colon and takes the line's last word.
    void ReadEndHeader(int line_number, const std::string& line) {
        // With two end headers the later one sets the last turn, so the warning names the earlier
        // line as unused.
        if (has_end_section_) {
            run_.Warn(script_, line_number,
                      "終了の節が 2 つあります (" + std::to_string(end_line_) +
                          " 行目の最終ターンは使われず、この節のものが使われます: 1 つにしてください)");
        }
        has_end_section_ = true;
        end_line_ = line_number;
        std::string without_colon = line;
        // Only the first colon is removed, as the comment above describes. The line's last word
        // must then be an integer. Example: "終了:30" becomes one word "終了30", and "終了: 30 " leaves
        // final_word empty, so both fail.
        without_colon.erase(without_colon.find(':'), 1);
        if (IsInteger(SplitScriptLine(without_colon).final_word)) return;
        run_.Error(script_, line_number,
                   "最終ターンが読めません: 「終了: 30」のように「:」の後に空白を置き、"
                   "行末に数を書いてください (行末の空白も消してください)");
        // Marking the line lets CheckScript drop the reader's own error for it. CheckLastTurn then
        // skips checks on the last turn the reader could not read.
        explained_lines_.insert(line_number);
        last_turn_unreadable_ = true;
    }

    // A caption shows words 1..5; the line's last word lands one slot past
    // the words before it.
    void CheckTelop(int line_number, const std::string& line) {
        // words holds only the caption words once the command is removed. Example: "telop a b c d
        // e" has five words with final_word "e". Then 5 + 1 > 5, so the last word is reported as
        // not shown; with four words it is reported as leaving a gap instead.
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> words = AllWords(split);
        words.erase(words.begin());
        if (words.size() > static_cast<std::size_t>(kCaptionWords)) {
            run_.Warn(script_, line_number,
                      "字幕は 5 語までです: 6 語目" + Quoted(words[kCaptionWords]) +
                          "から後は表示されません");
        } else if (!split.final_word.empty()) {
            bool dropped = words.size() + 1 > static_cast<std::size_t>(kCaptionWords);
            run_.Warn(script_, line_number,
                      "行末に空白がないため、最後の語" + Quoted(split.final_word) +
                          (dropped ? "は表示されません" : "の前に空きが入ります") +
                          " (字幕の行は空白で終えてください)");
        }
    }

    void CheckLastTurn(const GameState& parsed) {
        // A missing end section is an error. An unreadable one was already reported by
        // ReadEndHeader, so the parsed last turn is not judged.
        if (!has_end_section_) {
            run_.Error(script_, 0, "終了の節 (「終了: 最終ターン」) がありません");
            return;
        }
        if (last_turn_unreadable_) return;
        if (parsed.LastTurn < 1) {
            run_.Error(
                script_, 0,
                "最終ターン " + std::to_string(parsed.LastTurn) + " は 1 以上にしてください");
        }
        // Each turn header is classed. Below 2 it shares a slot with the prologue or start. From
        // kEntrySlot up to kEventSlots it lands in the slots the message names. Above a valid last
        // turn it is reported as coming after it. Turns of kEventSlots or more get no warning
        // here.
        for (const auto& [line, turn] : turns_) {
            if (turn < 2) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) +
                              " の節は「プロローグ」か「スタート」と同じ枠に入ります");
            } else if (turn >= kEntrySlot && turn < kEventSlots) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) + " の節は 100 番以降の枠に入ります " +
                              "(100 は進入、101 は終了の節)");
            } else if (turn > parsed.LastTurn && parsed.LastTurn >= 1 && turn < kEventSlots) {
                run_.Warn(script_, line,
                          "ターン " + std::to_string(turn) + " は最終ターン " +
                              std::to_string(parsed.LastTurn) + " より後です");
            }
        }
    }

    // --- create lines ---

    void ReadCreate(int line_number, const std::string& line) {
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> words = AllWords(split);
        // With the wrong count, only the variant and fleet are kept. Finish then counts the fleet
        // as created without checking its position or names.
        if (static_cast<int>(words.size()) != kCreateWords) {
            run_.Error(script_, line_number,
                       "create 行は " + std::to_string(kCreateWords) + " 語のはずですが " +
                           std::to_string(words.size()) +
                           " 語です (足りない語は前の行の語になります)");
            // The fleet has its create line all the same; no other finding about it.
            CreateLine partial;
            partial.Line = line_number;
            partial.Placed = false;
            if (words.size() > 2 && ParseScriptInteger(words[1], partial.Variant) &&
                ParseScriptInteger(words[2], partial.Fleet) && partial.Fleet >= 0 &&
                partial.Fleet < kFleetCount) {
                creates_.push_back(partial);
            }
            return;
        }
        // With a trailing blank, the last aircraft word is not read and becomes kNoAircraftType.
        // No warning is given when the author wrote that value anyway.
        if (split.final_word.empty() && words.back() != std::to_string(kNoAircraftType)) {
            run_.Warn(
                script_, line_number,
                "行末の空白のため最後の語" + Quoted(words.back()) + "は読まれず 255 になります");
        }
        CreateLine create;
        create.Line = line_number;
        create.Commander = words[3];
        create.Name = words[4];
        // The reader reports a variant word that is not a number.
        if (!ParseScriptInteger(words[1], create.Variant)) return;
        if (!ParseScriptInteger(words[2], create.Fleet)) {
            run_.Error(script_, line_number,
                       "艦隊番号" + Quoted(words[2]) + "は整数ではありません (艦隊 0 になります)");
            return;
        }
        // Both words are checked, so both are reported.
        bool x_read = RequireNumber(line_number, words[7], "X 座標", create.X);
        // The stance and aircraft words are checked even when X or Y failed.
        bool y_read = RequireNumber(line_number, words[8], "Y 座標", create.Y);
        bool numbers = x_read && y_read;
        CheckStance(line_number, words[6]);
        for (std::size_t i = 9; i < words.size(); ++i) CheckAirType(line_number, i, words[i]);
        // Out-of-range variants are warned about only here. They are never stored, so no variant
        // check sees them.
        if (create.Variant < 0 || create.Variant >= kOrderOfBattleVariants) {
            run_.Warn(script_, line_number,
                      "編成番号 " + std::to_string(create.Variant) +
                          " は 0～11 の外のため、この行は使われません");
            return;
        }
        // The reader warns about a fleet outside 0..24.
        if (create.Fleet < 0 || create.Fleet >= kFleetCount || !numbers) return;
        creates_.push_back(create);
    }

    // Returns false after reporting, so the caller can skip checks that would use the zero left in
    // value.
    bool RequireNumber(int line_number, const std::string& word, const char* what, int& value) {
        if (ParseScriptInteger(word, value)) return true;
        run_.Error(script_, line_number,
                   std::string(what) + Quoted(word) + "は整数ではありません (0 になります)");
        return false;
    }

    void CheckStance(int line_number, const std::string& word) {
        static const std::set<std::string> stances{"普通", "攻撃", "防御", "強襲"};
        if (stances.count(word) == 0) {
            run_.Warn(script_, line_number,
                      "方針" + Quoted(word) + "は 普通・攻撃・防御・強襲 のどれでもありません");
        }
    }

    // word_index counts the command as word 0, so the first aircraft word is 9. Valid types are 0
    // up to one less than the plane.dat count in units_, plus kNoAircraftType.
    void CheckAirType(int line_number, std::size_t word_index, const std::string& word) {
        int type = 0;
        if (!ParseScriptInteger(word, type)) {
            run_.Warn(script_, line_number,
                      std::to_string(word_index) + " 語目の機種" + Quoted(word) +
                          "は整数ではありません (255 = なし になります)");
        } else if (type != kNoAircraftType && (type < 0 || type >= units_.AircraftTypeCount)) {
            run_.Error(script_, line_number,
                       std::to_string(word_index) + " 語目の機種番号 " + std::to_string(type) +
                           " は plane.dat にありません (0～" +
                           std::to_string(units_.AircraftTypeCount - 1) + "、255 = なし)");
        }
    }

    // --- media names ---

    void ReadSetEffect(int line_number, const std::string& line) {
        // Exactly kEffectFiles names must follow the command. When the count is right but the line
        // has no trailing blank, the last name is reported as not read.
        ScriptLineWords split = SplitScriptLine(line);
        std::vector<std::string> names = AllWords(split);
        names.erase(names.begin());
        if (names.size() != static_cast<std::size_t>(kEffectFiles)) {
            run_.Error(script_, line_number,
                       "seteffect には効果音が " + std::to_string(kEffectFiles) + " 個必要ですが " +
                           std::to_string(names.size()) + " 個です");
        } else if (!split.final_word.empty()) {
            run_.Warn(script_, line_number,
                      "行末に空白がないため 10 番目の効果音" + Quoted(split.final_word) +
                          "は読まれません");
        }
        // Every name is queued for the media check, whatever the count.
        for (std::string& name : names) cues_.push_back({line_number, std::move(name)});
    }

    void ReadNamedFile(int line_number, const std::string& line, const char* command,
                       std::vector<NamedFile>& into) {
        // The file name is only the final word, so a trailing blank leaves it empty. That case is
        // warned about and nothing is queued.
        std::string name = SplitScriptLine(line).final_word;
        if (name.empty()) {
            run_.Warn(
                script_, line_number,
                std::string(command) + " のファイル名がありません (行末の空白は名前を消します)");
            return;
        }
        into.push_back({line_number, std::move(name)});
    }

    // --- weather and fuses ---

    void CheckSetCloud(int line_number, const std::string& line) {
        // The count is taken from the final word; a non-integer is warned about as becoming 0.
        std::string count = SplitScriptLine(line).final_word;
        int cells = 0;
        if (!ParseScriptInteger(count, cells)) {
            run_.Warn(
                script_, line_number,
                "setcloud の嵐の数" + Quoted(count) + "は整数ではないため 0 (嵐なし) になります");
        } else if (cells < 0 || cells > kMostStormCells) {
            run_.Warn(script_, line_number,
                      "setcloud の嵐の数 " + std::to_string(cells) + " は 0～" +
                          std::to_string(kMostStormCells) + " の外です (" +
                          std::to_string(kMostStormCells) + " 個の嵐になります)");
        }
    }

    // setvtfuse PLAYER COMPUTER: the computer's factor is the final word. A
    // factor of 0 leaves that side's fleets as they are, on purpose.
    void CheckSetVtFuse(int line_number, const std::string& line) {
        // An empty final word means the computer's factor is missing. The player's factor in the
        // stored words is still checked below.
        ScriptLineWords split = SplitScriptLine(line);
        if (split.final_word.empty()) {
            run_.Warn(script_, line_number, "行末の空白のため敵軍の信管係数が読まれません");
        }
        std::vector<std::string> values = AllWords(split);
        values.erase(values.begin());
        // Each argument word must parse as a real number; the warning says words that do not are
        // not used.
        for (const std::string& value : values) {
            if (!IsReal(value)) {
                run_.Warn(script_, line_number,
                          "信管係数" + Quoted(value) + "は数ではないため使われません");
            }
        }
    }

    // --- one order-of-battle variant of one side ---

    void CheckVariant(Side side, int variant, const SideFileFacts& facts,
                      const LandMaskGrid* mask) {
        // A later create line for the same fleet overwrites an earlier one.
        std::array<const CreateLine*, kFleetCount> created{};
        bool any = false;
        for (const CreateLine& c : creates_) {
            // Fleets belong to sides by number through SideOfFleet, so each side sees only its own
            // fleets' lines.
            if (c.Variant != variant || SideOfFleet(c.Fleet) != side) continue;
            any = true;
            const CreateLine*& last = created[static_cast<std::size_t>(c.Fleet)];
            // The earlier line is the one warned about, at its own line number, naming the line
            // that replaces it.
            if (last) {
                run_.Warn(script_, last->Line,
                          "編成 " + std::to_string(variant) + " の艦隊 " + std::to_string(c.Fleet) +
                              " は " + std::to_string(c.Line) +
                              " 行目の create 行で上書きされます");
            }
            last = &c;
        }
        for (const CreateLine* c : created) {
            // Partial lines count as created above but skip the position checks.
            if (c && c->Placed) CheckCreatedFleet(*c, facts, mask);
        }
        // The side file's name, as the side letter plus the variant number, is used only in the
        // message.
        std::string file = std::string(1, SideLetter(side)) + std::to_string(variant) + ".dat";
        // A variant with no create line for any of its fleets is an error even when the side file
        // could not be read.
        if (!any) {
            run_.Error(script_, 0,
                       std::string(side == Side::kPlayer ? "自軍" : "敵軍") + "の編成 " +
                           std::to_string(variant) + " (" + file + ") の create 行がありません");
        }
        // The cross-check against the side file needs its facts. A fleet with ships but no create
        // line is reported in the side file, at that fleet's first line.
        if (!facts.Read) return;
        for (int f = FirstFleetOf(side); f <= LastFleetOf(side); ++f) {
            const FleetFacts& fleet = facts.Fleets[static_cast<std::size_t>(f)];
            if (fleet.Filled && !created[static_cast<std::size_t>(f)]) {
                run_.Error(facts.File, fleet.FirstLine,
                           "艦隊 " + std::to_string(f) + " に編成 " + std::to_string(variant) +
                               " の create 行がありません (位置 0, 0 で名前もありません)");
            }
        }
    }

    void CheckCreatedFleet(const CreateLine& c, const SideFileFacts& facts,
                           const LandMaskGrid* mask) {
        std::string where = "(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")";
        // Bounds come first, since the mask lookups below assume a position on the map.
        if (c.X < 0 || c.Y < 0 || c.X >= kMapWidth || c.Y >= kMapHeight) {
            run_.Error(script_, c.Line,
                       "位置 " + where + " が地図 (" + std::to_string(kMapWidth) + " × " +
                           std::to_string(kMapHeight) + ") の外です");
            return;
        }
        if (!facts.Read) return;
        const FleetFacts& fleet = facts.Fleets[static_cast<std::size_t>(c.Fleet)];
        std::string file = facts.File.filename().string();
        if (!fleet.Filled) {
            run_.Warn(
                script_, c.Line,
                "艦隊 " + std::to_string(c.Fleet) + " は " + file + " に艦がないため出撃しません");
            return;
        }
        // Without a mask, checks stop after the bounds and side-file checks.
        if (!mask) return;
        // Every variant may start a fleet at one place: one finding for it.
        if (!mask_checked_.insert({c.Fleet, c.X, c.Y}).second) return;
        // A base passes when land lies within kBaseCoastReach pixels. Any other fleet fails when
        // its own pixel is land.
        if (fleet.IsBase) {
            if (!LandNear(*mask, c.X, c.Y, kBaseCoastReach)) {
                run_.Warn(script_, c.Line,
                          "基地 (艦隊 " + std::to_string(c.Fleet) + ") の位置 " + where + " から " +
                              std::to_string(kBaseCoastReach) + " 画素以内に陸がありません");
            }
        } else if (mask->IsLand(c.X, c.Y)) {
            run_.Error(script_, c.Line,
                       "艦隊 " + std::to_string(c.Fleet) + " の位置 " + where + " は陸の上です");
        }
    }

    CheckRun& run_;
    const GameState& units_;
    fs::path script_;
    // The line being read and the command it starts with, cached across calls to Command for the
    // same line.
    int current_line_ = 0;
    int own_command_ = -1;
    bool talk_open_ = false;
    int talk_line_ = 0;
    bool has_end_section_ = false;
    bool has_start_section_ = false;
    bool last_turn_unreadable_ = false;
    int end_line_ = 0;
    // Lines whose reader error CheckScript drops.
    std::set<int> explained_lines_;
    // Keyed by fleet and position, not variant, so variants that share a start position share one
    // finding.
    std::set<std::tuple<int, int, int>> mask_checked_;  // fleet, x, y
    std::vector<SectionHeader> sections_;
    std::vector<std::pair<int, int>> turns_;  // header line, turn
    std::vector<CreateLine> creates_;
    std::vector<NamedFile> music_;
    std::vector<NamedFile> movies_;
    std::vector<NamedFile> cues_;
};

// No variant is drawn while checking: the create lines are checked for all.
constexpr int kNoVariant = -1;

// Used only for the verbose summary. kCp932, and any value the switch does not list, gets the
// Shift-JIS name.
std::string EncodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::kUtf8WithMark:
            return "UTF-8 (with byte-order mark)";
        case FileEncoding::kUtf8:
            return "UTF-8";
        case FileEncoding::kCp932:
            break;
    }
    return "Shift-JIS (CP932)";
}

}  // namespace

void CheckScript(CheckRun& run, const GameState& units, const fs::path& script,
                 const fs::path& scenario_folder, const SideFileSet& sides,
                 const LandMaskGrid* mask) {
    FileProblem problem;
    std::optional<std::string> bytes;
    // CheckScenarioPath must accept the path before ReadLimitedFile reads it. Either failure fills
    // problem, whose reason becomes the only error for this script.
    if (CheckScenarioPath(scenario_folder, script, FileKind::kScript, &problem)) {
        bytes = ReadLimitedFile(script, FileKind::kScript, &problem);
    }
    if (!bytes) {
        run.Error(script, 0, problem.reason);
        return;
    }
    run.Summary(script, "read as " + EncodingName(DetectFileEncoding(*bytes)));
    // The script is parsed into its own GameState, not into units, so the unit data stays as
    // loaded. It lives on the heap because of its size.
    auto parsed = std::make_unique<GameState>();
    ScriptCheck check(run, units, script);
    Diagnostics diag;
    try {
        ParseScenarioScript(*parsed, script, kNoVariant, kNoVariant, diag, check);
    } catch (const ScenarioError& e) {
        // A ScenarioError ends the check of this script after one error; Finish does not run.
        run.Error(script, e.line(), e.message());
        return;
    }
    for (const Finding& f : diag.Findings()) {
        // Only errors on explained lines are dropped; warnings on those lines still pass through.
        bool explained = f.severity == Severity::kError && check.ExplainedLines().count(f.line);
        if (!explained) run.Report(f);
    }
    check.Finish(*parsed, sides, mask);
}

}  // namespace velmora::check
