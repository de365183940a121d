/*
 * Draws ship class and aircraft type pictures with OpenGL from the model files a scenario names,
 * and checks them against a temporary scenario folder that holds three demo models. ClassPictures
 * takes the game state and keeps each picture by class and size. It returns a null image when the
 * model file or the class is missing.
 */
#include "view3d/gl/class_pictures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "view3d/gl/gl_format.h"

namespace velmora::view3d {
namespace {

// Pixels that are not background.
int Drawn(const QImage& image) {
    // Counts pixels with any alpha, so a transparent background counts as nothing drawn.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

TEST(ClassPictures, EachClassIsDrawnFromItsOwnModelAndKept) {
    // Skips rather than fails where no GL 3.3 context can be made.
    if (!ViewGlAvailable()) GTEST_SKIP() << "no OpenGL 3.3 here (run under Xvfb with Mesa)";
    QTemporaryDir dir;
    namespace fs = std::filesystem;
    const fs::path folder = dir.path().toStdString();
    const fs::path demo = fs::path(VELMORA_SOURCE_DIR) / "scenarios/demo/3Dimage";
    fs::create_directories(folder / "3Dimage");
    for (const char* name : {"rapiel_dd.mqo", "dragnir_cv.mqo", "scf7_alven.mqo"})
        fs::copy_file(demo / name, folder / "3Dimage" / name);
    GameState state;
    state.ScenarioFolder = folder.string() + "/";
    state.ShipClassTable[1].ModelFile = "rapiel_dd.mqo";
    state.ShipClassTable[2].ModelFile = "dragnir_cv.mqo";
    // nothing.mqo is never copied into the folder.
    state.ShipClassTable[3].ModelFile = "nothing.mqo";
    state.AircraftTypeTable[4].AircraftModelFile = "scf7_alven.mqo";

    ClassPictures pictures(state);
    const QSize size(275, 60);
    const QImage destroyer = pictures.shipClass(1, size);
    const QImage carrier = pictures.shipClass(2, size);
    ASSERT_FALSE(destroyer.isNull());
    ASSERT_FALSE(carrier.isNull());
    EXPECT_EQ(destroyer.size(), size);
    // Both fill a good part of the picture, and not alike.
    EXPECT_GT(Drawn(destroyer), size.width() * size.height() / 20);
    EXPECT_GT(Drawn(carrier), size.width() * size.height() / 20);
    EXPECT_NE(destroyer, carrier);
    // Drawn once per class and size.
    EXPECT_EQ(pictures.shipClass(1, size).cacheKey(), destroyer.cacheKey());
    EXPECT_FALSE(pictures.aircraftType(4, {500, 180}).isNull());
    // No model, or no class: no picture (the window keeps its silhouette).
    EXPECT_TRUE(pictures.shipClass(3, size).isNull());
    EXPECT_TRUE(pictures.shipClass(-1, size).isNull());
}

}  // namespace
}  // namespace velmora::view3d
