/*
 * Tests for the victory, about, fleet information, unit data and aircraft windows, each driven
 * through its own modal loop. A test that shows a window first queues a zero-delay
 * QTimer::singleShot and then makes the blocking call (show, exec, showOwnFleets or showShipData).
 * The queued lambda runs inside that window's loop, reads its widgets and closes it, so the call
 * returns and the test checks what was captured. A singleShot queued from inside such a lambda
 * runs in whichever loop spins next, for example a child window opened by a click. OwnFleetWindows
 * builds a fresh GameState for each test, with one active player fleet of a battleship and a
 * destroyer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "model/version.h"
#include "ui/about_window.h"
#include "ui/flat_button.h"
#include "ui/fleet_info_window.h"
#include "ui/victory_window.h"
#include "ui_test_input.h"

namespace velmora::ui {
namespace {

// ---- 勝利 -----------------------------------------------------------------

TEST(VictoryWindow, ShowsEveryFigureInItsHalfUnderTheOutcome) {
    // Each side gets different figures, so a value shown in the wrong half fails. Sunk and Damaged
    // are indexed [half][ship type], and the expectations below pair type 1 with carriers, 2 with
    // battleships, 4 with destroyers and 5 with transports.
    VictoryReport report;
    report.Outcome = "プレイヤー側勝利";
    report.Totals = {250, 120};
    report.LandingShown = {-15, 30};
    report.Sunk[0][1] = 1;  // a player's carrier lost: left half
    report.Sunk[1][4] = 3;  // computer destroyers lost: right half
    report.Damaged[0][5] = 2;
    report.Damaged[1][2] = 4;
    report.CapturePoints = {500, 0};
    report.AircraftLosses = {7, 11};
    report.SunkNames[0] = {"赤城"};
    report.SunkNames[1] = {"敵駆逐艦1", "敵駆逐艦2", "敵駆逐艦3"};

    VictoryWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("勝利"));
    QString titleWhileShown;
    // The title is read from inside show's loop, where it has been set from the outcome. Clicking
    // the close button ends that loop so show returns.
    QTimer::singleShot(0, &window, [&] {
        titleWhileShown = window.windowTitle();
        window.closeButton()->click();
    });
    window.show(report);
    EXPECT_EQ(titleWhileShown, QStringLiteral("プレイヤー側勝利"));
    // The outcome is also the window's headline, not only its title.
    EXPECT_EQ(window.headline()->text(), QStringLiteral("プレイヤー側勝利"));

    struct Expect {
        int half;
        const char* label;
        const char* value;
    };
    // Each row label is looked up in each half. Untouched entries such as the computer's sunk
    // carriers must read "0", not blank.
    for (const Expect& e : {Expect{0, "得点", "250"}, Expect{1, "得点", "120"},
                            Expect{0, "揚陸ポイント", "-15"}, Expect{1, "揚陸ポイント", "30"},
                            Expect{0, "沈没艦空母", "1"}, Expect{1, "沈没艦空母", "0"},
                            Expect{1, "沈没艦駆逐艦", "3"}, Expect{0, "損傷艦輸送船", "2"},
                            Expect{1, "損傷艦戦艦", "4"}, Expect{0, "敵基地制圧得点", "500"},
                            Expect{0, "航空機損害", "7"}, Expect{1, "航空機損害", "11"}}) {
        EXPECT_EQ(window.valueOf(e.half, QString::fromUtf8(e.label)), QString::fromUtf8(e.value))
            << e.half << " " << e.label;
    }
    // ASSERT stops the test here, so item(0) below is never read from an empty list.
    ASSERT_EQ(window.sunkList(0)->count(), 1);
    EXPECT_EQ(window.sunkList(0)->item(0)->text(), QStringLiteral("赤城"));
    EXPECT_EQ(window.sunkList(1)->count(), 3);

    // A second evaluation shows its own lists, not the old ones as well.
    report.SunkNames[0].clear();
    // fill refreshes the widgets without showing the window or entering a loop.
    window.fill(report);
    EXPECT_EQ(window.sunkList(0)->count(), 0);
}

TEST(VictoryWindow, HeadingsAreThoseOfBothSides) {
    VictoryWindow window;
    QStringList texts;
    // The window is never shown, so these headings must exist from construction.
    for (QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
    for (const char* heading :
         {"プレイヤー得点", "コンピュター得点", "揚陸ポイント", "沈没艦", "損傷艦", "空母", "戦艦",
          "巡洋艦", "駆逐艦", "輸送船", "敵基地制圧得点", "航空機損害"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(heading))) << heading;
    }
}

// ---- バージョン情報 ----------------------------------------------------------

TEST(AboutWindow, ShowsTitleVersionAndCreditsAndCloses) {
    AboutWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(window.titleLabel()->text(), QStringLiteral("Velmora"));
    // The version label is "Version", an ideographic space (U+3000), then kVersionNumber.
    EXPECT_EQ(window.versionLabel()->text(),
              QString::fromUtf8("Version\u3000") + QString::fromLatin1(kVersionNumber.data()));
    EXPECT_EQ(window.creditsLabel()->text(), QStringLiteral("Velmora developers"));
    // The OK click is queued before exec, so exec returns Accepted instead of blocking.
    QTimer::singleShot(0, &window, [&] { window.okButton()->click(); });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
}

// ---- 艦隊情報 / ユニットデ－タ / 航空機データ --------------------------------------

class OwnFleetWindows : public ::testing::Test {
  protected:
    // Ship classes 1 to 7 are indexed by type, each with durability 66. MapMode 1 lets the fleet
    // window open; NothingOpensWhileNoGameRuns sets it to 0.
    void SetUp() override {
        state = std::make_unique<GameState>();
        for (int type = 1; type <= 7; ++type) {
            TShip& c = state->ShipClassTable[static_cast<std::size_t>(type)];
            c.ClassIndex = type;
            c.Durability = 66;
        }
        state->ShipClassTable[kBattleship].Name = "大和";
        state->AircraftTypeTable[3].Name = "零戦";
        state->AircraftTypeTable[3].AttackPower = 25;
        state->MapMode = 1;
        TFleet& f = state->FleetTable[0];
        f.Active = 1;
        f.Side = 0;
        f.Name = "第一艦隊";
        f.Commander = "伊藤";
        f.Speed = 27;
        f.AirTypes = {0, 0, 0, 255, 255, 255};
        AddShip(f, kBattleship, "大和");
        AddShip(f, kDestroyer, "雪風");
        // Slot values of 255 come out as empty slots: AircraftButtonsNameTheTypesAndOpenTheirData
        // expects button 1 to be blank and disabled.
        f.Ships[0].AircraftTypesAboard = {3, 255, 255};
    }

    // Appends at index ShipCount and then increments it, so the order of calls is the ship order.
    // Speed 27 matches the fleet's speed.
    static void AddShip(TFleet& f, int type, const char* name) {
        TShip& s = f.Ships[static_cast<std::size_t>(f.ShipCount++)];
        s.ClassIndex = type;
        s.Name = name;
        s.Speed = 27;
    }

    std::unique_ptr<GameState> state;
};

// The outer ring reaches past the formation view's edges: every ship
// picture there is still seen whole.
TEST_F(OwnFleetWindows, FormationShowsTheShipsOfTheOuterRingWhole) {
    // A 60 x 10 hull in the middle of a clear picture, as the models give.
    setUnitPictureSource([](StandInPicture::Kind, int, QSize size) {
        // Transparent picture of the requested size with a 60 x 10 red hull at its centre.
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(QRect(QPoint(size.width() / 2 - 30, size.height() / 2 - 5),
                                          QSize(60, 10)),
                                    Qt::red);
        return picture;
    });
    TFleet& f = state->FleetTable[0];
    f.ShipCount = 0;
    for (int i = 0; i < 4; ++i) AddShip(f, kDestroyer, "雪風");  // top, right, bottom, left
    FormationView view;
    view.showFleet(*state, 0);
    // The view is grabbed without being shown. The picture source is reset straight after, so
    // later tests get the usual pictures.
    const QImage shown = view.grab().toImage();
    setUnitPictureSource(nullptr);
    // Exact count: 4 ships x 60 x 10 = 2400 red pixels. Any hull clipped at the view's edge lowers
    // it.
    int hull = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) hull += shown.pixelColor(x, y) == Qt::red;
    }
    EXPECT_EQ(hull, 4 * 60 * 10);
}

TEST_F(OwnFleetWindows, NothingOpensWhileNoGameRuns) {
    state->MapMode = 0;
    FleetInfoWindow window;
    bool opened = false;
    // opened records any true emission. The guard timer closes the window if it opens anyway, so
    // the test cannot block.
    QObject::connect(&window, &FleetInfoWindow::openChanged, [&](bool open) { opened |= open; });
    QTimer guard;  // closes the window should it open after all
    QObject::connect(&guard, &QTimer::timeout, &window, &QDialog::close);
    guard.start(0);
    window.showOwnFleets(*state);
    EXPECT_FALSE(opened);
}

TEST_F(OwnFleetWindows, TreeListsTheFleetAndAShipDoubleClickOpensItsData) {
    testing::HangGuard guard;
    FleetInfoWindow window;
    QStringList fleets;
    QString shipName;
    int marks = -1;
    bool checkMark = false;
    bool stayedOpen = false;
    // checkMark holds the last emitted state, so false at the end means a closing emission
    // followed the opening one.
    QObject::connect(&window, &FleetInfoWindow::openChanged, [&](bool open) { checkMark = open; });
    QTimer::singleShot(0, &window, [&] {
        QTreeWidget* tree = window.tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            fleets << tree->topLevelItem(i)->text(0);
        marks = static_cast<int>(window.formation()->marks().size());
        // child(1) is the destroyer, the second ship added in SetUp.
        QTreeWidgetItem* ship = tree->topLevelItem(0)->child(1);
        tree->setCurrentItem(ship);
        testing::doubleClickAt(tree->viewport(), tree->visualItemRect(ship).center());
        // Runs inside the ship window, which opens once the click is handled.
        QTimer::singleShot(0, &window, [&] {
            shipName = window.unitDataWindow()->valueOf("艦名");
            window.unitDataWindow()->close();
        });
        // Back in the fleet window once the ship window has closed.
        QTimer::singleShot(0, &window, [&] {
            stayedOpen = window.isVisible();
            window.close();
        });
    });
    window.showOwnFleets(*state);
    // One top-level row per active fleet: name, commander with the command suffix, then speed.
    EXPECT_EQ(fleets, QStringList{QStringLiteral("第一艦隊 伊藤指揮 速力27")});
    EXPECT_EQ(marks, 2);  // battleship and destroyer
    EXPECT_EQ(shipName, QStringLiteral("雪風"));
    EXPECT_TRUE(stayedOpen);  // the ship window closed alone
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(checkMark);
    EXPECT_EQ(window.tree()->topLevelItemCount(), 0);  // emptied on hide
}

TEST_F(OwnFleetWindows, StanceLabelAfterTheButtonAndWhenOpenedAgain) {
    UnitDataWindow window;
    QString afterPatrol, afterAlert, reopened;
    QTimer::singleShot(0, &window, [&] {
        // Each button changes the shown stance label at once.
        window.patrolButton()->click();
        afterPatrol = window.valueOf("戦闘状態");
        window.alertButton()->click();
        afterAlert = window.valueOf("戦闘状態");
        window.close();
    });
    // Closing without scuttling makes showShipData return false.
    EXPECT_FALSE(window.showShipData(*state, 0, 1));
    QTimer::singleShot(0, &window, [&] {
        reopened = window.valueOf("戦闘状態");
        window.close();
    });
    // Reopening reads the stance from the state again, where CombatStance is still 0, so the last
    // button's label is not kept.
    window.showShipData(*state, 0, 1);
    EXPECT_EQ(afterPatrol, QStringLiteral("対潜哨戒"));
    EXPECT_EQ(afterAlert, QStringLiteral("対空哨戒"));
    EXPECT_EQ(reopened, QStringLiteral("対空警戒"));
    EXPECT_EQ(state->FleetTable[0].Ships[1].CombatStance, 0);
}

TEST_F(OwnFleetWindows, AircraftButtonsNameTheTypesAndOpenTheirData) {
    testing::HangGuard guard;
    UnitDataWindow window;
    QString caption, attack;
    bool emptyEnabled = true;
    QTimer::singleShot(0, &window, [&] {
        caption = window.aircraftButton(0)->text();
        // Set to true if slot 1, which holds 255, is either enabled or captioned.
        emptyEnabled =
            window.aircraftButton(1)->isEnabled() || !window.aircraftButton(1)->text().isEmpty();
        // The aircraft window's loop runs this.
        QTimer::singleShot(0, &window, [&] {
            // "25" comes from AircraftTypeTable[3].AttackPower, the type in slot 0.
            attack = window.aircraftWindow()->valueOf("攻撃力");
            window.aircraftWindow()->closeButton()->click();
            window.close();
        });
        window.aircraftButton(0)->click();
    });
    window.showShipData(*state, 0, 0);
    EXPECT_EQ(caption, QStringLiteral("零戦"));
    EXPECT_FALSE(emptyEnabled);
    EXPECT_EQ(attack, QStringLiteral("25"));
}

// The question's answer: OK scuttles, cancel leaves the ship and the window.
TEST_F(OwnFleetWindows, ScuttleAsksFirstThenAddsThePointsAndClosesTheShipWindow) {
    testing::HangGuard guard;
    UnitDataWindow window;
    QString question;
    // Queues a lambda that finds the open message box, records its text and presses the given
    // button. button is captured by value because it does not outlive answer.
    auto answer = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, &window, [&question, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(button)->click();
        });
    };
    // Cancel first: the window stays open with both ships. Then OK scuttles, which closes the
    // window and ends showShipData.
    QTimer::singleShot(0, &window, [&] {
        answer(QMessageBox::Cancel);
        window.scuttleButton()->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(state->FleetTable[0].ShipCount, 2);
        answer(QMessageBox::Ok);
        window.scuttleButton()->click();
    });
    // showShipData returns true once the ship has been scuttled.
    EXPECT_TRUE(window.showShipData(*state, 0, 0));  // the battleship, class durability 66
    EXPECT_TRUE(question.contains(QStringLiteral("自沈させますか"))) << question.toStdString();
    EXPECT_EQ(state->ScuttleTally[1], 60);
    EXPECT_EQ(state->FleetTable[0].ShipCount, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(OwnFleetWindows, AMissingShipOpensNothing) {
    UnitDataWindow window;
    // Index 5 is past ShipCount 2: the call returns false without showing anything.
    EXPECT_FALSE(window.showShipData(*state, 0, 5));
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace velmora::ui
