/*
 * Writes an order log as text and reads it back. The writer emits the header, then each line,
 * adding a "turn N" line only when the turn differs from the previous line's. The parser accepts
 * header words and '#' comments only before the first turn line, stores every later line under the
 * most recent turn, and rejects the whole text on a bad number or on any other line that comes
 * before a turn.
 */
#include "model/order_log.h"

#include <charconv>

namespace velmora {
namespace {

std::string_view TrimmedLine(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    // A line made only of spaces, tabs and carriage returns becomes empty and is skipped by the
    // parser.
    if (first == std::string_view::npos) return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// "WORD REST": REST (perhaps empty) when the line's first word is `word`.
std::optional<std::string_view> AfterWord(std::string_view line, std::string_view word) {
    if (line.substr(0, word.size()) != word) return std::nullopt;
    if (line.size() == word.size()) return std::string_view();
    // The word must be followed by a space or tab, so "turnover" does not count as "turn".
    if (line[word.size()] != ' ' && line[word.size()] != '\t') return std::nullopt;
    return TrimmedLine(line.substr(word.size() + 1));
}

template <class Int>
std::optional<Int> Number(std::string_view text) {
    Int value{};
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // An empty text, an overflow or trailing characters such as "12x" all give no value.
    if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

std::string OrderLogText(const OrderLog& log) {
    std::string out = "# Velmora order log: velmora-sim SCENARIO --orders THIS_FILE plays it again\n";
    out += "scenario " + log.Scenario + "\n";
    out += "seed " + std::to_string(log.Seed) + "\n";
    out += "version " + log.Version + "\n";
    std::optional<std::int32_t> turn;
    for (const OrderLogLine& line : log.Lines) {
        // Lines with the same turn share one header; if the turns alternate, the same turn is
        // written again, and parsing still returns the lines in the same order.
        if (!turn || *turn != line.Turn) {
            turn = line.Turn;
            out += "turn " + std::to_string(line.Turn) + "\n";
        }
        out += line.Text + "\n";
    }
    return out;
}

std::optional<OrderLog> ParseOrderLogText(std::string_view text) {
    if (text.size() > kMaxOrderLogBytes) return std::nullopt;
    OrderLog log;
    std::optional<std::int32_t> turn;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimmedLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        // After the first turn line, a line starting with '#' is kept as an order line.
        if (!turn && line.front() == '#') continue;
        if (auto rest = AfterWord(line, "turn")) {
            turn = Number<std::int32_t>(*rest);
            if (!turn) return std::nullopt;
        } else if (auto path = AfterWord(line, "scenario"); path && !turn) {
            log.Scenario = std::string(*path);
        } else if (auto seed = AfterWord(line, "seed"); seed && !turn) {
            const auto value = Number<std::uint64_t>(*seed);
            if (!value) return std::nullopt;
            log.Seed = *value;
        } else if (auto version = AfterWord(line, "version"); version && !turn) {
            log.Version = std::string(*version);
        } else if (turn) {
            log.Lines.push_back({*turn, std::string(line)});
        } else {
            // Any unrecognised line before the first turn rejects the whole log.
            return std::nullopt;
        }
    }
    return log;
}

}  // namespace velmora
