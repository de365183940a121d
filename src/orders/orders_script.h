// Orders scripts: a plain-text list of the player's orders, grouped by turn,
// that a headless game gives through the same orders API as the windows.
//
//   # comment
//   turn 1
//   select 0
//   formation
//   attackers 1 12
//   decide
//
// Reading checks every line before anything is played; a line the rules
// refuse when its turn comes is reported as a warning and skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/recording_frontend.h"
#include "model/game_state.h"
#include "orders/formation_session.h"
#include "orders/logged_frontend.h"
#include "orders/map_composition.h"
#include "orders/reorganisation_session.h"

namespace velmora {

struct ScriptOrder {
    int Line = 0;
    std::string Verb;
    std::vector<std::string> Args;
};

struct OrdersScript {
    std::string File;
    // Orders by the turn they are given in, in file order.
    std::map<int, std::vector<ScriptOrder>> Turns;
    // The header of an order log the game wrote (all empty in a script
    // written by hand).
    std::string Scenario;
    std::optional<std::uint64_t> Seed;
    std::string Version;
    // Turn ends the log holds ("end" lines).
    int TurnEnds() const;
    // A log the game wrote (it names its seed), not a script written by hand.
    bool IsLog() const { return Seed.has_value(); }
};

// What the orders of a script work on while it plays.
struct ScriptContext {
    GameState& State;
    // The orders ask through Ui; the answers of "answer" lines and of the
    // orders' own arguments wait in Queue, the front end under Ui.
    Frontend& Ui;
    RecordingFrontend& Queue;
    std::filesystem::path SaveDir;
    MapOverlay Overlay;
    std::optional<FormationSession> Formation;
    std::optional<LaunchSession> Launch;
    std::optional<ReorganisationSession> Reorganisation;
    // The reorganisation window's name boxes keep their text between uses.
    ReorganisationNames Names;
    // Answers given by "answer" lines for the next order's questions.
    std::vector<std::string> Answers;
    // The strike target the last "strike-target" chose.
    std::optional<int> StrikeTarget;
};

// Why an order did not take effect, or nothing when it did.
using OrderRefusal = std::optional<std::string>;

// One verb of the script: its words, how many arguments it takes, which of
// them must be whole numbers, and what it does. Add a row to extend.
struct OrderVerb {
    std::string_view Name;
    std::string_view Usage;  // "fighters GROUP COUNT"
    int MinArgs = 0;
    int MaxArgs = 0;
    // Checks the arguments while reading; returns a message when they are bad.
    std::function<std::optional<std::string>(const std::vector<std::string>&)> Check;
    std::function<OrderRefusal(ScriptContext&, const ScriptOrder&)> Run;
};

const std::vector<OrderVerb>& OrderVerbs();
const OrderVerb* FindOrderVerb(std::string_view name);

// Reads a script; on a bad line returns nothing and sets `error` to
// "FILE:LINE: error: ...".
std::optional<OrdersScript> ParseOrdersScript(std::string_view text, const std::string& file,
                                              std::string& error);
std::optional<OrdersScript> ReadOrdersScript(const std::filesystem::path& path,
                                             std::string& error);

// Plays a script turn by turn against one game. An order log's answers
// ("reply" lines) are handed to the front end that asks for them.
class OrdersPlayer : public ReplySource {
public:
    OrdersPlayer(OrdersScript script, GameState& state, RecordingFrontend& ui,
                 std::filesystem::path save_dir, std::ostream& warnings);
    // Orders ask through `asks` (a LoggedFrontend taking the log's replies
    // from this player); the answers of hand-written orders queue in `queue`.
    OrdersPlayer(OrdersScript script, GameState& state, Frontend& asks, RecordingFrontend& queue,
                 std::filesystem::path save_dir, std::ostream& warnings);
    // Gives the orders of the game's current turn, if the script has any, up
    // to an "end" line; true when the script ends the turn there.
    bool PlayTurn();
    // After the turn end: warns of the turn's answers nobody asked for.
    void FinishTurn();
    // The log's next answer of this kind, when it comes next.
    std::optional<std::vector<std::string>> TakeReply(std::string_view kind) override;
    // The last turn the script has orders for.
    int LastTurn() const;

private:
    void Warn(int line, const std::string& text);
    void CloseWindowsLeftOpen(int window_line);
    const std::vector<ScriptOrder>* Block() const;

    OrdersScript script_;
    ScriptContext context_;
    std::ostream& warnings_;
    // The turn being played and the next line of its orders.
    int turn_ = 0;
    std::size_t next_ = 0;
};

}  // namespace velmora
