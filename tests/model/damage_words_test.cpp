/*
 * Checks DamageWord against the class's full durability in thirds: with 30, above 20 gives the
 * first word, 11 to 20 the second and 10 or less the third. EquipmentWord compares a current count
 * with a full one, and zero or below means fully destroyed.
 */
#include "model/damage_words.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DamageWords, ByThirdsOfTheClassDurability) {
    TShip cls;
    cls.Durability = 30;
    struct Row {
        int durability;
        std::string_view word;
    };
    for (const Row row : {Row{30, "通常"}, Row{21, "通常"}, Row{20, "中破"}, Row{11, "中破"},
                          Row{10, "大破"}, Row{0, "大破"}}) {
        TShip ship;
        ship.Durability = row.durability;
        EXPECT_EQ(DamageWord(cls, ship), row.word) << row.durability;
    }
    EXPECT_EQ(EquipmentWord(10, 10), "損害なし");
    EXPECT_EQ(EquipmentWord(10, 3), "一部破壊");
    EXPECT_EQ(EquipmentWord(10, 0), "完全破壊");
    EXPECT_EQ(EquipmentWord(10, -2), "完全破壊");
}

}  // namespace
}  // namespace velmora
