#include "view3d/gl/unit_viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "model/fleet_ops.h"
#include "view3d/gl/gl_format.h"
#include "view3d/gl/model_view.h"

namespace velmora::view3d {
namespace {

using ::testing::ElementsAre;

class UnitViewerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ViewGlAvailable()) GTEST_SKIP() << "no OpenGL 3.3 here (run under Xvfb with Mesa)";
        const std::filesystem::path folder = dir.path().toStdString();
        std::filesystem::create_directories(folder / "3Dimage");
        const std::filesystem::path demo =
            std::filesystem::path(VELMORA_SOURCE_DIR) / "scenarios/demo/3Dimage";
        std::filesystem::copy_file(demo / "rapiel_dd.mqo", folder / "3Dimage/Rapiel.MQO");
        std::filesystem::copy_file(demo / "scf7_alven.mqo", folder / "3Dimage/plane.mqo");
        state = std::make_unique<GameState>();
        state->ScenarioFolder = folder.string() + "/";
        TShip& destroyer = state->ShipClassTable[1];
        destroyer.Name = "ラピエル";
        destroyer.ClassIndex = 4;
        destroyer.Durability = 30;
        destroyer.ModelFile = "rapiel.mqo";  // found whatever the case
        TShip& lost = state->ShipClassTable[2];
        lost.Name = "幻";
        lost.ClassIndex = 3;
        lost.ModelFile = "nothing.mqo";
        state->AircraftTypeTable[4].Name = "アルヴェン";
        state->AircraftTypeTable[4].AircraftModelFile = "plane.mqo";
        state->AircraftTypeTable[4].AttackPower = 3;
        TFleet& fleet = state->FleetTable[0];
        fleet.Active = 1;
        fleet.Side = state->PlayerSide;
        fleet.Name = "第一艦隊";
        fleet.AirTypes = {4, 255, 255, 0, 0, 0};
        for (int i = 0; i < 35; ++i)
            AddShip(*state, fleet, i == 2 ? 2 : 1, "艦" + std::to_string(i), {});
        viewer = std::make_unique<UnitViewer>(*state, dir.path().toStdString());
        viewer->resize(790, 545);
        viewer->setMessageHandler([this](const QString& caption, const QString& text) {
            messages.push_back((caption + " " + text).toStdString());
        });
    }

    // Closes the next modal box ("ok1") as the player would.
    void CloseNextBox() {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<GameState> state;
    std::unique_ptr<UnitViewer> viewer;
    std::vector<std::string> messages;
};

TEST_F(UnitViewerTest, OwnFleetViewLoadsEveryShipAndTellsTheMissingModelOnce) {
    viewer->showOwnFleetView();
    EXPECT_THAT(messages, ElementsAre("エラー 艦船モデリングデータがありません"));
    // More ships than the 31 model slots each get a model.
    EXPECT_EQ(viewer->loadedShipModels(), 35);
    ASSERT_EQ(viewer->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(viewer->tree()->topLevelItem(0)->childCount(), 35);
    EXPECT_TRUE(viewer->modelView()->drawing());
}

TEST_F(UnitViewerTest, ShipAndAircraftStripsAndTheWayBack) {
    viewer->showOwnFleetView();
    viewer->show();
    // A double click on a fleet node does nothing.
    viewer->doubleClickSelected();
    EXPECT_FALSE(viewer->shipStrip()->isVisibleTo(viewer.get()));
    CloseNextBox();
    viewer->selectNode(2);  // the second ship: "ok1", the picture stays
    viewer->doubleClickSelected();
    ASSERT_TRUE(viewer->shipStrip()->isVisibleTo(viewer.get()));
    EXPECT_EQ(viewer->shipValue("艦名"), "艦1");
    EXPECT_EQ(viewer->shipValue("艦型"), "ラピエル型駆逐艦");
    EXPECT_EQ(viewer->aircraftButton(0)->text(), "アルヴェン");
    EXPECT_EQ(viewer->aircraftButton(1)->text(), "");
    viewer->aircraftButton(1)->click();  // type 255: nothing
    EXPECT_FALSE(viewer->aircraftStrip()->isVisibleTo(viewer.get()));
    viewer->aircraftButton(0)->click();
    ASSERT_TRUE(viewer->aircraftStrip()->isVisibleTo(viewer.get()));
    EXPECT_FALSE(viewer->shipStrip()->isVisibleTo(viewer.get()));
    EXPECT_EQ(viewer->aircraftValue("機種名"), "アルヴェン");
    EXPECT_EQ(viewer->aircraftValue("攻撃力"), "3");
    viewer->aircraftBackButton()->click();
    EXPECT_TRUE(viewer->shipStrip()->isVisibleTo(viewer.get()));
    EXPECT_FALSE(viewer->aircraftStrip()->isVisibleTo(viewer.get()));
    viewer->shipBackButton()->click();
    EXPECT_FALSE(viewer->shipStrip()->isVisibleTo(viewer.get()));
    EXPECT_TRUE(viewer->modelView()->drawing());
    viewer->closeOwnFleetView();
    EXPECT_FALSE(viewer->modelView()->drawing());
    EXPECT_FALSE(viewer->tree()->isVisibleTo(viewer.get()));
    EXPECT_EQ(viewer->loadedShipModels(), 0);
    // The aircraft model names a texture the folder does not have: told
    // once, and the model is drawn without it.
    EXPECT_THAT(messages, ElementsAre("エラー 艦船モデリングデータがありません",
                                      "エラー plane.mqo: camo_south.png: ファイルがありません"));
}

// Draws until the view has drawn count frames in all.
void WaitForFrames(const ModelView& view, long count) {
    while (view.framesDrawn() < count) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(UnitViewerTest, TurningViewsKeepToThirtyFramesASecondAndStillOnesDrawOnce) {
    viewer->showOwnFleetView();
    ModelView& view = *viewer->modelView();
    WaitForFrames(view, view.framesDrawn() + 1);
    QElapsedTimer clock;
    clock.start();
    const long first = view.framesDrawn();
    WaitForFrames(view, first + 10);
    // Frames fall on beats of 1/30 s and never before the frame they follow,
    // so ten more frames span eight whole beats at the least however fast the
    // machine (the clock may start up to a beat late, and the first frame
    // after it may come early on its beat).
    EXPECT_GE(clock.elapsed(), 8 * 1000 / ModelView::kFramesPerSecond);
    EXPECT_TRUE(view.framePending());

    view.setRenderHandler([](ModelScene&) {}, false);
    WaitForFrames(view, view.framesDrawn() + 1);
    EXPECT_FALSE(view.framePending());
}

TEST_F(UnitViewerTest, AClosedViewKeepsNoModelsNorTheirGpuCopies) {
    viewer->showBattleFleetView(0);
    ModelView& view = *viewer->modelView();
    WaitForFrames(view, view.framesDrawn() + 2);
    EXPECT_GT(view.uploadedMeshes(), 0);
    viewer->endView();
    EXPECT_EQ(viewer->loadedShipModels(), 0);
    EXPECT_EQ(view.uploadedMeshes(), 0);
    EXPECT_FALSE(view.framePending());
}

// The scene is made before the picture has its size (at first, the
// fleet view's picture was squeezed to less than half its width).
TEST_F(UnitViewerTest, ThePictureTakesTheProportionsOfItsWindow) {
    viewer->showOwnFleetView();
    ModelView& view = *viewer->modelView();
    WaitForFrames(view, view.framesDrawn() + 1);
    EXPECT_FLOAT_EQ(view.modelScene().SceneGraph().projection.aspect, 545.0f / 790.0f);
}

}  // namespace
}  // namespace velmora::view3d
