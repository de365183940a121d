/*
 * Tests the game's dialog windows under Qt. Each test queues actions that run once a blocking call
 * has entered its event loop, then checks what was shown and what the call returned. Helpers send
 * synthetic mouse clicks and key presses straight to widgets. Cases cover centring arithmetic,
 * font resolution and map text drawing. They also cover the message window's one- and two-button
 * forms and the number window's clamping and scroll bar. The rest cover the battle message
 * window's reveal, pacing, skipping and fast-forward, and the conversation window's serif box.
 */
#include "ui/battle_message_window.h"
#include "ui/compressed_image.h"
#include "ui/conversation_window.h"
#include "ui/flat_button.h"
#include "ui/fonts.h"
#include "ui/map_text.h"
#include "ui/message_window.h"
#include "ui/number_window.h"
#include "ui/serif_box.h"
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace velmora::ui {
namespace {

// Runs `step` once the next modal loop (or nested wait) is running.
void whenShown(std::function<void()> step) {
    // A zero-delay timer fires on the next pass of the event loop, which is the loop inside the
    // blocking call made right after, so the step must be queued before that call.
    QTimer::singleShot(0, std::move(step));
}

// Sends press then release synchronously. The release lists no buttons still held, as after a real
// click.
void clickAt(QWidget* widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Each character becomes a press and release carrying the character as text. Digits, letters
// counted from A and '-' get their key codes, and anything else stays Key_unknown.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        int key = Qt::Key_unknown;
        if (c.isDigit()) key = Qt::Key_0 + c.digitValue();
        if (c.isLetter()) key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        if (c == QLatin1Char('-')) key = Qt::Key_Minus;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// ---- placement and fonts ---------------------------------------------------

struct CentreCase {
    // Geometry of the window to centre over, in its own coordinates.
    QRect main;
    QSize own;
    // Expected top-left of the centred window.
    QPoint expected;
};

// Lets gtest print a readable case description when a parameter fails.
void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << c.own.width() << "x" << c.own.height() << " over " << c.main.width() << "x"
        << c.main.height();
}

class Centring : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centring, HalvesTruncateTowardZero) {
    EXPECT_EQ(centredPosition(GetParam().main, GetParam().own), GetParam().expected);
}

// First case: x = 100 + (800 - 300) / 2 = 350 and y = 50 + (600 - 115) / 2 = 50 + 242 = 292.
// Second: (101 - 50) / 2 = 25.5, truncated to 25.
INSTANTIATE_TEST_SUITE_P(Cases, Centring,
                         ::testing::Values(CentreCase{{100, 50, 800, 600}, {300, 115}, {350, 292}},
                                           CentreCase{{0, 0, 101, 101}, {50, 50}, {25, 25}},
                                           // Larger than the main window: -5.5 becomes -5.
                                           CentreCase{{0, 0, 100, 100}, {111, 111}, {-5, -5}}));

class JapaneseFaces : public ::testing::TestWithParam<const char*> {};

TEST_P(JapaneseFaces, ResolveToAnInstalledIpaFont) {
    // Each face name must resolve to an installed family whose name starts with IPA and that has a
    // glyph for the kanji checked below.
    const QFontInfo info(uiFont(GetParam(), 12));
    EXPECT_TRUE(info.family().startsWith(QStringLiteral("IPA"))) << info.family().toStdString();
    EXPECT_TRUE(QFontMetrics(uiFont(GetParam(), 12)).inFont(QChar(0x8266)));  // 艦
}

INSTANTIATE_TEST_SUITE_P(Faces, JapaneseFaces, ::testing::Values(kMincho, kPMincho, kPGothic));

TEST(MapText, TopLeftCornerAtThePointWithNoBackground) {
    QImage canvas(120, 60, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    DrawMapText(canvas, 30, 20, QStringLiteral("艦隊"), Qt::red, 12);
    // The scan below finds the bounding box of every non-blue pixel. Allowing for side bearing and
    // the gap above the glyphs, its top-left must fall within a few pixels right of and below (30,
    // 20).
    int left = canvas.width(), top = canvas.height();
    bool anyRed = false;
    bool backgroundKept = true;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QColor c = canvas.pixelColor(x, y);
            if (c == QColor(Qt::blue)) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            if (c.red() > 200 && c.blue() < 60) anyRed = true;
            if (c.green() > 60) backgroundKept = false;  // only red ink blends over blue
        }
    }
    EXPECT_TRUE(anyRed);
    EXPECT_TRUE(backgroundKept);
    EXPECT_GE(left, 30);
    EXPECT_LE(left, 33);
    EXPECT_GE(top, 20);
    EXPECT_LE(top, 26);
}

// ---- message window ---------------------------------------------------------

TEST(MessageWindow, NoticeShowsOneButtonAtItsPlace) {
    // The step records state inside showOk's loop and clicks the left button to end it.
    MessageWindow window;
    bool rightVisible = true;
    QPoint leftAt;
    QString caption;
    whenShown([&] {
        rightVisible = window.rightButton()->isVisible();
        leftAt = window.leftButton()->pos();
        caption = window.windowTitle();
        window.leftButton()->click();
    });
    window.showOk(QStringLiteral("エラー"), QStringLiteral("ファイルがありません"));
    EXPECT_FALSE(rightVisible);
    EXPECT_FALSE(window.rightButton()->isEnabled());
    // In the one-button form the left button sits at (80, 48), and the right one is hidden and
    // disabled.
    EXPECT_EQ(leftAt, QPoint(80, 48));
    EXPECT_EQ(caption, QStringLiteral("エラー"));
    EXPECT_EQ(window.textLabel()->text(), QStringLiteral("ファイルがありません"));
}

TEST(MessageWindow, QuestionAfterANoticeShowsBothButtonsThenResetsCaptions) {
    MessageWindow window;
    // A notice first, so the question must bring back the right button that showOk hid.
    whenShown([&] { window.leftButton()->click(); });
    window.showOk(QStringLiteral("報告"), QStringLiteral("了解"));

    QString left, right;
    bool rightVisible = false;
    QPoint leftAt, rightAt;
    whenShown([&] {
        left = window.leftButton()->text();
        right = window.rightButton()->text();
        rightVisible = window.rightButton()->isVisible() && window.rightButton()->isEnabled();
        leftAt = window.leftButton()->pos();
        rightAt = window.rightButton()->pos();
        window.rightButton()->click();
    });
    EXPECT_FALSE(window.ask(QStringLiteral("質問"), QStringLiteral("撤退しますか？"),
                            QStringLiteral("はい"), QStringLiteral("いいえ")));
    EXPECT_EQ(left, QStringLiteral("はい"));
    EXPECT_EQ(right, QStringLiteral("いいえ"));
    EXPECT_TRUE(rightVisible);
    // With two buttons, the left moves to (16, 48) and the right appears at (208, 48). The right
    // click makes ask return false, and afterwards both captions are back to their defaults.
    EXPECT_EQ(leftAt, QPoint(16, 48));
    EXPECT_EQ(rightAt, QPoint(208, 48));
    EXPECT_EQ(window.leftButton()->text(), QStringLiteral("決定"));
    EXPECT_EQ(window.rightButton()->text(), QStringLiteral("キャンセル"));

    // The rules' "OK" / "Cancel" are shown in Japanese.
    whenShown([&] {
        left = window.leftButton()->text();
        right = window.rightButton()->text();
        window.leftButton()->click();
    });
    EXPECT_TRUE(window.ask(QStringLiteral("質問"), QStringLiteral("続けますか？"),
                           QStringLiteral("OK"), QStringLiteral("Cancel")));
    EXPECT_EQ(left, QStringLiteral("決定"));
    EXPECT_EQ(right, QStringLiteral("キャンセル"));
}

TEST(MessageWindow, ClosingAQuestionFromTheFrameAnswersNo) {
    MessageWindow window;
    // The first ask answers yes, showing the window is reused after a true answer before the frame
    // close is tried.
    whenShown([&] { window.leftButton()->click(); });
    EXPECT_TRUE(window.ask(QStringLiteral("質問"), QStringLiteral("一"), QStringLiteral("はい"),
                           QStringLiteral("いいえ")));
    whenShown([&] { window.close(); });
    EXPECT_FALSE(window.ask(QStringLiteral("質問"), QStringLiteral("二"), QStringLiteral("はい"),
                            QStringLiteral("いいえ")));
}

TEST(MessageWindow, ButtonsTakeTheBackgroundColourAndTheBoxIsCentred) {
    QWidget main;
    main.setGeometry(100, 80, 790, 545);
    MessageWindow window(&main);
    const QImage picture = loadBackground(QStringLiteral(":/backgrounds/message.vci"));
    ASSERT_FALSE(picture.isNull());
    QPoint at;
    whenShown([&] {
        at = window.frameGeometry().topLeft();
        window.leftButton()->click();
    });
    window.showOk(QStringLiteral("報告"), QStringLiteral("了解"));
    // The expected face colour is the background picture's pixel 10 from the right on the top row.
    // The box's frame must sit where centredPosition puts it over the main window's frame.
    const QColor expected = picture.pixelColor(picture.width() - 10, 0);
    EXPECT_EQ(window.leftButton()->faceColour(), expected);
    EXPECT_EQ(window.rightButton()->faceColour(), expected);
    EXPECT_EQ(at, centredPosition(main.frameGeometry(), window.frameGeometry().size()));
}

// ---- number window ----------------------------------------------------------

struct NumberCase {
    const char* name;
    const char* start;
    int maximum;
    const char* typed;
    bool pressOk;
    // Expected return of ask: true only when OK was pressed.
    bool result;
    // Expected value string after ask, which overwrites value only when it accepts.
    const char* value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class AskNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AskNumber, ClampsTypedNumbersAndKeepsTheValueOnCancel) {
    const NumberCase& c = GetParam();
    NumberWindow window;
    QString shown;
    whenShown([&] {
        typeInto(window.edit(), QString::fromUtf8(c.typed));
        shown = window.edit()->text();
        (c.pressOk ? window.okButton() : window.cancelButton())->click();
    });
    QString value = QString::fromUtf8(c.start);
    EXPECT_EQ(window.ask(QStringLiteral("発進"), QStringLiteral("機数を入力"), value, c.maximum),
              c.result);
    EXPECT_EQ(value, QString::fromUtf8(c.value));
    // Only a number above the maximum shows a clamped figure in the edit. "-2" parses to -2 and
    // "ab" to 0, so neither enters this check.
    if (c.result && QString::fromUtf8(c.typed).toInt() > c.maximum) {
        EXPECT_EQ(shown, QString::fromUtf8(c.value));  // the box shows the clamped number
    }
}

// "25" against maximum 10 is clamped to "10". Letters and a minus sign leave the start value "3".
// "0" is accepted, and cancel returns false with "3" kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, AskNumber,
    ::testing::Values(NumberCase{"within_range", "3", 10, "7", true, true, "7"},
                      NumberCase{"above_maximum", "3", 10, "25", true, true, "10"},
                      // Already at the maximum the scroll bar reports no change.
                      NumberCase{"above_maximum_from_maximum", "10", 10, "25", true, true, "10"},
                      NumberCase{"letters_ignored", "3", 10, "ab", true, true, "3"},
                      NumberCase{"negative_ignored", "3", 10, "-2", true, true, "3"},
                      NumberCase{"zero", "3", 10, "0", true, true, "0"},
                      NumberCase{"cancel_keeps_value", "3", 10, "7", false, false, "3"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(AskNumberWindow, ScrollBarStartsAtTheValueAndWritesItsPosition) {
    NumberWindow window;
    int startPosition = -1;
    int maximum = -1;
    QString edited;
    whenShown([&] {
        startPosition = window.scrollBar()->value();
        maximum = window.scrollBar()->maximum();
        // Moving the scroll bar writes its position into the edit, and OK hands that text back
        // through value.
        window.scrollBar()->setValue(6);
        edited = window.edit()->text();
        window.okButton()->click();
    });
    QString value = QStringLiteral("4");
    EXPECT_TRUE(window.ask(QStringLiteral("発進"), QStringLiteral("機数"), value, 12));
    // The scroll bar starts at the incoming value and takes ask's maximum as its range.
    EXPECT_EQ(startPosition, 4);
    EXPECT_EQ(maximum, 12);
    EXPECT_EQ(edited, QStringLiteral("6"));
    EXPECT_EQ(value, QStringLiteral("6"));
}

// ---- battle message window --------------------------------------------------

struct RevealCase {
    const char* message;
    int count;
    const char* shown;
};

void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.message << " / " << c.count; }

class BattleReveal : public ::testing::TestWithParam<RevealCase> {};

TEST_P(BattleReveal, RevealsWholeCharacters) {
    // Counts are whole characters, not UTF-16 units, so the surrogate pair in "𠮷" is never split.
    // A count past the end gives the whole message, and 0 gives nothing.
    EXPECT_EQ(BattleMessageWindow::revealedPart(QString::fromUtf8(GetParam().message), GetParam().count),
              QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleReveal,
                         ::testing::Values(RevealCase{"敵艦撃沈", 0, ""}, RevealCase{"敵艦撃沈", 2, "敵艦"},
                                           RevealCase{"敵艦撃沈", 9, "敵艦撃沈"},
                                           RevealCase{"𠮷野丸 hit", 1, "𠮷"},
                                           RevealCase{"𠮷野丸 hit", 2, "𠮷野"},
                                           RevealCase{"A𠮷", 2, "A𠮷"}));

TEST(BattleMessageWindow, RevealsOneMoreCharacterPerTickUntilTheClick) {
    BattleMessageWindow window;
    std::vector<QString> seen;
    QTimer watch;
    watch.setInterval(10);
    // Polls every 10 ms, keeps each change of the shown text, and clicks once at least six UTF-16
    // units are out.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.empty() || seen.back() != window.shownText()) seen.push_back(window.shownText());
        if (window.shownText().size() >= 6) clickAt(&window, {20, 20});
    });
    watch.start();
    window.show(QStringLiteral("𠮷野丸に命中"));
    watch.stop();

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isWaiting());
    // Show appends " Clic Here" to the message it reveals.
    EXPECT_EQ(window.message(), QStringLiteral("𠮷野丸に命中 Clic Here"));
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(window.message().startsWith(seen[i]));
        // No snapshot may end halfway through a surrogate pair.
        EXPECT_FALSE(!seen[i].isEmpty() && seen[i].back().isHighSurrogate()) << i;
        if (i > 0) {
            const qsizetype grew = seen[i].toUcs4().size() - seen[i - 1].toUcs4().size();
            EXPECT_GE(grew, 1);
            EXPECT_LE(grew, 2);  // a busy machine may let two ticks pass between looks
        }
    }
    // The click came before the whole report was out.
    EXPECT_LT(window.shownText().size(), window.message().size());
}

TEST(BattleMessageWindow, ClosingTheWindowEndsTheWait) {
    BattleMessageWindow window;
    // Closing from a timer is the only thing that ends this show's wait.
    QTimer::singleShot(60, &window, [&] { window.close(); });
    window.show(QStringLiteral("敵機撃墜"));
    EXPECT_FALSE(window.isWaiting());
    EXPECT_FALSE(window.isVisible());
}

TEST(BattleMessageWindow, ReportFromInsideAnotherReportsWaitEndsWithOneClick) {
    BattleMessageWindow window;
    bool innerReturned = false;
    // A second show starts inside the first one's wait; one click then lets both return, and the
    // window keeps the second message.
    QTimer::singleShot(30, &window, [&] {
        QTimer::singleShot(60, &window, [&] { clickAt(&window, {20, 20}); });
        window.show(QStringLiteral("第二報"));
        innerReturned = true;
    });
    window.show(QStringLiteral("第一報"));
    EXPECT_TRUE(innerReturned);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.message(), QStringLiteral("第二報 Clic Here"));
}

TEST(BattleMessageWindow, FastForwardPassesTheRestOfTheTurnEndWithoutClicks) {
    BattleMessageWindow window;
    // The fast-forward button ends the first wait; later shows return at once while fast-forward
    // lasts, yet each still goes into the history.
    QTimer::singleShot(30, &window, [&] { window.fastForwardButton()->click(); });
    window.show(QStringLiteral("第一報"));
    EXPECT_TRUE(window.isFastForwarding());
    // No click arrives for these: they must not wait.
    window.show(QStringLiteral("第二報"));
    window.show(QStringLiteral("第三報"));
    EXPECT_EQ(window.history(),
              QStringList({QStringLiteral("第一報"), QStringLiteral("第二報"), QStringLiteral("第三報")}));

    // Turning fast-forward off hides the window, and the next show waits again, ended here by
    // Return.
    window.endFastForward();
    EXPECT_FALSE(window.isFastForwarding());
    EXPECT_FALSE(window.isVisible());
    bool waited = false;
    QTimer::singleShot(30, &window, [&] {
        waited = window.isWaiting();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
    });
    window.show(QStringLiteral("次のターン"));
    EXPECT_TRUE(waited);
}

// Esc or a right click: the rest of the exchange at once, then its summary
// waits for the click.
TEST(BattleMessageWindow, EscapeOrARightClickSkipsToTheSummary) {
    for (const bool rightClick : {false, true}) {
        SCOPED_TRACE(rightClick ? "right click" : "Esc");
        BattleMessageWindow window;
        QTimer::singleShot(30, &window, [&] {
            if (rightClick) {
                const QPointF at(20, 20);
                QMouseEvent press(QEvent::MouseButtonPress, at, window.mapToGlobal(at),
                                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
                QApplication::sendEvent(&window, &press);
            } else {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&window, &escape);
            }
        });
        window.show(QStringLiteral("敵機来襲"));
        // Skipping is an exchange-level state apart from fast-forward. The summary ends it, and
        // all three lines stay in the history.
        EXPECT_TRUE(window.isSkippingExchange());
        EXPECT_FALSE(window.isFastForwarding());
        window.show(QStringLiteral("流星を2機撃墜しました。"));  // passes without a click
        bool waited = false;
        QTimer::singleShot(30, &window, [&] {
            waited = window.isWaiting();
            clickAt(&window, {20, 20});
        });
        window.showSummary(QStringLiteral("戦闘結果：味方 損害なし／敵（報告） 航空機 2機"));
        EXPECT_TRUE(waited);
        EXPECT_FALSE(window.isSkippingExchange());
        EXPECT_EQ(window.history().size(), 3);
    }
}

TEST(BattleMessageWindow, AtTheInstantPaceOnlyTheSummaryWaits) {
    BattleMessageWindow window;
    // The pace is shared by all windows, as the check at the end shows, so this test puts back the
    // standard pace before it ends.
    window.setPace(ReportPace::kInstant);
    window.show(QStringLiteral("第一報"));
    window.show(QStringLiteral("第二報"));
    bool waited = false;
    QString shown;
    QTimer::singleShot(30, &window, [&] {
        waited = window.isWaiting();
        shown = window.shownText();
        clickAt(&window, {20, 20});
    });
    window.showSummary(QStringLiteral("戦闘結果：味方 損害なし／敵（報告） 損害なし"));
    EXPECT_TRUE(waited);
    // The whole line at once, not a letter at a time.
    EXPECT_EQ(shown, QStringLiteral("戦闘結果：味方 損害なし／敵（報告） 損害なし Clic Here"));
    EXPECT_EQ(window.history().size(), 3);
    // The choice is remembered for the next window (the next run).
    EXPECT_EQ(BattleMessageWindow().pace(), ReportPace::kInstant);
    window.setPace(ReportPace::kStandard);
}

TEST(BattleMessageWindow, TheFastPaceMovesOnWithoutAClick) {
    BattleMessageWindow window;
    window.setPace(ReportPace::kFast);
    // At the fast pace, show returns on its own once the full text, suffix included, is shown.
    window.show(QStringLiteral("第一報"));  // returns once the line has been read
    EXPECT_FALSE(window.isWaiting());
    EXPECT_EQ(window.shownText(), QStringLiteral("第一報 Clic Here"));
    window.setPace(ReportPace::kStandard);
}

// ---- conversation window ----------------------------------------------------

TEST(ConversationWindow, BoxIsFiftyOneByNineCells) {
    ConversationWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("会話"));
    // 788 by 148 pixels holding 459 = 51 × 9 cells, and the box does not stop by itself.
    EXPECT_EQ(window.serifBox()->size(), QSize(788, 148));
    EXPECT_EQ(window.serifBox()->grid().cellsPerPage(), 459);
    EXPECT_FALSE(window.serifBox()->autoStop());
}

TEST(ConversationWindow, SayTextReturnsAfterTheClickThrough) {
    ConversationWindow window;
    window.open();
    SerifBox* box = window.serifBox();
    box->setWaitTime(0);
    int clicks = 0;
    // Each idle clicks the box once. sayText returns after that single click with the box stopped
    // and the second character in cell 1.
    QObject::connect(box, &SerifBox::idle, [&] {
        ++clicks;
        clickAt(box, {30, 30});
    });
    window.sayText(QStringLiteral("艦長、敵艦隊を発見しました。"));
    EXPECT_TRUE(box->isStopped());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box->cells().cell(1), QStringLiteral("艦"));

    // Closing hides the window and empties the box's cell total.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(box->total(), 0);
}

TEST(ConversationWindow, ClosingDuringALineEndsIt) {
    ConversationWindow window;
    window.open();
    window.serifBox()->setWaitTime(0);
    // Closing the window from the idle handler ends sayText and leaves the box stopped.
    QObject::connect(window.serifBox(), &SerifBox::idle, &window, [&] { window.close(); });
    window.sayText(QStringLiteral("通信終わり"));
    EXPECT_TRUE(window.serifBox()->isStopped());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace velmora::ui
