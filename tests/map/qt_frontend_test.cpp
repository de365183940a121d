/*
 * Drives the desktop front end wired to a real main window and media player, over one computer
 * fleet at (400, 300) with a designation. Several calls block in their own event loops: the battle
 * report window, the target list and the caption pause. Each test therefore queues timers before
 * the blocking call, and those timers act as the player: they press Esc or Enter, read the list,
 * or click OK. The tests check that lines reach the state's message log, that captions and the
 * turn-end button follow the engine, and that after shutDown no windows appear and questions
 * return their defaults.
 */
#include "map/qt_frontend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "map/main_window.h"
#include "map/map_view.h"
#include "media/media_player.h"
#include "ui/battle_message_window.h"
#include "ui/flat_button.h"
#include "ui/target_windows.h"

namespace velmora::map {
namespace {

// The whole desktop front end over a game in normal mode with a computer
// fleet seen at (400, 300).
class QtFrontendTest : public ::testing::Test {
  protected:
    // Members are built in declaration order (state, window, media, frontend); the frontend takes
    // all three, so they must come first. The window then sends its calls to this frontend.
    QtFrontendTest() : window(state), media(&window), frontend(state, window, media) {
        window.setFrontend(&frontend);
        state.MapMode = kMapModeNormal;
        // A real map picture from the fixture, so that redrawMap paints something other than the
        // caption's black screen.
        state.MapPicture = VELMORA_TEST_DATA "/fixture/Fixture/ShipData/MAP.Bmp";
        TFleet& enemy = state.FleetTable[13];
        enemy.Active = 1;
        enemy.Side = 1;
        enemy.DetectLevel = 2;
        enemy.Position = {400, 300};
        enemy.Designation = "イ";
        window.show();
        window.redrawMap();
    }

    // Sends the map point unchanged as the widget position, with left button down, straight to the
    // map view.
    void ClickMap(Point at) {
        const QPointF local(at.X, at.Y);
        QMouseEvent press(QEvent::MouseButtonPress, local, window.mapView()->mapToGlobal(local),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.mapView(), &press);
    }

    GameState state;
    MainWindow window;
    media::MediaPlayer media;
    QtFrontend frontend;
};

// One Esc in the report window: the rest of the exchange goes by unseen up
// to its summary, and the log still holds every line, in order.
TEST_F(QtFrontendTest, SkippingAnExchangeStillLogsEveryLine) {
    ui::BattleMessageWindow* reports = frontend.battleMessageWindow();
    // Scheduled before the messages: the report window waits in its own loop during the first
    // ShowBattleMessage, and this timer fires there to send one Esc. Giving `reports` as the
    // context drops the timer if that window goes away.
    QTimer::singleShot(30, reports, [reports] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(reports, &escape);
    });
    const std::vector<std::string> lines{"第一艦隊に空襲", "烈風改3機 対 烈風4機",
                                         "流星を2機撃墜しました。", "ship0_1が沈没しました。"};
    for (const std::string& line : lines) frontend.ShowBattleMessage(line);
    bool summaryWaited = false;
    // Notes whether the summary is waiting for a key, even after the skip, then releases it with
    // Enter; if the summary never waited, summaryWaited stays false.
    QTimer::singleShot(30, reports, [reports, &summaryWaited] {
        summaryWaited = reports->isWaiting();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(reports, &enter);
    });
    const std::string summary = "戦闘結果：味方 沈没 1隻／敵（報告） 航空機 2機";
    frontend.ShowBattleSummary(summary);
    EXPECT_TRUE(summaryWaited);

    std::vector<std::string> logged;
    // The expected log is the four skipped lines followed by the summary, in that order.
    for (const LogEntry& entry : state.MessageLog) logged.push_back(entry.Text);
    std::vector<std::string> expected = lines;
    expected.push_back(summary);
    EXPECT_EQ(logged, expected);
}

TEST_F(QtFrontendTest, TheTurnSummaryGoesToTheLogOnly) {
    frontend.LogTurnSummary("ターン結果：味方 損害なし／敵（報告） 損害なし");
    ASSERT_EQ(state.MessageLog.size(), 1u);
    EXPECT_EQ(state.MessageLog[0].Text, "ターン結果：味方 損害なし／敵（報告） 損害なし");
    EXPECT_FALSE(frontend.battleMessageWindow()->isVisible());
}

TEST_F(QtFrontendTest, InspectionClickListsTheFleetAndShowsWhatSearchKnows) {
    QStringList listed;
    // Runs inside the modal loop of the target list that the click opens. ASSERT_NE here leaves
    // only the lambda.
    QTimer::singleShot(0, [&listed] {
        auto* list = qobject_cast<ui::TargetListWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->list()->count(); ++i) listed << list->list()->item(i)->text();
        list->okButton()->click();
    });
    // The click lands 5 pixels right of the fleet and 10 below it, not on its position.
    ClickMap({405, 310});
    EXPECT_EQ(listed, QStringList{QStringLiteral("イ")});
    const auto infos = window.findChildren<ui::SearchInfoWindow*>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos.front()->isVisible());
    infos.front()->cancelButton()->click();
    EXPECT_FALSE(infos.front()->isVisible());
}

TEST_F(QtFrontendTest, CaptionLineWaitsWithTheWindowsLiveThenDrawsOnTheMap) {
    // The 200 ms pause is checked against 190 to allow for timer slack. The 20 ms timer must run
    // during the pause, which shows the wait keeps the event loop going.
    frontend.setCaptionInterval(200);
    bool timerRan = false;
    QTimer::singleShot(20, [&timerRan] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    frontend.ShowCaptionLine("二日目 敵影あり");
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_TRUE(timerRan);
    // The caption leaves the map black; only a later redraw puts the map picture back.
    EXPECT_EQ(window.mapView()->picture().pixelColor(10, 10), Qt::black);
    window.redrawMap();
    EXPECT_NE(window.mapView()->picture().pixelColor(10, 10), Qt::black);
}

TEST_F(QtFrontendTest, CaptionAndTurnEndButtonFollowTheEngine) {
    frontend.SetCaption("Velmora 1ターン 1時 夜間 X:0 Y:0");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora 1ターン 1時 夜間 X:0 Y:0"));
    frontend.SetTurnEndEnabled(false);
    EXPECT_FALSE(window.palette()->button(PaletteOrder::kEndTurn)->isEnabled());
}

TEST_F(QtFrontendTest, AfterShutDownQuestionsTakeTheirDefaultWithoutWindows) {
    // After shutDown, even a 10 s caption interval must not wait. All three calls together take
    // under a second, MessageAsk returns false, and no modal window is left open.
    frontend.shutDown();
    frontend.setCaptionInterval(10000);
    QElapsedTimer clock;
    clock.start();
    frontend.MessageOk("エラー", "x");
    EXPECT_FALSE(frontend.MessageAsk("撤退確認", "x", "はい", "いいえ"));
    frontend.ShowCaptionLine("x");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace velmora::map
