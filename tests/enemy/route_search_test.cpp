/*
 * Checks the waypoint grid the computer plans routes on and the route search built over it. The
 * grid has six neighbour directions, a numbered direction's opposite and a zero direction that
 * stays put, and rows whose parity shifts the cells. ExploreRoutes fills a grid of path slots
 * around an origin cell, and CandidatePaths reads them out in a fixed order. BestRoutePath picks
 * one path by score, and PlanRoute writes the chosen path into a fleet's route as anchor points,
 * newest first. A table of known routes holds PlanRoute's output steady across open water, map
 * edges, detours and nearby fleets.
 */
#include "enemy/route_search.h"

#include <gtest/gtest.h>

#include "chart/geometry.h"
#include "support/state_fixture.h"

namespace velmora {
namespace {

using testing::NewState;
using testing::PlaceFleet;
using testing::SetClass;

// Each digit is one direction step, and digits are appended in the order given.
RoutePath PathOf(std::initializer_list<int> digits) {
    RoutePath path;
    for (int d : digits) path.Append(d);
    return path;
}

TEST(WaypointGridTest, AnchorBelongsToTheUpLeftNeighbour) {
    struct Case {
        GridCell anchor_of;
        GridCell expected;
    };
    // A cell's anchor point falls in the cell one direction-6 step away. From (4, 2) that cell is
    // (3, 1), but from (4, 3) it is (4, 2), so the column shift depends on whether the row is odd.
    for (const Case& c : {Case{{4, 2}, {3, 1}}, Case{{4, 3}, {4, 2}}, Case{{0, 1}, {0, 0}}}) {
        const Point anchor = CellPoint(c.anchor_of);
        EXPECT_EQ(CellOfPoint(anchor.X, anchor.Y), c.expected)
            << c.anchor_of.X << "," << c.anchor_of.Y;
        EXPECT_EQ(NeighbourCell(c.anchor_of, 6), c.expected);
    }
}

TEST(WaypointGridTest, TileCentresAndEdgesFallInTheirOwnTile) {
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            const Point anchor = CellPoint({u, v});
            // Adding (30, 30) to the anchor reaches the tile's middle. The point (0, 20) from the
            // anchor is on its left edge, and both must map back to the same cell.
            EXPECT_EQ(CellOfPoint(anchor.X + 30, anchor.Y + 30), (GridCell{u, v}));
            // The left edge of the tile's straight band.
            EXPECT_EQ(CellOfPoint(anchor.X, anchor.Y + 20), (GridCell{u, v}));
        }
    }
}

TEST(WaypointGridTest, NeighboursAreMutualOpposites) {
    // One cell on an even row and one on an odd row, since neighbours differ by row parity.
    for (GridCell cell : {GridCell{5, 4}, GridCell{5, 5}}) {
        for (int d = 1; d <= 6; ++d) {
            EXPECT_EQ(NeighbourCell(NeighbourCell(cell, d), OppositeDirection(d)), cell) << d;
        }
        EXPECT_EQ(NeighbourCell(cell, 0), cell);
    }
}

TEST(WaypointGridTest, ReplayingThreeStaysAndSixMovesTwoCellsUpLeft) {
    const GridCell cell{5, 5};
    const Point waypoint = CellPoint(cell);
    // Replaying digit 3 leaves the point where it is, and digit 6 moves two cells up-left.
    EXPECT_EQ(ReplayStep(waypoint, 3), waypoint);
    EXPECT_EQ(ReplayStep(waypoint, 6), CellPoint(NeighbourCell(NeighbourCell(cell, 6), 6)));
}

TEST(RouteTurnScoreTest, ReversalOneSixAndFirstFiveEarnTheBonus) {
    struct Case {
        int digit, previous, expected;
    };
    // Reversing 1 after 6 or 6 after 1, and a 5 as the first step (previous 0), all score 100000.
    // The other cases score 5000, 8000 and 7000.
    for (const Case& c : {Case{1, 6, 100000}, Case{6, 1, 100000}, Case{5, 0, 100000},
                          Case{4, 1, 5000}, Case{3, 3, 8000}, Case{1, 0, 7000}}) {
        EXPECT_EQ(RouteTurnScore(c.digit, c.previous), c.expected)
            << c.digit << " after " << c.previous;
    }
}

TEST(ExploreRoutesTest, StaysWithinFourStepsAndThirtyPathsPerCell) {
    // The 9 by 9 window around (20, 20) holds every cell within four steps. On a six-neighbour
    // grid that is 1 + 6 + 12 + 18 + 24 = 61 cells.
    const RouteSearchGrids grids = ExploreRoutes({20, 20});
    int reached = 0;
    int most_paths = 0;
    for (int x = 16; x <= 24; ++x) {
        for (int y = 16; y <= 24; ++y) {
            if (grids.Reached(x, y)) ++reached;
            most_paths = std::max(most_paths, grids.RoutePathCount(x, y));
        }
    }
    EXPECT_EQ(reached, 61);
    EXPECT_LE(most_paths, 30);
    EXPECT_GT(most_paths, 0);
}

TEST(ExploreRoutesTest, StepsOffTheGridAreCutOff) {
    // From the corner cell (0, 0), steps off the grid are dropped, so fewer candidates remain than
    // from (20, 20).
    const RouteSearchGrids grids = ExploreRoutes({0, 0});
    int full_paths = 0;
    for (int x = 0; x <= kRouteSearchReach; ++x) {
        for (int y = 0; y <= kRouteSearchReach; ++y) full_paths += grids.RoutePathCount(x, y);
    }
    EXPECT_TRUE(grids.Reached(0, 0));
    EXPECT_GT(full_paths, 0);
    // Fewer paths than a search in open water keeps.
    EXPECT_LT(CandidatePaths(grids).size(), CandidatePaths(ExploreRoutes({20, 20})).size());
}

TEST(ExploreRoutesTest, SearchesInsideTheGridDependOnlyOnTheRowBeingOdd) {
    // The same edge_paths vector is passed to every call. Each call must therefore match a fresh
    // search whatever the earlier calls left in it.
    std::vector<RoutePath> edge_paths;
    for (GridCell origin : {GridCell{4, 4}, GridCell{45, 45}, GridCell{4, 45}, GridCell{33, 10},
                            GridCell{17, 30}, GridCell{20, 21}}) {
        EXPECT_EQ(RouteCandidates(origin, edge_paths), CandidatePaths(ExploreRoutes(origin)))
            << origin.X << "," << origin.Y;
    }
    // Along the edges the search is cut short and done afresh.
    for (GridCell origin : {GridCell{3, 20}, GridCell{20, 46}, GridCell{0, 0}, GridCell{-2, 5}}) {
        EXPECT_EQ(RouteCandidates(origin, edge_paths), CandidatePaths(ExploreRoutes(origin)))
            << origin.X << "," << origin.Y;
    }
}

TEST(CandidatePathsTest, RowsOuterColumnsInnerEachCellsSlotsInOrder) {
    // Filled by hand to fix the read-out order. Rows are read in the outer loop and columns in the
    // inner one, and each cell's slots come in index order. An unreached cell gives nothing even
    // when its slots hold paths.
    RouteSearchGrids grids({1, 1});
    // Cell (2, 0) comes before (0, 1): y is the outer loop.
    grids.MarkReached(0, 1);
    grids.RoutePaths(0, 1, 0) = PathOf({3, 3});
    grids.MarkReached(2, 0);
    grids.RoutePathCount(2, 0) = 1;
    grids.RoutePaths(2, 0, 0) = PathOf({4});
    grids.RoutePaths(2, 0, 1) = PathOf({2, 2});
    grids.RoutePaths(2, 2, 0) = PathOf({1});  // never reached: not a candidate
    EXPECT_EQ(CandidatePaths(grids),
              (std::vector<RoutePath>{PathOf({4}), PathOf({2, 2}), PathOf({3, 3})}));
}

TEST(BestRoutePathTest, FirstOfEqualScoresWinsAndNothingAboveZeroGivesNone) {
    const std::vector<RoutePath> paths{PathOf({4}), PathOf({2, 2}), PathOf({3, 3})};
    // Two paths score 9. The first of them, {2, 2}, wins over {3, 3}, and when every score is 0
    // the result is an empty path.
    auto best = BestRoutePath(paths, [](const RoutePath& p) { return p.Length == 2 ? 9 : 1; });
    EXPECT_EQ(best, PathOf({2, 2}));
    best = BestRoutePath(paths, [](const RoutePath&) { return 0; });
    EXPECT_EQ(best.Length, 0);
}

class PlanRouteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both classes have the same second value of 100. ComputerFleet builds fleet 14 from two
        // destroyers, with its aim stamped at turn 5.
        SetClass(*state, 1, kCarrier, 100);
        SetClass(*state, 2, kDestroyer, 100);
    }
    TFleet& ComputerFleet(Point position, Point aim) {
        TFleet& fleet = PlaceFleet(*state, 14, position, {2, 2});
        fleet.Number = 14;
        fleet.LastSighting = {aim.X, aim.Y, 5};
        return fleet;
    }
    std::unique_ptr<GameState> state = NewState();
};

TEST_F(PlanRouteTest, HeadsForTheAimPointAlongReplayedAnchors) {
    TFleet& fleet = ComputerFleet({300, 300}, {700, 300});
    PlanRoute(*state, fleet);
    // Length 4 means the five waypoints Route[0..4], with Route[0] the newest and the destination.
    ASSERT_EQ(fleet.RouteLength, 4);
    EXPECT_EQ(fleet.Destination, fleet.Route[0]);
    EXPECT_GT(fleet.Route[0].X, 400);
    // Written newest first: each waypoint is one replayed step from the one
    // steered for before it.
    for (int k = 0; k < fleet.RouteLength; ++k) {
        const Point later = fleet.Route[static_cast<std::size_t>(k)];
        const Point earlier = fleet.Route[static_cast<std::size_t>(k + 1)];
        bool one_step = false;
        for (int d = 0; d <= 6; ++d) one_step = one_step || ReplayStep(earlier, d) == later;
        EXPECT_TRUE(one_step) << k;
    }
}

TEST_F(PlanRouteTest, FleetAtTheTopLeftCornerStillGetsARoute) {
    TFleet& fleet = ComputerFleet({5, 5}, {400, 300});
    PlanRoute(*state, fleet);
    EXPECT_EQ(fleet.RouteLength, 4);
}

TEST_F(PlanRouteTest, FleetsAlongTheTopEdgeAreRoutedOnTheMap) {
    // (118, 3) lies in the top corner of a row-0 tile; the row above it is off the map.
    EXPECT_EQ(CellOfPoint(118, 3).Y, 0);
    // The aims cover inside the map, above it and left of it. Every written waypoint, Route[0]
    // through Route[RouteLength], must lie on the map picture.
    for (const Point aim : {Point{400, 300}, Point{130, -40}, Point{-40, 3}}) {
        TFleet& fleet = ComputerFleet({118, 3}, aim);
        PlanRoute(*state, fleet);
        for (int k = 0; k <= fleet.RouteLength; ++k) {
            const Point w = fleet.Route[static_cast<std::size_t>(k)];
            EXPECT_TRUE(OnMapPicture(w))
                << aim.X << "," << aim.Y << ": " << w.X << "," << w.Y;
        }
    }
}

TEST_F(PlanRouteTest, NoPathAboveZeroKeepsTheFleetWhereItIs) {
    // An aim point so far to the side that every step scores below zero.
    TFleet& fleet = ComputerFleet({300, 300}, {100000, 300});
    // A leftover route of 3 is cleared to 0, and the single waypoint becomes the fleet's own
    // position.
    fleet.RouteLength = 3;
    PlanRoute(*state, fleet);
    EXPECT_EQ(fleet.RouteLength, 0);
    EXPECT_EQ(fleet.Destination, fleet.Position);
    EXPECT_EQ(fleet.Route[0], fleet.Position);
}

TEST_F(PlanRouteTest, DetourAndOrdinarySearchesStartInDifferentCells) {
    TFleet& fleet = ComputerFleet({100, 100}, {400, 300});
    EXPECT_EQ(RouteSearchOrigin(fleet), (GridCell{3, 3}));  // 100 div 30
    // With the detour flag set, the origin cell comes from the coarser division.
    fleet.Detour = 1;
    EXPECT_EQ(RouteSearchOrigin(fleet), (GridCell{2, 2}));  // 100 div 50
}

TEST_F(PlanRouteTest, RoutesStayAsTheyWerePlannedBeforeTheSearchWasSpedUp) {
    // Routes as the first version of the search (clearing every grid, scoring
    // every step afresh) planned them, open water and edges, ordinary and
    // detour, alone (scene 0), with player fleets near (1) and also with
    // computer carriers about (2); waypoints oldest first.
    struct Case {
        Point position, aim;
        int detour, scene;
        std::vector<Point> route;
    };
    const Case cases[] = {
        Case{{300, 300}, {700, 300}, 0, 0, {{360, 264}, {389, 220}, {420, 176}, {449, 132}, {480, 88}}},
        Case{{310, 330}, {120, 80}, 0, 0, {{300, 264}, {209, 220}, {149, 220}, {60, 176}, {0, 88}}},
        Case{{5, 5}, {400, 300}, 0, 0, {{60, 0}, {60, 0}, {60, 0}, {60, 0}, {60, 0}}},
        Case{{118, 3}, {130, -40}, 0, 0, {{89, 44}, {89, 44}, {89, 44}, {89, 44}, {89, 44}}},
        Case{{760, 520}, {100, 500}, 0, 0, {{689, 484}, {600, 440}, {509, 396}, {420, 352}, {329, 308}}},
        Case{{400, 300}, {450, 320}, 0, 1, {{389, 220}, {420, 176}, {449, 132}, {449, 132}, {389, 132}}},
        Case{{400, 300}, {250, 420}, 0, 2, {{389, 220}, {329, 132}, {269, 44}, {209, 0}, {120, 0}}},
        Case{{200, 250}, {600, 100}, 1, 0, {{209, 220}, {240, 176}, {269, 132}, {300, 88}, {329, 44}}},
        Case{{200, 250}, {600, 100}, 1, 2, {{180, 176}, {180, 88}, {209, 44}, {240, 0}, {240, 0}}},
        Case{{40, 470}, {700, 50}, 1, 2, {{60, 440}, {89, 396}, {120, 352}, {149, 308}, {180, 264}}},
        Case{{620, 90}, {500, 260}, 0, 2, {{540, 88}, {480, 88}, {480, 88}, {480, 88}, {480, 88}}},
        Case{{455, 212}, {480, 240}, 1, 1, {{389, 220}, {420, 176}, {420, 176}, {420, 176}, {420, 176}}},
    };
    // Each case starts from a fresh state. SetUp is called by hand because the fixture runs it
    // only once per test.
    for (const Case& c : cases) {
        state = NewState();
        SetUp();
        // Scene 1 adds fleets 0 and 1 from the player. Scene 2 also adds computer fleets 15 and
        // 16, each with a carrier.
        if (c.scene >= 1) {
            PlaceFleet(*state, 0, {550, 300}, {2});
            PlaceFleet(*state, 1, {400, 450}, {2});
        }
        if (c.scene >= 2) {
            PlaceFleet(*state, 15, {430, 330}, {1, 2});
            PlaceFleet(*state, 16, {250, 200}, {1});
        }
        TFleet& fleet = ComputerFleet(c.position, c.aim);
        fleet.Detour = static_cast<std::uint8_t>(c.detour);
        PlanRoute(*state, fleet);
        std::vector<Point> route;
        // The route is read from Route[RouteLength] down to Route[0], which turns it oldest first
        // to match the table.
        for (int k = fleet.RouteLength; k >= 0; --k) route.push_back(fleet.Route[static_cast<std::size_t>(k)]);
        EXPECT_EQ(route, c.route) << c.position.X << "," << c.position.Y << " detour " << c.detour
                                  << " scene " << c.scene;
    }
}

TEST_F(PlanRouteTest, SumsBeyondInt32WrapInsteadOfTrapping) {
    TFleet& fleet = ComputerFleet({400, 300}, {450, 320});
    // Two player fleets between 100 and 200 away multiply every step's sum
    // by 100 twice; the sum wraps instead of trapping.
    PlaceFleet(*state, 0, {550, 300}, {2});
    PlaceFleet(*state, 1, {400, 450}, {2});
    // Fleets 0 and 1 sit 150 pixels from (400, 300). Scoring the one-step path {2} on its own must
    // leave a remainder mod 10000, so the step cost still shows after the multiplication.
    const std::int32_t once = ScoreRoute(*state, PathOf({2}), fleet, {450, 320}, fleet.Position);
    EXPECT_NE(once % 10000, 0);  // multiplied by 10000, less the step cost
    // Planning with the same wrapped sums must still end in a route of at most four steps.
    PlanRoute(*state, fleet);
    EXPECT_LE(fleet.RouteLength, 4);
}

}  // namespace
}  // namespace velmora
