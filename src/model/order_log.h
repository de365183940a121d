// The order log: every order the player gave and every answer given while
// the rules asked, in the order they happened, kept with the game (saves
// hold it) so that the game can be played again exactly. Written out it is
// an orders script (docs/orders-script.md) with a header naming the
// scenario, the seed and the version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct OrderLogLine {
    std::int32_t Turn = 0;
    std::string Text;
    friend bool operator==(const OrderLogLine&, const OrderLogLine&) = default;
};

struct OrderLog {
    std::string Scenario;  // the script's full path
    std::uint64_t Seed = 0;
    std::string Version;
    std::vector<OrderLogLine> Lines;
    friend bool operator==(const OrderLog&, const OrderLog&) = default;
};

// Far more than a long game writes; a save's log is not read past this.
inline constexpr std::size_t kMaxOrderLogBytes = 16u << 20;

// The log as an orders script: the header, then the lines under "turn N".
std::string OrderLogText(const OrderLog& log);

// Reads a log back from its text (as a save holds it): header lines and
// lines grouped by turn; anything else is kept as it is, for the script
// reader to judge when it is played. Nothing for a text past the bound or a
// line outside a turn.
std::optional<OrderLog> ParseOrderLogText(std::string_view text);

}  // namespace velmora
