#include "map/map_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "frontend/recording_frontend.h"
#include "map/main_window.h"
#include "map/map_painter.h"
#include "map/orders_palette.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/save_game.h"
#include "scenario/test_support.h"
#include "ui/flat_button.h"
#include "ui/formation_window.h"
#include "ui/message_log_window.h"
#include "view3d/gl/unit_viewer.h"

namespace velmora::map {
namespace {

const QColor kSea(0x20, 0x50, 0x90);

QImage SeaPicture() {
    return makeMapPicture(kBackBufferWidth, kBackBufferHeight, kSea);
}

TEST(MapPainterTest, FleetSymbolCoversSixteenPixelsFromEightAboveLeft) {
    GameState state;
    TFleet& f = state.FleetTable[13];
    f.Active = 1;
    f.Side = 1;
    f.DetectLevel = 1;
    f.Position = {100, 200};
    const QImage buffer = composeBackBuffer(SeaPicture(), state);
    const QImage& symbol = mapSymbols()[kSymbolComputerFleet];
    // Corners of the symbol land on (92, 192) and (107, 207).
    EXPECT_EQ(buffer.pixelColor(92, 192), symbol.pixelColor(0, 0));
    EXPECT_EQ(buffer.pixelColor(107, 207), symbol.pixelColor(15, 15));
    EXPECT_EQ(buffer.pixelColor(91, 192), kSea);
    EXPECT_EQ(buffer.pixelColor(108, 207), kSea);
    EXPECT_NE(symbol.pixelColor(0, 0), kSea);
}

TEST(MapPainterTest, LabelIsDrawnLightOverTheSymbol) {
    GameState state;
    TFleet& f = state.FleetTable[9];
    f.Active = 1;
    f.Position = {300, 300};
    const QImage buffer = composeBackBuffer(SeaPicture(), state);
    QImage symbolOnly = SeaPicture();
    paintDrawing(symbolOnly, MapSymbol{kSymbolPlayerFleet, 292, 292});
    int lighter = 0;
    for (int y = 292; y < 310; ++y) {
        for (int x = 292; x < 310; ++x) {
            lighter +=
                buffer.pixelColor(x, y).lightness() > symbolOnly.pixelColor(x, y).lightness() + 60;
        }
    }
    EXPECT_GT(lighter, 10);
}

// Some pixels of the sea under every sector's wedge.
class XorWedgeTest : public ::testing::TestWithParam<int> {};

TEST_P(XorWedgeTest, DrawingTheWedgeTwiceRestoresThePicture) {
    TFleet fleet;
    fleet.Position = {400, 300};
    QImage picture = SeaPicture();
    // Something under the wedge that must survive: a symbol and a label.
    paintDrawing(picture, MapSymbol{kSymbolPlayerFleet, 392, 292});
    paintDrawing(picture, MapLabel{"9", 396, 292});
    const QImage original = picture.copy();
    const auto wedge = SectorWedge(fleet, 120, GetParam());
    paintDrawings(picture, wedge);
    EXPECT_NE(picture, original);
    paintDrawings(picture, wedge);
    EXPECT_EQ(picture, original);
}

INSTANTIATE_TEST_SUITE_P(AllSectors, XorWedgeTest, ::testing::Range(0, 8));

TEST(XorWedgeGeometryTest, SectorTwoFillsTheEastSouthEast) {
    TFleet fleet;
    fleet.Position = {400, 300};
    QImage picture = SeaPicture();
    paintDrawings(picture, SectorWedge(fleet, 100, 2));
    // Bearing 112 at 50 pixels is inside, bearing 200 is not.
    EXPECT_NE(picture.pixelColor(446, 319), kSea);
    EXPECT_EQ(picture.pixelColor(383, 347), kSea);
}

// A game in normal mode with player fleet 0 at (200, 200) searching 100 far.
class MainWindowTest : public ::testing::Test {
  protected:
    MainWindowTest() : window(state) {
        state.MapMode = kMapModeNormal;
        state.AircraftTypeTable[2].Range = 100;
        TFleet& f = state.FleetTable[0];
        f.Active = 1;
        f.Position = {200, 200};
        f.ScoutType = 2;
        f.SearchSectors = {1, 0, 1, 0, 0, 0, 1, 0};
        window.setFrontend(&ui);
        window.setSaveDirectory(saves.path());
        window.redrawMap();
    }

    GameState state;
    RecordingFrontend ui;
    velmora::testing::TempFolder saves;
    MainWindow window;
};

TEST_F(MainWindowTest, SearchButtonShowsTheSetSectorsHoweverOftenItIsPressed) {
    const QImage before = window.mapView()->picture().copy();
    window.palette()->button(PaletteOrder::kSearch)->click();
    EXPECT_EQ(state.MapMode, kMapModeSearch);
    const QImage shown = window.mapView()->picture().copy();
    EXPECT_NE(shown, before);
    window.palette()->button(PaletteOrder::kSearch)->click();
    EXPECT_EQ(window.mapView()->picture(), shown);
}

TEST_F(MainWindowTest, PaletteShowsItsStoredBackgroundPicture) {
    const QImage& picture = window.palette()->background();
    EXPECT_EQ(picture.size(), QSize(353, 417));
    // On showing, the buttons take their face colour from the picture.
    window.palette()->show();
    EXPECT_EQ(window.palette()->button(PaletteOrder::kMove)->faceColour(),
              picture.pixelColor(picture.width() - 10, 0));
}

TEST_F(MainWindowTest, EveryOrderIsOfferedOnThePaletteAndInTheOrderMenu) {
    for (int o = 0; o < kPaletteOrderCount; ++o) {
        const auto order = static_cast<PaletteOrder>(o);
        EXPECT_TRUE(window.palette()->button(order)->isEnabled()) << o;
        EXPECT_FALSE(window.palette()->button(order)->isHidden()) << o;
        ASSERT_NE(window.orderAction(order), nullptr) << o;
    }
    EXPECT_EQ(window.orderAction(PaletteOrder::kAswSearch)->shortcut(), QKeySequence("U"));
    EXPECT_EQ(window.orderAction(PaletteOrder::kAswAttack)->shortcut(), QKeySequence("Shift+U"));
}

TEST_F(MainWindowTest, AswOrdersActOnTheSelectedFleetOrSayWhyNot) {
    window.orderAction(PaletteOrder::kAswSearch)->trigger();
    EXPECT_EQ(state.MapMode, kMapModeAswSearch);
    window.orderAction(PaletteOrder::kAswAttack)->trigger();
    EXPECT_EQ(state.MapMode, kMapModeAswTarget);

    state.MapMode = kMapModeNormal;
    state.SelectedFleet = kNoFleet;
    window.orderAction(PaletteOrder::kAswAttack)->trigger();
    EXPECT_EQ(state.MapMode, kMapModeNormal);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("艦隊が選択されていません"));
}

// Presses the map as the mouse would, and notes whether the popup opened.
bool RightClickOpensPopup(MainWindow& window, Point at) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (window.popupMenu()->isVisible()) {
            opened = true;
            window.popupMenu()->close();
        }
    });
    emit window.mapView()->pressed(MouseButton::kRight, at, QPoint(at.X, at.Y));
    QApplication::processEvents();
    return opened;
}

TEST_F(MainWindowTest, RightClickEndsASectorModeWithoutThePopup) {
    for (PaletteOrder o : {PaletteOrder::kSearch, PaletteOrder::kAswSearch}) {
        window.palette()->button(o)->click();
        ASSERT_NE(state.MapMode, kMapModeNormal);
        EXPECT_FALSE(RightClickOpensPopup(window, {600, 400})) << static_cast<int>(o);
        EXPECT_EQ(state.MapMode, kMapModeNormal);
    }
}

TEST_F(MainWindowTest, JoinWithNoFleetInReachSaysWhy) {
    window.palette()->button(PaletteOrder::kJoin)->click();
    EXPECT_THAT(window.statusBar()->currentMessage().toStdString(),
                ::testing::HasSubstr("合流できる自艦隊がありません"));
    EXPECT_THAT(ui.CallsOf("PickTarget"), ::testing::IsEmpty());
}

// Runs `act` once the window is shown; closes it by "決定" if it is still
// open after that, so a window that ignores the act fails instead of hanging.
void WhenShown(ui::FormationWindow* w, std::function<void()> act) {
    QTimer::singleShot(0, [w, act] {
        act();
        QTimer::singleShot(0, [w] {
            if (!w->isVisible()) return;
            ADD_FAILURE() << "the strike-group window stayed open";
            w->decideButton()->click();
            if (w->isVisible()) w->done(QDialog::Rejected);
        });
    });
}

TEST_F(MainWindowTest, StrikeGroupWindowTakesEscAndTheCloseBoxAsCancel) {
    ui::FormationWindow* w = window.formationWindow();
    WhenShown(w, [w] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    w->openFormation(state, ui, 0);
    EXPECT_FALSE(w->isVisible());
    QApplication::processEvents();  // the check of the closed window

    WhenShown(w, [w] {
        // A fleet without aircraft has no group to send.
        EXPECT_FALSE(w->attackButton(0)->isEnabled());
        w->close();
    });
    w->openLaunch(state, ui, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->waitingForTarget());
    QApplication::processEvents();
}

// A maximised window on a 1920 x 1080 screen: the map is drawn larger and
// a click still lands on the map pixel under the pointer.
TEST_F(MainWindowTest, MapGrowsWithTheWindowAndClicksFindTheirMapPixel) {
    TFleet& second = state.FleetTable[1];
    second.Active = 1;
    second.Position = {400, 300};
    window.resize(1920, 1050);
    window.show();
    QApplication::processEvents();
    MapView* map = window.mapView();
    EXPECT_GE(map->scale(), 1.5);
    EXPECT_EQ(map->picture().size(), QSize(kMapWidth, kMapHeight));  // the engine's pixels

    std::vector<Point> moves;
    QObject::connect(map, &MapView::moved, [&moves](Point at) { moves.push_back(at); });
    for (Point at : {Point{0, 0}, Point{789, 544}, Point{400, 300}}) {
        const QPointF local = map->widgetPoint(at);
        QMouseEvent move(QEvent::MouseMove, local, map->mapToGlobal(local), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
    }
    EXPECT_EQ(moves, (std::vector<Point>{{0, 0}, {789, 544}, {400, 300}}));

    const QPointF onFleet = map->widgetPoint(second.Position);
    QMouseEvent press(QEvent::MouseButtonPress, onFleet, map->mapToGlobal(onFleet), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &press);
    EXPECT_EQ(state.SelectedFleet, 1);
}

TEST_F(MainWindowTest, TurnEndButtonFollowsTheEngine) {
    window.setTurnEndEnabled(false);
    EXPECT_FALSE(window.palette()->button(PaletteOrder::kEndTurn)->isEnabled());
    window.setTurnEndEnabled(true);
    EXPECT_TRUE(window.palette()->button(PaletteOrder::kEndTurn)->isEnabled());
}

TEST_F(MainWindowTest, PopupTurnEndNeverStartsASecondTurnEnd) {
    state.TurnEndRunning = true;
    window.popupEndTurn()->trigger();
    EXPECT_EQ(state.Turn, 1);
    EXPECT_THAT(ui.Transcript(), ::testing::IsEmpty());

    state.TurnEndRunning = false;
    window.popupEndTurn()->trigger();
    EXPECT_EQ(state.Turn, 2);
    EXPECT_FALSE(state.TurnEndRunning);
}

TEST_F(MainWindowTest, FleetTreeSelectsOnlyFleetsInPlay) {
    window.refreshPalette();
    ASSERT_EQ(window.palette()->fleetTree()->topLevelItemCount(), 13);
    state.FleetTable[2].Active = 1;
    window.palette()->fleetTree()->setCurrentItem(window.palette()->fleetTree()->topLevelItem(2));
    EXPECT_EQ(state.SelectedFleet, 2);
    window.palette()->fleetTree()->setCurrentItem(window.palette()->fleetTree()->topLevelItem(5));
    EXPECT_EQ(state.SelectedFleet, 2);
}

TEST_F(MainWindowTest, NoGameShowsTheTitleAndRefusesOrders) {
    state.MapMode = kMapModeNoGame;
    window.redrawMap();
    EXPECT_TRUE(window.mapView()->showingTitle());
    window.palette()->button(PaletteOrder::kMove)->click();
    EXPECT_EQ(state.MapMode, kMapModeNoGame);
}

// A player who presses "ターン終了" and "ロード1" while the start events of a
// new game wait for them.
class ImpatientFrontend : public RecordingFrontend {
  public:
    MainWindow* window = nullptr;
    void SayText(std::string_view text) override {
        RecordingFrontend::SayText(text);
        if (window == nullptr) return;
        window->endTurn();
        window->loadSlot(1);
    }
};

TEST(NewGameTest, NothingStartsWhileTheSetUpWaitsForThePlayer) {
    auto holder = std::make_unique<GameState>();
    GameState& state = *holder;
    ImpatientFrontend ui;
    MainWindow window(state);
    window.setFrontend(&ui);
    const auto dir = std::filesystem::temp_directory_path() / "velmora-map-test-saves";
    std::filesystem::create_directories(dir);
    window.setSaveDirectory(dir);
    auto other = std::make_unique<GameState>();
    other->Turn = 7;
    ASSERT_TRUE(SaveGame(*other, ui, dir, 1));
    const char* scenario = VELMORA_TEST_DATA "/fixture/Fixture/fixture.snr";
    ASSERT_TRUE(window.startGame(scenario, 1));

    // The second game's start events run while a game is in play.
    ui.window = &window;
    ui.ClearTranscript();
    ASSERT_TRUE(window.startGame(scenario, 2));
    EXPECT_THAT(ui.CallsOf("SayText"), ::testing::Not(::testing::IsEmpty()));
    EXPECT_EQ(state.Turn, 1);
    EXPECT_EQ(state.MapMode, kMapModeNormal);
    EXPECT_FALSE(window.mapView()->showingTitle());
    std::filesystem::remove_all(dir);
}

// "新規" starts looking in the scenarios that came with the game (here the
// source tree's, as the tests run from the build folder).
TEST(NewGameTest, FileDialogOpensInTheBundledScenarios) {
    auto holder = std::make_unique<GameState>();
    RecordingFrontend ui;
    MainWindow window(*holder);
    window.setFrontend(&ui);
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll.stop();
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    poll.start(10);
    window.newGame();
    ASSERT_FALSE(BundledScenariosFolder().empty());
    EXPECT_EQ(shown.toStdString(), BundledScenariosFolder().string());
    EXPECT_THAT(ui.CallsOf("MessageOk"), ::testing::IsEmpty());  // a cancel changes nothing
}

// Notes whether the open dialog still exists when the start events show.
class StartWatcher : public RecordingFrontend {
  public:
    MainWindow* window = nullptr;
    qsizetype dialogsAtStart = -1;
    void SayText(std::string_view text) override {
        RecordingFrontend::SayText(text);
        if (window != nullptr && dialogsAtStart < 0)
            dialogsAtStart = window->findChildren<QFileDialog*>().size();
    }
};

TEST(NewGameTest, TheOpenDialogIsGoneBeforeTheStartEvents) {
    auto holder = std::make_unique<GameState>();
    StartWatcher ui;
    MainWindow window(*holder);
    window.setFrontend(&ui);
    ui.window = &window;
    // The dialog reads its folder in a thread of its own: a file chosen before
    // the folder is read may be called missing. The warning is closed and the
    // file chosen again, so a busy machine slows the test but never stops it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* warning = qobject_cast<QMessageBox*>(modal)) {
            warning->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        dialog->selectFile(QStringLiteral(VELMORA_TEST_DATA "/fixture/Fixture/fixture.snr"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll.start(10);
    window.newGame();
    ASSERT_EQ(holder->MapMode, kMapModeNormal);
    EXPECT_EQ(ui.dialogsAtStart, 0);
}

TEST_F(MainWindowTest, NewGameLoadAndQuitAskFirstWhenOrdersWereNotSaved) {
    const std::string question = "Confirm\t確認\t現在のゲームは失われます。よろしいですか？";
    window.saveSlot(1);
    window.loadSlot(1);  // nothing given since the save: no question
    EXPECT_THAT(ui.CallsOf("Confirm"), ::testing::IsEmpty());

    window.palette()->button(PaletteOrder::kMove)->click();
    ui.Answer("no");
    window.loadSlot(1);
    EXPECT_EQ(state.MapMode, kMapModeMove);  // kept
    ui.Answer("no");
    EXPECT_FALSE(window.close());
    ui.Answer("no");
    window.newGame();  // no open dialog follows a "no"
    EXPECT_EQ(ui.CallsOf("Confirm"), std::vector<std::string>(3, question));

    ui.Answer("yes");
    window.loadSlot(1);
    EXPECT_EQ(state.MapMode, kMapModeNormal);
    EXPECT_EQ(ui.CallsOf("Confirm").size(), 4u);
}

// Tells the main window of the victory, as the desktop front end does.
class VictoryFrontend : public RecordingFrontend {
  public:
    MainWindow* window = nullptr;
    void ShowVictory(const VictoryReport& report) override {
        RecordingFrontend::ShowVictory(report);
        if (window != nullptr) window->gameEnded(report);
    }
};

// Presses the button with this text in the next message box, noting the
// texts of all its buttons.
void AnswerNextBox(QTimer& poll, const QString& press, QStringList& offered) {
    QObject::connect(&poll, &QTimer::timeout, [&poll, press, &offered] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        poll.stop();
        QAbstractButton* wanted = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            offered << b->text();
            if (b->text() == press) wanted = b;
        }
        if (wanted == nullptr) wanted = box->buttons().front();
        wanted->click();
    });
    poll.start(10);
}

class DemoCampaignTest : public ::testing::Test {
  protected:
    DemoCampaignTest() : holder(std::make_unique<GameState>()), state(*holder), window(state) {
        window.setFrontend(&ui);
        window.setSaveDirectory(saves.path());
        ui.window = &window;
    }
    // The demo's last turn is ended with the player ahead on points.
    void EndTheLastTurn() {
        ASSERT_TRUE(window.startGame(VELMORA_SOURCE_DIR "/scenarios/demo/Strait/strait.snr", 1));
        ASSERT_EQ(state.LastTurn, 48);
        state.Turn = state.LastTurn - 1;
        state.PlayerScore = 500;
        window.endTurn();
    }

    std::unique_ptr<GameState> holder;
    GameState& state;
    VictoryFrontend ui;
    velmora::testing::TempFolder saves;
    MainWindow window;
    QTimer poll;
    QStringList offered;
};

TEST_F(DemoCampaignTest, TheVictoryLeadsIntoTheSecondScenario) {
    AnswerNextBox(poll, QStringLiteral("次のシナリオへ"), offered);
    EndTheLastTurn();
    offered.sort();  // the order of the buttons is the desktop's
    QStringList expected{"このまま続ける", "次のシナリオへ", "新規", "ロード", "タイトルへ"};
    expected.sort();
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(state.LastTurn, 10);  // pursuit.snr
    EXPECT_EQ(state.Turn, 1);
    EXPECT_EQ(state.MapMode, kMapModeNormal);
}

TEST_F(DemoCampaignTest, ThePlayerMayPlayOnOrGoBackToTheTitle) {
    AnswerNextBox(poll, QStringLiteral("このまま続ける"), offered);
    EndTheLastTurn();
    EXPECT_EQ(state.Turn, 48);
    EXPECT_EQ(state.MapMode, kMapModeNormal);

    offered.clear();
    QTimer again;
    AnswerNextBox(again, QStringLiteral("タイトルへ"), offered);
    window.offerWhatNext(GameResult::kDraw);  // a draw names no follow-up
    EXPECT_FALSE(offered.contains(QStringLiteral("次のシナリオへ")));
    EXPECT_EQ(state.MapMode, kMapModeNoGame);
    EXPECT_TRUE(window.mapView()->showingTitle());
}

// Back at the title nothing of the old game is kept: neither its state nor
// its windows nor the models of its 3D view.
TEST_F(DemoCampaignTest, BackAtTheTitleTheOldGameIsGone) {
    AnswerNextBox(poll, QStringLiteral("タイトルへ"), offered);
    ASSERT_TRUE(window.startGame(VELMORA_SOURCE_DIR "/scenarios/demo/Strait/strait.snr", 1));
    window.messageLogWindow()->showLog(state.MessageLog);
    window.palette()->button(PaletteOrder::kFleetInfo)->click();
    state.Turn = state.LastTurn - 1;
    state.PlayerScore = 500;
    window.endTurn();

    GameState fresh;
    fresh.Random = state.Random;
    EXPECT_TRUE(state == fresh);
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow()) {
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
        }
    }
    EXPECT_FALSE(window.unitViewer()->isVisible());
    EXPECT_EQ(window.unitViewer()->loadedShipModels(), 0);
    EXPECT_TRUE(window.mapView()->showingTitle());
}

// The map drawn larger is drawn afresh, not stretched: a symbol's rim keeps
// its own colour across the device pixels of its map pixel. XOR drawings
// over it still take themselves away when drawn again.
TEST(ScaledMapTest, DrawingsAreMadeAtTheViewsScale) {
    GameState state;
    state.MapMode = kMapModeNormal;
    TFleet& f = state.FleetTable[3];
    f.Active = 1;
    f.Position = {300, 200};
    MapView view(state);
    view.resize(1185, 818);  // 1.5 times the map
    view.redraw();
    const QImage& natural = view.picture();
    const QImage shown = view.shownPicture().copy();
    ASSERT_EQ(shown.size(), QSize(1185, 818));
    // The symbol's top rim runs along map row 192, its face below it.
    for (int x = 450; x < 460; ++x) EXPECT_EQ(shown.pixelColor(x, 288), natural.pixelColor(300, 192)) << x;
    EXPECT_EQ(shown.pixelColor(441, 309), natural.pixelColor(294, 206));
    EXPECT_NE(natural.pixelColor(300, 192), natural.pixelColor(294, 206));

    for (int twice = 0; twice < 2; ++twice) {
        for (MapDrawing& d : SectorWedge(f, 60, 2)) view.overlay().Add(std::move(d));
        view.flushOverlay();
        EXPECT_EQ(view.shownPicture() == shown, twice == 1);
    }
}

TEST(CaptionScreenTest, LineIsWhiteOnBlackAroundTheCentre) {
    GameState state;
    MapView view(state);
    view.showCaptionLine(QStringLiteral("第一日 演習開始"));
    const QImage& picture = view.picture();
    EXPECT_EQ(picture.pixelColor(5, 5), Qt::black);
    int white_left = 0;
    int white_right = 0;
    for (int y = 250; y < 295; ++y) {
        for (int x = 300; x < 490; ++x) {
            if (picture.pixelColor(x, y).lightness() > 128) (x < 395 ? white_left : white_right)++;
        }
    }
    EXPECT_GT(white_left, 20);
    EXPECT_GT(white_right, 20);
}

}  // namespace
}  // namespace velmora::map
