/*
 * Checks that OrderLogText and ParseOrderLogText undo each other: lines are grouped under a turn N
 * heading, and the scenario path, the largest 64-bit seed and the version string survive. Empty
 * text and an empty log both parse to an empty OrderLog.
 */
#include "model/order_log.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(OrderLog, TextReadsBackToTheSameLog) {
    OrderLog log{"/games/Strait/strait.snr", 18446744073709551615u, "1.00", {}};
    log.Lines = {{1, "select 0"}, {1, "click 2 left 420 200"}, {1, "end"},
                 {1, "reply pick 0"}, {3, "# セーブ1 loaded"}, {3, "selected 0"}};
    const std::string text = OrderLogText(log);
    EXPECT_NE(text.find("turn 1\nselect 0\n"), std::string::npos);
    EXPECT_NE(text.find("turn 3\n# セーブ1 loaded\n"), std::string::npos);
    EXPECT_EQ(ParseOrderLogText(text), log);
    EXPECT_EQ(ParseOrderLogText(""), OrderLog{});
    // A game set up from nothing (tests, the title screen) names nothing.
    EXPECT_EQ(ParseOrderLogText(OrderLogText(OrderLog{})), OrderLog{});
}

TEST(OrderLog, TextsThatAreNoLogAreRefused) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text is refused whole: an order before any turn, a negative seed, a non-numeric turn,
    // and a text that runs past kMaxOrderLogBytes.
    const Case cases[] = {
        {"an order before the first turn", "seed 1\nselect 0\n"},
        {"a seed that is no number", "seed -4\nturn 1\n"},
        {"a turn that is no number", "turn x\nselect 0\n"},
        {"past the bound", "turn 1\n" + std::string(kMaxOrderLogBytes, '#')},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseOrderLogText(c.text).has_value()) << c.what;
}

}  // namespace
}  // namespace velmora
