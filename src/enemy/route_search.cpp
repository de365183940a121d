#include "enemy/route_search.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "air/air_units.h"
#include "chart/geometry.h"
#include "model/rounding.h"
#include "model/ship_counts.h"

namespace velmora {
namespace {

// The scores are int32 sums that wrap as the rules' arithmetic does.
std::int32_t Wrap(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
std::int32_t Add(std::int32_t s, std::int64_t v) {
    return Wrap(static_cast<std::int64_t>(s) + v);
}
std::int32_t Times(std::int32_t s, std::int64_t k) {
    return Wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(s)) * k);
}

std::int64_t AbsDiff(std::int32_t a, std::int32_t b) {
    return std::llabs(static_cast<std::int64_t>(a) - b);
}
std::int64_t Manhattan(Point a, Point b) {
    return AbsDiff(a.X, b.X) + AbsDiff(a.Y, b.Y);
}

// The pull toward the aim point, written as the rules have it: the
// vertical distance is added, not subtracted.
std::int64_t AimTerm(Point aim, Point w) {
    return (600 - AbsDiff(aim.X, w.X) + AbsDiff(aim.Y, w.Y)) * 100;
}
std::int64_t NearnessTerm(Point aim, Point w) {
    return 1000 * RoundHalfEven(1500.0 - MapDistance(aim, w));
}
std::int64_t TurnTerm(int digit, int previous) {
    return RouteTurnScore(digit, previous);
}

bool HasCarriers(const GameState& state, const TFleet& fleet) {
    return CountShipsByType(state, fleet).Of(kCarrier) > 0;
}
bool IsLivePlayerFleet(const GameState& state, const TFleet& fleet) {
    return fleet.Active && fleet.Side == state.PlayerSide && fleet.Ships[0].Durability != 0;
}

// What a search reads from the rest of the table, gathered once per search:
// it does not change while the paths are scored.
struct ScoringContext {
    int player_fleets_in_band = 0;  // manhattan strictly between 100 and 200
    int player_fleets_close = 0;    // manhattan below 100
    std::vector<Point> carrier_positions;
    std::int32_t strike_range = 0;
};

ScoringContext OrdinaryContext(const GameState& state, const TFleet& fleet) {
    ScoringContext context;
    for (const TFleet& other : state.FleetTable) {
        if (!IsLivePlayerFleet(state, other)) continue;
        const std::int64_t m = Manhattan(fleet.Position, other.Position);
        if (100 < m && m < 200) ++context.player_fleets_in_band;
        if (m < 100) ++context.player_fleets_close;
    }
    for (int i = 0; i < kFleetCount; ++i) {
        const TFleet& other = state.FleetTable[static_cast<std::size_t>(i)];
        if (!other.Active || other.Side != fleet.Side || i == fleet.Number) continue;
        if (HasCarriers(state, other)) context.carrier_positions.push_back(other.Position);
    }
    return context;
}

ScoringContext DetourContext(const GameState& state) {
    ScoringContext context;
    for (const TFleet& other : state.FleetTable) {
        if (!other.Active || other.Side != state.ComputerSide) continue;
        if (HasCarriers(state, other)) context.carrier_positions.push_back(other.Position);
    }
    context.strike_range = StrikeRange(state, state.FleetTable[13].AirUnits[0]);
    return context;
}

// What one replayed step does to the score at a waypoint depends on the
// waypoint alone, not on the path that led there: it is worked out once per
// waypoint cell of a search. The sums that come before the first product or
// quotient are added at once (int32 wrapping sums do not depend on grouping).
struct StepTerms {
    GridCell base;         // the cell holding the waypoint: the next step starts there
    std::int64_t add = 0;  // added after the turn term (after the carriers on a detour)
    bool doubled = false;
    bool third = false;
    bool off_map = false;
    std::size_t first_carrier = 0;  // into the scorer's carrier terms
};

struct CarrierTerm {
    std::int64_t add = 0;
    bool tenth = false;
};

class RouteScorer {
  public:
    RouteScorer(bool detour, Point aim, Point start, ScoringContext context)
        : detour_(detour),
          aim_(aim),
          start_cell_(CellOfPoint(start.X, start.Y)),
          context_(std::move(context)),
          slot_of_(kWindowCells, kUnknown) {}

    std::int32_t Score(const RoutePath& path) {
        std::int32_t s = 0;
        GridCell from = start_cell_;
        int previous = 0;
        for (int k = 0; k < path.Length; ++k) {
            const int d = path[k];
            const StepTerms& t = TermsAt(NeighbourCell(from, d));
            s = detour_ ? DetourStep(s, TurnTerm(d, previous), t)
                        : OrdinaryStep(s, TurnTerm(d, previous), t);
            previous = d;
            from = t.base;
        }
        return Add(s, -10000 * static_cast<std::int64_t>(path.Length));
    }

  private:
    std::int32_t OrdinaryStep(std::int32_t s, std::int64_t turn, const StepTerms& t) const {
        s = Add(s, turn + t.add);
        if (t.doubled) s = Times(s, 2);
        if (t.third) s /= 3;
        for (int i = 0; i < context_.player_fleets_in_band; ++i) s = Times(s, 100);
        s = ApplyCarriers(s, t);
        for (int i = 0; i < context_.player_fleets_close; ++i) s /= 3;
        if (t.off_map) s /= 10;
        return s;
    }

    std::int32_t DetourStep(std::int32_t s, std::int64_t turn, const StepTerms& t) const {
        s = ApplyCarriers(Add(s, turn), t);
        s = Add(s, t.add);
        if (t.doubled) s = Times(s, 2);
        if (t.third) s /= 3;
        if (t.off_map) s /= 10;
        return s;
    }

    std::int32_t ApplyCarriers(std::int32_t s, const StepTerms& t) const {
        for (std::size_t i = 0; i < context_.carrier_positions.size(); ++i) {
            const CarrierTerm& c = carriers_[t.first_carrier + i];
            s = Add(s, c.add);
            if (c.tenth) s /= 10;
        }
        return s;
    }

    const StepTerms& TermsAt(GridCell cell) {
        const int dx = cell.X - start_cell_.X + kWindowReach;
        const int dy = cell.Y - start_cell_.Y + kWindowReach;
        // Paths cannot leave the window; the spare entry keeps it safe if one did.
        const bool inside = dx >= 0 && dy >= 0 && dx < kWindowSide && dy < kWindowSide;
        if (!inside) return spare_ = Work(cell);
        std::int32_t& slot = slot_of_[static_cast<std::size_t>(dy * kWindowSide + dx)];
        if (slot == kUnknown) {
            slot = static_cast<std::int32_t>(terms_.size());
            terms_.push_back(Work(cell));
        }
        return terms_[static_cast<std::size_t>(slot)];
    }

    StepTerms Work(GridCell cell) {
        const Point w = CellPoint(cell);
        StepTerms t;
        t.base = CellOfPoint(w.X, w.Y);
        t.first_carrier = carriers_.size();
        const double penalty_base = detour_ ? 1500.0 : 800.0;
        for (Point carrier : context_.carrier_positions) {
            const double distance = MapDistance(w, carrier);
            carriers_.push_back({RoundHalfEven(penalty_base - 100.0 * distance), distance < 80});
        }
        const std::int64_t m = Manhattan(aim_, w);
        const bool in_band = 100 < m && m < 200;
        const int sector = SectorOf(aim_, w, 400);
        const bool ahead = sector == 1 || sector == 2;
        t.add = AimTerm(aim_, w) + NearnessTerm(aim_, w) + (ahead ? 1000 : 0);
        if (detour_) {
            if (m > 100 && m < context_.strike_range) t.add += 1000;
            t.doubled = ahead && in_band;
        } else {
            if (in_band) t.add += 1000;
            t.doubled = sector >= 3 && sector <= 6 && in_band;
        }
        t.third = m < 100;
        t.off_map = !OnMapPicture(w);
        return t;
    }

    // Each step moves at most two cells: the window holds every cell of a
    // path of kRoutePathDigits steps.
    static constexpr int kWindowReach = 2 * kRoutePathDigits + 1;
    static constexpr int kWindowSide = 2 * kWindowReach + 1;
    static constexpr std::size_t kWindowCells = static_cast<std::size_t>(kWindowSide) * kWindowSide;
    static constexpr std::int32_t kUnknown = -1;

    bool detour_;
    Point aim_;
    GridCell start_cell_;
    ScoringContext context_;
    std::vector<std::int32_t> slot_of_;
    std::vector<StepTerms> terms_;
    StepTerms spare_;
    std::vector<CarrierTerm> carriers_;
};

constexpr int kLastStepCell = 49;

bool SearchStaysInGrid(GridCell origin) {
    return origin.X - kRouteSearchReach >= 0 && origin.Y - kRouteSearchReach >= 0 &&
           origin.X + kRouteSearchReach <= kLastStepCell &&
           origin.Y + kRouteSearchReach <= kLastStepCell;
}

void Explore(RouteSearchGrids& grids, int x, int y, int budget, int incoming,
             const RoutePath& path) {
    // A cell is entered again only with more budget than it was left with
    // (budgets left are never below 0).
    if (budget <= 0 || x < 0 || y < 0 || x > kLastStepCell || y > kLastStepCell) return;
    if (!grids.Covers(x, y) || grids.RouteBudget(x, y) >= budget) return;
    std::int32_t& count = grids.RoutePathCount(x, y);
    if (budget == 1) ++count;
    grids.RouteBudget(x, y) = budget - 1;
    grids.MarkReached(x, y);
    if (count >= 0 && count < kRoutePathSlots) grids.RoutePaths(x, y, count) = path;
    if (path.Length >= kRoutePathDigits) return;
    const int back = OppositeDirection(incoming);
    for (int d = 1; d <= 6; ++d) {
        if (d == back) continue;
        RoutePath longer = path;
        longer.Append(d);
        const GridCell next = NeighbourCell({x, y}, d);
        Explore(grids, next.X, next.Y, budget - 1, d, longer);
    }
}

}  // namespace

GridCell NeighbourCell(GridCell cell, int direction) {
    const int x = cell.X;
    const int y = cell.Y;
    const int e = (y % 2 != 0) ? x + 1 : x;
    switch (direction) {
        case 1:
            return {e, y - 1};
        case 2:
            return {x + 1, y};
        case 3:
            return {e, y + 1};
        case 4:
            return {e - 1, y + 1};
        case 5:
            return {x - 1, y};
        case 6:
            return {e - 1, y - 1};
        default:
            return cell;
    }
}

int OppositeDirection(int direction) {
    if (direction < 1 || direction > 6) return 0;
    return direction <= 3 ? direction + 3 : direction - 3;
}

bool InsideTileMask(int px, int py) {
    if (px < 0 || py < 0 || px >= kTileWidth || py >= kTileWidth) return false;
    if (py < 15) return 29 - 2 * py <= px && px <= 30 + 2 * py;
    if (py > 44) return 29 - 2 * (59 - py) <= px && px <= 30 + 2 * (59 - py);
    return true;
}

GridCell CellOfPoint(int x, int y) {
    const int v = y / kTileRowHeight;
    const int shift = (v % 2 != 0) ? kOddRowShift : 0;
    const int u = (x - shift) / kTileWidth;
    const int px = (x - shift) % kTileWidth;
    const int py = y % kTileRowHeight;
    if (InsideTileMask(px, py)) return {u, v};
    // A top corner of the tile: it belongs to the row above.
    GridCell above;
    if (v % 2 != 0) {
        above = InsideTileMask(px + kOddRowShift, py + kTileRowHeight) ? GridCell{u, v - 1}
                                                                       : GridCell{u + 1, v - 1};
    } else {
        above = (30 <= px && px <= 60) ? GridCell{u, v - 1} : GridCell{u - 1, v - 1};
    }
    // Along the map's top and left edges there is no row or column beyond:
    // a point on the map stays in a cell on the map.
    return {std::max(above.X, 0), std::max(above.Y, 0)};
}

Point CellPoint(GridCell cell) {
    const int shift = (cell.Y % 2 != 0) ? kOddRowShift : 0;
    return {kTileWidth * cell.X + shift, kTileRowHeight * cell.Y};
}

Point ReplayStep(Point from, int direction) {
    return CellPoint(NeighbourCell(CellOfPoint(from.X, from.Y), direction));
}

GridCell RouteSearchOrigin(const TFleet& fleet) {
    const int cell = fleet.Detour == 0 ? kOrdinaryStepCell : kDetourStepCell;
    return {fleet.Position.X / cell, fleet.Position.Y / cell};
}

RouteSearchGrids ExploreRoutes(GridCell origin) {
    RouteSearchGrids grids(origin);
    for (int d = 1; d <= 6; ++d) {
        RoutePath label;
        label.Append(d);
        Explore(grids, origin.X, origin.Y, kRouteSearchSteps, d, label);
    }
    return grids;
}

std::vector<RoutePath> CandidatePaths(const RouteSearchGrids& grids) {
    std::vector<RoutePath> paths;
    const GridCell o = grids.Origin();
    for (int y = o.Y - kRouteSearchReach; y <= o.Y + kRouteSearchReach; ++y) {
        for (int x = o.X - kRouteSearchReach; x <= o.X + kRouteSearchReach; ++x) {
            if (!grids.Reached(x, y)) continue;
            const int last_slot = std::min(grids.RoutePathCount(x, y), kRoutePathSlots - 1);
            for (int slot = 0; slot <= last_slot; ++slot) paths.push_back(grids.RoutePaths(x, y, slot));
        }
    }
    return paths;
}

const std::vector<RoutePath>& RouteCandidates(GridCell origin,
                                              std::vector<RoutePath>& edge_paths) {
    // Any origin well inside the grid, one on an even row and one on an odd.
    static const std::array<std::vector<RoutePath>, 2> kInside{
        CandidatePaths(ExploreRoutes({20, 20})), CandidatePaths(ExploreRoutes({20, 21}))};
    if (SearchStaysInGrid(origin)) return kInside[static_cast<std::size_t>(origin.Y % 2)];
    edge_paths = CandidatePaths(ExploreRoutes(origin));
    return edge_paths;
}

std::int32_t RouteTurnScore(int digit, int previous) {
    const int t = std::abs(digit - previous);
    return t == 5 ? 100000 : (8 - t) * 1000;
}

RoutePath BestRoutePath(const std::vector<RoutePath>& paths,
                        const std::function<std::int32_t(const RoutePath&)>& score) {
    RoutePath best;
    std::int32_t best_score = 0;
    for (const RoutePath& path : paths) {
        const std::int32_t value = score(path);
        if (value > best_score) {
            best_score = value;
            best = path;
        }
    }
    return best;
}

std::int32_t ScoreRoute(const GameState& state, const RoutePath& path, const TFleet& fleet,
                        Point aim, Point start) {
    return RouteScorer(false, aim, start, OrdinaryContext(state, fleet)).Score(path);
}

std::int32_t ScoreDetourRoute(const GameState& state, const RoutePath& path, Point aim,
                              Point start) {
    return RouteScorer(true, aim, start, DetourContext(state)).Score(path);
}

void PlanRoute(GameState& state, TFleet& fleet) {
    std::vector<RoutePath> edge_paths;
    const std::vector<RoutePath>& paths = RouteCandidates(RouteSearchOrigin(fleet), edge_paths);
    const Point aim{fleet.LastSighting[0], fleet.LastSighting[1]};
    const bool detour = fleet.Detour != 0;
    RouteScorer scorer(detour, aim, fleet.Position,
                       detour ? DetourContext(state) : OrdinaryContext(state, fleet));
    const RoutePath best =
        BestRoutePath(paths, [&](const RoutePath& path) { return scorer.Score(path); });

    if (best.Length == 0) {
        fleet.Destination = fleet.Position;
        fleet.Route[0] = fleet.Position;
        fleet.RouteLength = 0;
        return;
    }
    const int n = best.Length;
    Point w = fleet.Position;
    for (int k = 1; k <= n; ++k) {
        // A step past the map's edge stops at the edge: a fleet steered off
        // the map was lost to play, swinging between two points for ever.
        w = OntoMapPicture(ReplayStep(w, best[k - 1]));
        fleet.Route[static_cast<std::size_t>(n - k)] = w;
    }
    fleet.RouteLength = n - 1;
    fleet.Destination = fleet.Route[0];
}

}  // namespace velmora
