/*
 * Checks a scenario's map picture and land mask, and loads the mask into the game state.
 * CheckMapPictures finds the ShipData folder ignoring case and decodes MAP.Bmp; a failure there is
 * reported but stops nothing. It then decodes BMAP.Bmp, which must load, compares the two sizes
 * and classifies the mask's pixels. LandNear tells whether land lies within a distance of a point
 * on a built mask.
 */
#include "scenario/check/map_check.h"

#include <string>

#include "files/picture.h"
#include "scenario/land_mask.h"

namespace velmora::check {
namespace {

std::string SizeText(const Picture& picture) {
    return std::to_string(picture.width) + " × " + std::to_string(picture.height);
}

// The picture decoded whole, as the set-up and the map view decode it.
std::optional<Picture> DecodeOwnPicture(CheckRun& run, const fs::path& file, PictureLimits limits) {
    FileProblem problem;
    std::optional<Picture> picture = ReadPictureFile(file, limits, &problem);
    if (!picture) run.Error(file, 0, problem.reason);
    return picture;
}

// Pixel counts by class, and where the first pixel that is neither black nor white was met,
// scanning row by row.
struct MaskPixels {
    long land = 0;
    long sea = 0;
    long grey = 0;
    int first_grey_x = 0;
    int first_grey_y = 0;
};

MaskPixels CountMaskPixels(const Picture& mask) {
    MaskPixels counts;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const std::uint8_t* p = mask.Pixel(x, y);
            // White needs all three channels at 255; anything neither black nor white counts as
            // grey.
            bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (mask.IsBlack(x, y)) {
                ++counts.land;
            } else if (white) {
                ++counts.sea;
            } else {
                if (counts.grey == 0) {
                    counts.first_grey_x = x;
                    counts.first_grey_y = y;
                }
                ++counts.grey;
            }
        }
    }
    return counts;
}

void CheckMaskPixels(CheckRun& run, const fs::path& file, const Picture& mask) {
    MaskPixels counts = CountMaskPixels(mask);
    if (counts.grey > 0) {
        run.Warn(file, 0,
                 "黒でも白でもない画素が " + std::to_string(counts.grey) + " 個あります (最初は (" +
                     std::to_string(counts.first_grey_x) + ", " +
                     std::to_string(counts.first_grey_y) + ")); 黒以外は海になります");
    }
    if (counts.land == 0) run.Warn(file, 0, "黒い画素 (陸) がありません");
    // Grey pixels are read as sea, so this warns only when the mask has neither sea nor grey
    // pixels.
    if (counts.sea + counts.grey == 0) run.Warn(file, 0, "海の画素がありません");
}


}  // namespace

bool CheckMapPictures(CheckRun& run, GameState& state, const fs::path& snr_folder) {
    // Without a ShipData folder the expected path is kept, so the locate below reports the file
    // under its usual name.
    fs::path ship_data =
        FindCaseInsensitive(snr_folder, "ShipData").value_or(snr_folder / "ShipData");
    std::optional<Picture> map;
    // A missing or bad map is reported and map stays empty, which skips both size comparisons.
    if (auto file = LocateOwnFile(run, ship_data, "MAP.Bmp", FileKind::kPicture)) {
        map = DecodeOwnPicture(run, *file, kScenarioPictureLimits);
        if (map && (map->width != kMapWidth || map->height != kMapHeight)) {
            run.Warn(*file, 0,
                     "地図の大きさが " + SizeText(*map) + " です (" + std::to_string(kMapWidth) +
                         " × " + std::to_string(kMapHeight) + " の地図を表示します)");
        }
    }
    auto file = LocateOwnFile(run, ship_data, "BMAP.Bmp", FileKind::kPicture);
    if (!file) return false;
    std::optional<Picture> mask = DecodeOwnPicture(run, *file, kLandMaskLimits);
    if (!mask) return false;
    // The mask is replaced only after it decoded, so a failed mask leaves state's LandMask as it
    // was.
    state.LandMask.Clear();
    SetLandMask(state, *mask);
    if (map && (map->width != mask->width || map->height != mask->height)) {
        run.Warn(*file, 0,
                 "地形マスク (" + SizeText(*mask) + ") と地図 (" + SizeText(*map) +
                     ") の大きさが違います");
    }
    CheckMaskPixels(run, *file, *mask);
    return true;
}

// Tests a disc of radius reach: with reach 1 only the point and its four neighbours count, as the
// corners give 2 > 1; reach 0 tests the point alone.
bool LandNear(const LandMaskGrid& mask, int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= reach * reach && mask.IsLand(x + dx, y + dy)) return true;
        }
    }
    return false;
}

}  // namespace velmora::check
