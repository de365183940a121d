/*
 * Adds, removes and moves ships between fleets while keeping each fleet's ShipCount, its speed
 * (the lowest speed among its ships) and its air arm counts in step. AddShip fills the next free
 * slot from the class template and side-file values. RemoveShip shifts the later ships down,
 * clears the freed slot and recomputes the speed. TransferShip gives the destination the moving
 * ship's proportional share of hangar, air unit and launch counts, copies the ship across and then
 * removes it from the source through RemoveShip. ClearFleets empties every fleet by removing slot
 * 0 repeatedly.
 */
#include "model/fleet_ops.h"

#include <algorithm>

#include "model/rounding.h"

namespace velmora {

// Any side value other than PlayerSide, including an unknown one, maps to PlayerSide.
std::uint8_t OtherSide(const GameState& state, std::uint8_t side) {
    return side == state.PlayerSide ? state.ComputerSide : state.PlayerSide;
}

bool FleetHasInstallation(const GameState& state, const TFleet& fleet) {
    // Clamping keeps the loop inside the slot array even when ShipCount holds a value outside
    // 0..kShipSlots.
    int count = std::clamp(fleet.ShipCount, 0, kShipSlots);
    for (int i = 0; i < count; ++i) {
        if (IsInstallationType(state.ShipTypeOf(fleet.Ships[static_cast<std::size_t>(i)]))) {
            return true;
        }
    }
    return false;
}

int ClassIndexByName(const GameState& state, std::string_view name) {
    int last = std::min(state.ShipClassLast, kTableSize - 1);
    for (int i = 0; i <= last; ++i) {
        if (state.ShipClassTable[static_cast<std::size_t>(i)].Name.str() == name) return i;
    }
    // Class 0 is also a real index, so a miss cannot be told apart from a match on the first
    // class.
    return 0;
}

bool AddShip(const GameState& state, TFleet& fleet, int class_index, std::string_view name,
             const SideFileValues& values) {
    // The capacity check runs before anything is written, so a false return leaves the fleet
    // exactly as it was.
    if (fleet.ShipCount < 0 || fleet.ShipCount >= kShipSlots) return false;
    const TShip& cls = state.ShipClassTable[static_cast<std::size_t>(
        std::clamp(class_index, 0, kTableSize - 1))];
    // Fleet speed is the lowest speed among its ships, so adding a ship can only lower it.
    if (cls.Speed < fleet.Speed) fleet.Speed = cls.Speed;

    // A slot that held a removed ship keeps much of it (deck state, damage,
    // gun targets): the new ship starts from a clean record instead.
    TShip& ship = fleet.Ships[static_cast<std::size_t>(fleet.ShipCount)];
    ship = TShip{};
    ship.CaptureTurn = -1;
    ship.ClassIndex = class_index;
    ship.Name = name;
    ship.ClassValue16 = cls.ClassValue16;
    ship.MissileLoad = cls.MissileLoad;
    ship.AircraftCapacity = cls.AircraftCapacity;
    ship.DeckStandby = cls.DeckStandby;
    ship.AreaDefence = cls.AreaDefence;
    ship.PointDefence = cls.PointDefence;
    ship.Durability = cls.Durability;
    ship.Speed = cls.Speed;
    ship.ReconAircraft = cls.ReconAircraft;
    ship.ClassCode = cls.ClassCode;
    ship.ElectronicWarfare = cls.ElectronicWarfare;
    // The current electronic warfare value starts at the class value.
    ship.ElectronicWarfareNow = cls.ElectronicWarfare;
    ship.AswSensor = cls.AswSensor;
    ship.AswAttackPatrol = cls.AswAttackPatrol;
    ship.AswAttackMoving = cls.AswAttackMoving;
    ship.MainGun = cls.MainGun;
    ship.SecondaryGun = cls.SecondaryGun;
    // Damage control reads the ship's own deck armour.
    ship.SideArmour = cls.SideArmour;
    ship.DeckArmour = cls.DeckArmour;
    ship.Loaded = 1;
    // These values come from the side file for this ship, not from the class template.
    ship.SuppressionResistance = values.SuppressionResistance;
    ship.FireControl = values.FireControl;
    for (std::size_t j = 0; j < 3; ++j) {
        ship.AircraftAboardAtStart[j] = values.Aircraft[j];
        ship.AircraftTypesAboard[j] = values.AircraftType[j];
    }
    ship.Supplies = values.Supplies;
    ++fleet.ShipCount;
    return true;
}

namespace {

// Resets only the fields listed here; every other field of the slot keeps the value of the ship
// that was last in it.
void ClearSlot(TShip& ship) {
    ship.ClassIndex = -1;
    ship.Name = "";
    ship.Durability = 0;
    ship.AircraftCapacity = 0;
    ship.DeckStandby = 0;
    for (std::size_t j = 0; j < 3; ++j) ship.AircraftAboardAtStart[j] = 0;
    ship.AreaDefence = 0;
    ship.Speed = 0;
    ship.ReconAircraft = 0;
    ship.Supplies = 0;
    ship.AircraftAboard.fill(0);
}

}  // namespace

std::uint8_t RemoveShip(int slot, TFleet& fleet) {
    int count = std::clamp(fleet.ShipCount, 0, kShipSlots);
    // A slot outside the occupied range changes nothing and returns the current speed.
    if (slot < 0 || slot >= count) return fleet.Speed;
    // Each later ship moves down one slot and the last occupied slot is cleared; with three ships,
    // removing slot 0 copies 1 to 0 and 2 to 1, then clears 2.
    for (int i = slot; i < count; ++i) {
        auto& here = fleet.Ships[static_cast<std::size_t>(i)];
        if (i < count - 1) {
            here = fleet.Ships[static_cast<std::size_t>(i + 1)];
        } else {
            ClearSlot(here);
        }
    }
    fleet.ShipCount = count - 1;
    // With no ships left the minimum stays 999, and 999 & 0xFF stores 231.
    int lowest = 999;
    for (int i = 0; i < fleet.ShipCount; ++i) {
        lowest = std::min<int>(lowest, fleet.Ships[static_cast<std::size_t>(i)].Speed);
    }
    fleet.Speed = static_cast<std::uint8_t>(lowest & 0xFF);
    return fleet.Speed;
}

void ClearFleets(GameState& state) {
    for (TFleet& fleet : state.FleetTable) {
        // Clamping first makes a negative count skip the loop and a count past kShipSlots start
        // from the last real slot.
        fleet.ShipCount = std::clamp(fleet.ShipCount, 0, kShipSlots);
        while (fleet.ShipCount > 0) RemoveShip(0, fleet);
    }
}

int LaunchIndex(int turn) {
    if (turn < 0) return -1;
    // The index wraps modulo kLaunchTurns, so turn kLaunchTurns reuses entry 0.
    return turn % kLaunchTurns;
}

namespace {

// The proportional share of amount, rounded: 10 aircraft aboard out of 40 in total with 12 in the
// hangar gives 10/40*12 = 3.
std::int32_t Share(std::int32_t part, std::int64_t whole, std::int32_t amount) {
    return static_cast<std::int32_t>(
        RoundHalfEven(static_cast<double>(part) / static_cast<double>(whole) * amount));
}

void ShareLaunches(const GameState& state, std::int32_t aboard, std::int64_t carrier_total,
                   const std::array<std::int32_t, kLaunchTurns>& from,
                   std::array<std::int32_t, kLaunchTurns>& into) {
    // With no carrier aircraft of this category in the source, nothing is added.
    if (carrier_total <= 0) return;
    // Only the current turn and the two before it are shared; turns 1 and 2 skip the negative
    // ones.
    for (int t = state.Turn - 2; t <= state.Turn; ++t) {
        int k = LaunchIndex(t);
        if (k < 0) continue;
        auto idx = static_cast<std::size_t>(k);
        into[idx] += Share(aboard, carrier_total, from[idx]);
    }
}

}  // namespace

bool TransferShip(GameState& state, int slot, int number, TFleet& source, TFleet& destination) {
    int count = std::clamp(source.ShipCount, 0, kShipSlots);
    if (slot < 0 || slot >= count) return false;
    // Both checks come before any change, so a false return leaves both fleets untouched.
    if (destination.ShipCount < 0 || destination.ShipCount >= kShipSlots) return false;
    const TShip& ship = source.Ships[static_cast<std::size_t>(slot)];

    destination.Active = 1;
    destination.Number = static_cast<std::uint8_t>(number);
    destination.LastSighting = source.LastSighting;

    // Hangar shares are weighed against every ship's current aircraft, air unit and launch shares
    // against the carriers' starting aircraft only.
    std::array<std::int64_t, kCategories> totals{};
    std::array<std::int64_t, kCategories> carrier_totals{};
    for (int i = 0; i < count; ++i) {
        const TShip& s = source.Ships[static_cast<std::size_t>(i)];
        bool carrier = state.ShipTypeOf(s) == kCarrier;
        for (std::size_t j = 0; j < kCategories; ++j) {
            totals[j] += s.AircraftAboard[j];
            if (carrier) carrier_totals[j] += s.AircraftAboardAtStart[j];
        }
    }

    for (std::size_t j = 0; j < kCategories; ++j) {
        if (totals[j] <= 0) continue;
        std::int32_t share = Share(ship.AircraftAboard[j], totals[j], source.HangarCounts[j]);
        // The minimum keeps the source hangar count from going below zero after the subtraction.
        share = std::min(share, source.HangarCounts[j]);
        destination.HangarCounts[j] += share;
        source.HangarCounts[j] -= share;
    }

    // Air unit counts are added to the destination and are not taken from the source.
    for (std::size_t k = 0; k < kAirUnitSlots; ++k) {
        for (std::size_t j = 0; j < kCategories; ++j) {
            if (carrier_totals[j] <= 0) continue;
            destination.AirUnits[k].Counts[j] +=
                Share(ship.AircraftAboard[j], carrier_totals[j], source.AirUnits[k].Counts[j]);
        }
    }

    ShareLaunches(state, ship.AircraftAboard[0], carrier_totals[0], source.CapLaunched,
                  destination.CapLaunched);
    // The scout launches follow category 1 when the source is side 1 and category 2 otherwise.
    std::size_t scout = source.Side == 1 ? 1 : 2;
    ShareLaunches(state, ship.AircraftAboard[scout], carrier_totals[scout], source.ScoutLaunched,
                  destination.ScoutLaunched);

    // The copy has to come before RemoveShip: ship refers to the source slot, which RemoveShip
    // overwrites when it shifts the later ships down.
    destination.Ships[static_cast<std::size_t>(destination.ShipCount)] = ship;
    if (ship.Speed < destination.Speed) destination.Speed = ship.Speed;
    ++destination.ShipCount;
    destination.Side = source.Side;

    RemoveShip(slot, source);
    return true;
}

void RefreshFlagshipWeapon(const GameState& state, TFleet& fleet) {
    // A fleet with no ships keeps its previous flagship weapon and salvo key.
    if (fleet.ShipCount <= 0) return;
    fleet.FlagshipWeapon = state.ClassOf(fleet.Ships[0]).WeaponKey;
    fleet.MissileSalvo.WeaponKey = fleet.FlagshipWeapon;
}

}  // namespace velmora
