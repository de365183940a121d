// The computer's route search grids: the working memory of one search. A
// search from a step-grid cell reaches only the cells within
// kRouteSearchReach steps of it, so its grids cover that window and no more:
// every search starts from a small fresh window instead of clearing a whole
// map's worth of stored paths, and the game state carries none of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace velmora {

inline constexpr int kRoutePathSlots = 51;  // paths kept per cell
inline constexpr int kRoutePathDigits = 8;  // the search writes at most 5
inline constexpr int kRouteSearchSteps = 5;
inline constexpr int kRouteSearchReach = kRouteSearchSteps - 1;

// A cell of either grid.
struct GridCell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// A path of direction digits 1..6.
struct RoutePath {
    std::array<std::uint8_t, kRoutePathDigits> Digits{};
    std::uint8_t Length = 0;

    // False (nothing changed) when the path is full.
    bool Append(int digit) {
        if (Length >= kRoutePathDigits) return false;
        Digits[Length++] = static_cast<std::uint8_t>(digit);
        return true;
    }
    int operator[](int k) const { return Digits[static_cast<std::size_t>(k)]; }
    friend bool operator==(const RoutePath&, const RoutePath&) = default;
};

class RouteSearchGrids {
  public:
    explicit RouteSearchGrids(GridCell origin) : origin_(origin) {}

    GridCell Origin() const { return origin_; }
    // The cells a search from the origin can reach; callers check it first.
    bool Covers(int x, int y) const {
        return std::abs(x - origin_.X) <= kRouteSearchReach &&
               std::abs(y - origin_.Y) <= kRouteSearchReach;
    }
    std::int32_t& RouteBudget(int x, int y) { return budget_[Index(x, y)]; }
    std::int32_t& RoutePathCount(int x, int y) { return path_count_[Index(x, y)]; }
    RoutePath& RoutePaths(int x, int y, int slot) {
        return paths_[Index(x, y) * kRoutePathSlots + static_cast<std::size_t>(slot)];
    }
    void MarkReached(int x, int y) { reached_[Index(x, y)] = true; }
    std::int32_t RouteBudget(int x, int y) const { return budget_[Index(x, y)]; }
    std::int32_t RoutePathCount(int x, int y) const { return path_count_[Index(x, y)]; }
    const RoutePath& RoutePaths(int x, int y, int slot) const {
        return paths_[Index(x, y) * kRoutePathSlots + static_cast<std::size_t>(slot)];
    }
    bool Reached(int x, int y) const { return reached_[Index(x, y)]; }

  private:
    static constexpr int kSide = 2 * kRouteSearchReach + 1;
    static constexpr std::size_t kCells = static_cast<std::size_t>(kSide) * kSide;
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x - origin_.X + kRouteSearchReach) * kSide +
               static_cast<std::size_t>(y - origin_.Y + kRouteSearchReach);
    }
    GridCell origin_;
    std::array<std::int32_t, kCells> budget_{};
    std::array<std::int32_t, kCells> path_count_{};
    std::array<bool, kCells> reached_{};
    std::array<RoutePath, kCells * kRoutePathSlots> paths_{};
};

}  // namespace velmora
