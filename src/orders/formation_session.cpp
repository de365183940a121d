/*
 * Holds the engine side of the strike-group windows. FormationSession copies a fleet's grounded
 * groups, hangar, patrol and search counts into working values, lets the player edit one box at a
 * time, and writes them back only on Decide. LaunchSession selects ready groups, finds detected
 * enemies under a map click and sends the selected groups out. Every player action writes its
 * order line through RecordOrder before any question is asked, so the logged replies follow their
 * order. Both sessions set the map mode when they open; launch mode returns to normal mode in
 * Launch or Close.
 */
#include "orders/formation_session.h"

#include <algorithm>
#include <charconv>

#include "air/air_units.h"
#include "chart/geometry.h"
#include "model/labels.h"
#include "orders/orders.h"

namespace velmora {
namespace {

constexpr std::string_view kConfirmCaption = "確認";
constexpr std::string_view kTargetCaption = "攻撃目標設定";
constexpr std::string_view kTargetQuestion = "攻撃目標を指定してください。";
constexpr std::string_view kTargetListCaption = "目標";
constexpr std::array<std::string_view, 4> kGroupDigits{"１", "２", "３", "４"};

// The whole-number text the player typed; nothing for anything else.
std::optional<int> ParseCount(const std::string& text) {
    int value = 0;
    const char* last = text.data() + text.size();
    // from_chars must consume the whole text: "12" gives 12, but "12a", " 12" and an empty text
    // give nothing. "-3" parses, and EditCount refuses it.
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
    return value;
}

// Only these two boxes belong to a strike group, so only they check the group's air state.
bool IsGroupBox(FormationBox box) {
    return box == FormationBox::kFighters || box == FormationBox::kAttackers;
}

}  // namespace

// Both ends are included: hours 5 through 19.
bool IsLaunchHour(int hour) { return hour >= kFirstLaunchHour && hour <= kLastLaunchHour; }

FormationSession::FormationSession(GameState& state, int fleet)
    : state_(state), fleet_(std::clamp(fleet, 0, kFleetCount - 1)) {
    // fleet_ is already clamped, so the log holds the index actually opened.
    RecordOrder(state_, "open-formation " + std::to_string(fleet_));
    state_.MapMode = kMapModeNormal;
    const TFleet& f = Fleet();
    for (int g = 0; g < kStrikeGroups; ++g) {
        const TAirUnit& unit = f.AirUnits[Slot(g)];
        // Groups in the air keep zero working values: they trade nothing.
        if (unit.State >= kAirOutbound) continue;
        for (std::size_t k = 0; k < 3; ++k) groups_[Slot(g)].Counts[k] = unit.Counts[k];
        groups_[Slot(g)].AttackKind = unit.AttackKind;
    }
    for (std::size_t k = 0; k < 3; ++k) hangar_[k] = f.HangarCounts[k];
    patrol_ = f.CapReady;
    search_ = f.ScoutReady;
    TakeSnapshot();
    // The pools count every aircraft of each kind aboard at opening: the hangar and the grounded
    // groups, plus patrol for fighters and search for search aircraft. With hangar {10,8,4}, one
    // group {6,5,0}, patrol 4 and search 2, the pools are {20,13,6}. They never change afterwards.
    for (std::size_t k = 0; k < 3; ++k) {
        pools_[k] = hangar_[k];
        for (const GroupWorking& g : groups_) pools_[k] += g.Counts[k];
    }
    pools_[0] += patrol_;
    pools_[2] += search_;
}

// A bad group index lands on group 0 or 3 instead of leaving the array.
std::size_t FormationSession::Slot(int g) { return static_cast<std::size_t>(std::clamp(g, 0, 3)); }

TFleet& FormationSession::Fleet() const { return state_.FleetTable[static_cast<std::size_t>(fleet_)]; }

int FormationSession::DeckCapacity() const { return DeckStandbyCapacity(Fleet()); }

bool FormationSession::InTheAir(int g) const {
    return Fleet().AirUnits[Slot(g)].State >= kAirOutbound;
}

std::string_view FormationSession::StateText(int g) const {
    return LabelAt(AirStateLabels, Fleet().AirUnits[Slot(g)].State);
}

// This is a numeric range check: states past servicing but below outbound ask first; idle,
// servicing and airborne groups do not.
bool FormationSession::AsksRegroup(int g) const {
    const std::uint8_t s = Fleet().AirUnits[Slot(g)].State;
    return s > kAirServicing && s < kAirOutbound;
}

// A reference lets EditCount change the field and restore it if the layout is refused.
int& FormationSession::Value(FormationBox box, int g) {
    switch (box) {
        case FormationBox::kFighters: return groups_[Slot(g)].Counts[0];
        case FormationBox::kAttackers: return groups_[Slot(g)].Counts[1];
        case FormationBox::kPatrol: return patrol_;
        case FormationBox::kSearch: break;
    }
    return search_;
}

std::string FormationSession::Prompt(FormationBox box, int g) const {
    const std::string group = "攻撃隊" + std::string(kGroupDigits[Slot(g)]);
    switch (box) {
        case FormationBox::kFighters: return group + "の戦闘機数を入力してください。";
        case FormationBox::kAttackers: return group + "の爆撃機数を入力してください。";
        case FormationBox::kPatrol: return "直掩機数を入力してください。";
        case FormationBox::kSearch: break;
    }
    return "偵察機数を入力してください。";
}

// The box may grow by the hangar stock of its kind: slot 1 for attack, slot 2 for search, slot 0
// for fighters and patrol. A fighter box at 6 with 10 in the hangar allows up to 16.
int FormationSession::Maximum(FormationBox box, int g) {
    const int from_hangar = box == FormationBox::kAttackers ? hangar_[1]
                            : box == FormationBox::kSearch  ? hangar_[2]
                                                            : hangar_[0];
    return Value(box, g) + from_hangar;
}

// The deck total counts group aircraft and patrol but never search aircraft. With one group
// {6,5,0}, patrol 4 and a deck capacity of 14, the layout fails by one.
bool FormationSession::PoolsHold(bool count_search) const {
    std::array<long long, 3> used{};
    for (const GroupWorking& g : groups_) {
        for (std::size_t k = 0; k < 3; ++k) used[k] += g.Counts[k];
    }
    const long long on_deck = used[0] + used[1] + used[2] + patrol_;
    used[0] += patrol_;
    if (count_search) used[2] += search_;
    for (std::size_t k = 0; k < 3; ++k) {
        if (used[k] > pools_[k]) return false;
    }
    return DeckCapacity() >= on_deck;
}

void FormationSession::RecountHangar() {
    // Aircraft taken into a box come out of the hangar, and the other way
    // round; groups in the air exchange nothing.
    for (int g = 0; g < kStrikeGroups; ++g) {
        if (InTheAir(g)) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            // The hangar gains the old value minus the new one. Raising fighters from 6 to 9 takes
            // 3 from hangar slot 0. This must run before TakeSnapshot, which erases the
            // difference.
            hangar_[k] += snapshotGroups_[Slot(g)][k] - groups_[Slot(g)].Counts[k];
        }
    }
    // Patrol trades with the fighter hangar, search with the search-aircraft hangar.
    hangar_[0] += snapshotPatrol_ - patrol_;
    hangar_[2] += snapshotSearch_ - search_;
}

void FormationSession::TakeSnapshot() {
    for (std::size_t g = 0; g < groups_.size(); ++g) snapshotGroups_[g] = groups_[g].Counts;
    snapshotHangar_ = hangar_;
    snapshotPatrol_ = patrol_;
    snapshotSearch_ = search_;
}

bool FormationSession::EditCount(Frontend& ui, FormationBox box, int g) {
    RecordOrder(state_, "edit " + std::string(FormationBoxWord(box)) + " " + std::to_string(g));
    if (IsGroupBox(box)) {
        if (InTheAir(g)) return false;
        if (AsksRegroup(g)) {
            if (!ui.Confirm(kConfirmCaption, kRegroupQuestion)) return false;
            // The regrouping starts now, whatever the window is left with.
            Fleet().AirUnits[Slot(g)].State = kAirRearming1;
        }
    }
    // The maximum is taken before input, from the value then held. The input starts from the
    // current value, so accepting it unchanged changes nothing.
    int& value = Value(box, g);
    const int maximum = Maximum(box, g);
    std::string text = std::to_string(value);
    if (!ui.AskNumber(kFormationCaption, Prompt(box, g), text, maximum)) return false;
    const std::optional<int> typed = ParseCount(text);
    // Cancel, non-numeric text or a negative number keeps the value and hangar, but a regroup
    // state set above stays set.
    if (!typed || *typed < 0) return false;
    const int old = value;
    // The input window holds the value at the maximum; a front end that
    // does not must not take more than the hangar holds.
    value = std::min(*typed, maximum);
    // On refusal only the edited field is restored; the hangar and snapshot never saw the change.
    if (!PoolsHold(true)) {
        value = old;
        return false;
    }
    RecountHangar();
    TakeSnapshot();
    return true;
}

bool FormationSession::ChangeLoad(Frontend& ui, int g, int kind) {
    RecordOrder(state_, "set-load " + std::to_string(g) + " " + std::to_string(kind));
    if (InTheAir(g) || kind < 0 || kind > 1) return false;
    GroupWorking& group = groups_[Slot(g)];
    // Choosing the load the group already has asks no regroup question. The new load lives in the
    // working values until Decide.
    if (group.AttackKind == kind) return true;
    if (AsksRegroup(g)) {
        if (!ui.Confirm(kConfirmCaption, kRegroupQuestion)) return false;
        Fleet().AirUnits[Slot(g)].State = kAirRearming1;
    }
    group.AttackKind = kind;
    return true;
}

bool FormationSession::Decide() {
    RecordOrder(state_, "formation-decide");
    // Decide checks the pools without the search count; a refusal writes nothing to the fleet.
    if (!PoolsHold(false)) return false;
    TFleet& f = Fleet();
    for (int g = 0; g < kStrikeGroups; ++g) {
        TAirUnit& unit = f.AirUnits[Slot(g)];
        if (unit.State >= kAirOutbound) continue;
        const GroupWorking& w = groups_[Slot(g)];
        for (std::size_t k = 0; k < 3; ++k) {
            unit.Counts[k] = w.Counts[k];
            // Each grounded group also takes the fleet's three aircraft types, converted to bytes.
            unit.AircraftTypes[k] = AircraftTypeByte(f.AirTypes[k]);
        }
        unit.AttackKind = w.AttackKind;
        // An idle group that now holds aircraft starts servicing; other states, and emptied
        // groups, keep theirs.
        if (unit.State == kAirIdle && UnitAircraft(unit) > 0) unit.State = kAirServicing;
    }
    for (std::size_t k = 0; k < 3; ++k) f.HangarCounts[k] = hangar_[k];
    f.CapReady = patrol_;
    f.ScoutReady = search_;
    return true;
}

LaunchSession::LaunchSession(GameState& state, int fleet)
    : state_(state), fleet_(std::clamp(fleet, 0, kFleetCount - 1)) {
    RecordOrder(state_, "open-launch " + std::to_string(fleet_));
    state_.MapMode = kMapModeAirRaidTarget;
    const TFleet& f = Fleet();
    // Strike range is measured from where the fleet stood when the window opened.
    origin_ = f.Position;
    // Every group shows what it holds: one still being readied is not empty.
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const TAirUnit& unit = f.AirUnits[g];
        for (std::size_t k = 0; k < 3; ++k) groups_[g].Counts[k] = unit.Counts[k];
        groups_[g].AttackKind = unit.AttackKind;
    }
}

TFleet& LaunchSession::Fleet() const { return state_.FleetTable[static_cast<std::size_t>(fleet_)]; }

const GroupWorking& LaunchSession::Group(int g) const {
    return groups_[static_cast<std::size_t>(std::clamp(g, 0, 3))];
}

std::string_view LaunchSession::StateText(int g) const {
    return LabelAt(AirStateLabels, Fleet().AirUnits[static_cast<std::size_t>(std::clamp(g, 0, 3))].State);
}

std::string_view LaunchSession::LoadText(int g) const {
    return LabelAt(LoadoutLabels,
                   Fleet().AirUnits[static_cast<std::size_t>(std::clamp(g, 0, 3))].AttackKind);
}

int LaunchSession::PatrolAloft() const { return AircraftAloft(Fleet().CapLaunched, state_.Turn); }
int LaunchSession::SearchAloft() const { return AircraftAloft(Fleet().ScoutLaunched, state_.Turn); }

bool LaunchSession::CanSelect(int g) const {
    if (g < 0 || g >= kStrikeGroups) return false;
    const TAirUnit& unit = Fleet().AirUnits[static_cast<std::size_t>(g)];
    // These are the checks SelectGroup makes before it asks its question.
    return unit.State == kAirReady && UnitAircraft(unit) > 0 && IsLaunchHour(state_.Hour);
}

bool LaunchSession::SelectGroup(Frontend& ui, int g) {
    RecordOrder(state_, "pick-group " + std::to_string(g));
    if (g < 0 || g >= kStrikeGroups) return false;
    const TAirUnit& unit = Fleet().AirUnits[static_cast<std::size_t>(g)];
    bool& selected = selected_[static_cast<std::size_t>(g)];
    // An unready or empty group is always deselected, even if it was selected before.
    if (UnitAircraft(unit) <= 0 || unit.State != kAirReady) {
        selected = false;
        return false;
    }
    // Strikes fly by day only.
    if (!IsLaunchHour(state_.Hour)) return selected;
    // Cancel leaves the selection as it was: a group selected earlier stays selected. Only OK
    // moves lastSelected_, whose group sets the range in TargetsAt.
    if (ui.MessageAsk(kTargetCaption, kTargetQuestion, "OK", "Cancel")) {
        selected = true;
        lastSelected_ = g;
    }
    return selected;
}

std::vector<StrikeTargetEntry> LaunchSession::TargetsAt(Frontend& ui, Point p) {
    std::vector<StrikeTargetEntry> list;
    // Without a chosen group there is nothing to send and no range to test.
    if (lastSelected_ < 0) return list;
    const TFleet& own = Fleet();
    const int radius = StrikeRange(state_, own.AirUnits[static_cast<std::size_t>(lastSelected_)]);
    // With a radius of 200, a click 210 away is in range and one 211 away is not. The test is made
    // once per click, so either every candidate is listed or none is.
    const bool in_range = radius + kPlayerRangeAllowance >= MapDistance(origin_, p);
    // A fleet and the markers tracking it lie under one click: one notice.
    bool told = false;
    auto consider = [&](const TFleet& f, int index) {
        // A candidate is active, on another side, detected at level 1 or more, and within 16 of
        // the click.
        if (f.Active == 0 || f.Side == own.Side || f.DetectLevel < 1 ||
            MapDistance(f.Position, p) > kStrikeTargetRadius) {
            return;
        }
        if (in_range) {
            list.push_back({f.Designation.str(), index});
        } else if (!told) {
            ui.MessageOk(kOutOfRangeCaption, kOutOfRangeText);
            told = true;
        }
    };
    for (int i = 0; i < kFleetCount; ++i) consider(state_.FleetTable[static_cast<std::size_t>(i)], i);
    // Markers come after the fleets and all carry index 25.
    for (const TFleet& marker : state_.ContactTable) consider(marker, kMarkerTarget);
    return list;
}

std::optional<int> LaunchSession::ChooseStrikeTarget(Frontend& ui, Point p) {
    RecordOrder(state_, "strike-target " + std::to_string(p.X) + " " + std::to_string(p.Y));
    const std::vector<StrikeTargetEntry> list = TargetsAt(ui, p);
    if (list.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (const StrikeTargetEntry& e : list) names.push_back(e.Name);
    const int picked = ui.PickTarget(kTargetListCaption, names);
    // A negative pick or one past the list gives nothing and leaves PickedTarget unchanged.
    if (picked < 0 || picked >= static_cast<int>(list.size())) return std::nullopt;
    state_.PickedTarget = list[static_cast<std::size_t>(picked)].Index;
    return state_.PickedTarget;
}

void LaunchSession::Launch(Frontend& ui, int target) {
    RecordOrder(state_, "take-off " + std::to_string(target));
    TFleet& f = Fleet();
    for (std::size_t g = 0; g < selected_.size(); ++g) {
        TAirUnit& unit = f.AirUnits[g];
        // A turn end while the window waited may have changed the group.
        if (!selected_[g] || unit.State != kAirReady || UnitAircraft(unit) <= 0) continue;
        // The target is kept in a byte.
        unit.StrikeTarget = static_cast<std::uint8_t>(std::clamp(target, 0, 255));
        unit.State = kAirOutbound;
        // With LaunchCounter 2 and two groups sent, the clips read 第3 and 第4, and the counter ends
        // at 4.
        const int n = f.LaunchCounter + 1;
        ui.PlayMovie(state_.MovieFile, f.Name.str() + "第" + std::to_string(n) + "攻撃隊発艦します！");
        ++f.LaunchCounter;
    }
    // Groups skipped above are deselected too.
    selected_.fill(false);
    ui.RefreshPalette();
    state_.MapMode = kMapModeNormal;
}

void LaunchSession::Close() {
    RecordOrder(state_, "launch-close");
    state_.MapMode = kMapModeNormal;
}

// These words are the log form that FormationBoxFromWord reads back; any value past kPatrol gives
// "scouts".
std::string_view FormationBoxWord(FormationBox box) {
    switch (box) {
        case FormationBox::kFighters:
            return "fighters";
        case FormationBox::kAttackers:
            return "attackers";
        case FormationBox::kPatrol:
            return "patrol";
        case FormationBox::kSearch:
            break;
    }
    return "scouts";
}

std::optional<FormationBox> FormationBoxFromWord(std::string_view word) {
    for (FormationBox b : {FormationBox::kFighters, FormationBox::kAttackers, FormationBox::kPatrol,
                           FormationBox::kSearch}) {
        if (FormationBoxWord(b) == word) return b;
    }
    return std::nullopt;
}

}  // namespace velmora
