#include "model/damage_words.h"

namespace velmora {

std::string_view DamageWord(const TShip& ship_class, const TShip& ship) {
    const std::int64_t third = ship_class.Durability / 3;
    if (third * 2 < ship.Durability) return "通常";
    if (third < ship.Durability) return "中破";
    return "大破";
}

std::string_view EquipmentWord(std::int32_t class_value, std::int32_t current) {
    if (current == class_value) return "損害なし";
    if (current > 0) return "一部破壊";
    // Damage is not clamped, so a destroyed system may read below 0.
    return "完全破壊";
}

}  // namespace velmora
