// The words the fleet tree and the data strips show for a ship's state
// instead of its numbers, as far as the other side can judge it.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/records.h"

namespace velmora {

// "通常", "中破" or "大破", by thirds of the class durability.
std::string_view DamageWord(const TShip& ship_class, const TShip& ship);

// "損害なし", "一部破壊" or "完全破壊" for a defence system.
std::string_view EquipmentWord(std::int32_t class_value, std::int32_t current);

}  // namespace velmora
