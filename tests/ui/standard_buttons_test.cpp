/*
 * Checks that dialog buttons carry Japanese captions, not Qt's English OK and Cancel. Each
 * DialogCase pairs a name with a factory, and INSTANTIATE_TEST_SUITE_P runs AreCaptionedInJapanese
 * once per dialog, using the name as the test's suffix. The confirmation box from
 * MessageWindow::confirm is checked through its modal loop. Further tests check that messages and
 * questions stay on top and that key names stay whole under Qt's Japanese translation.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/about_window.h"
#include "ui/fleet_info_window.h"
#include "ui/message_window.h"
#include "ui/number_window.h"
#include "ui/target_windows.h"
#include "ui/translations.h"
#include "ui/victory_window.h"

namespace velmora::ui {
namespace {

struct DialogCase {
    const char* name;
    // A factory, so each parameterised run builds its own dialog and the unique_ptr owns it.
    std::function<std::unique_ptr<QWidget>()> make;
};

class StandardButtons : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StandardButtons, AreCaptionedInJapanese) {
    const std::unique_ptr<QWidget> dialog = GetParam().make();
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    // Stops a dialog with no buttons from passing without any check.
    ASSERT_FALSE(buttons.isEmpty());
    for (const QAbstractButton* b : buttons) {
        EXPECT_NE(b->text(), QStringLiteral("OK"));
        EXPECT_NE(b->text(), QStringLiteral("Cancel"));
    }
}

template <typename W>
DialogCase Case(const char* name) {
    // Default-constructs a W; the name must be unique and usable as a test name.
    return {name, [] { return std::make_unique<W>(); }};
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, StandardButtons,
    ::testing::Values(Case<MessageWindow>("Message"), Case<NumberWindow>("Number"),
                      Case<TargetListWindow>("TargetList"),
                      Case<AttackTargetWindow>("AttackTarget"),
                      Case<SearchInfoWindow>("SearchInfo"), Case<VictoryWindow>("Victory"),
                      Case<AboutWindow>("About"), Case<FleetInfoWindow>("FleetInfo"),
                      Case<AircraftDataWindow>("AircraftData")),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

// The confirmation box is Qt's own: its buttons are set by hand.
TEST(StandardButtons, ConfirmationBoxToo) {
    MessageWindow window;
    QStringList seen;
    // confirm blocks in its modal box. The queued lambda finds that box, records every caption and
    // clicks the first button so confirm returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QAbstractButton* first = nullptr;
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            seen << b->text();
            if (first == nullptr) first = b;
        }
        first->click();
    });
    window.confirm(QStringLiteral("確認"), QStringLiteral("よろしいですか？"));
    EXPECT_TRUE(seen.contains(QStringLiteral("決定"))) << seen.join(',').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("キャンセル"))) << seen.join(',').toStdString();
}

// The orders palette stays on top: a message or question that did not would
// open behind it, its buttons covered.
TEST(MessagesAndQuestions, StayAboveThePalette) {
    MessageWindow window;
    // Checks the window's own flag; the queued lambda checks the box opened by confirm.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    bool confirmOnTop = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        confirmOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->findChildren<QAbstractButton*>().front()->click();
    });
    window.confirm(QStringLiteral("確認"), QStringLiteral("よろしいですか？"));
    EXPECT_TRUE(confirmOnTop);
}

TEST(KeyNames, AreWholeUnderTheJapaneseTranslation) {
    // Skipped when the catalogue cannot be installed. Otherwise the translated key names must
    // still read "Backspace" and "Shift+U" in full.
    if (!InstallJapaneseTranslations(*qApp)) GTEST_SKIP() << "Qt's Japanese catalogue is missing";
    EXPECT_EQ(QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText),
              QStringLiteral("Backspace"));
    EXPECT_EQ(QKeySequence(QStringLiteral("Shift+U")).toString(QKeySequence::NativeText),
              QStringLiteral("Shift+U"));
}

}  // namespace
}  // namespace velmora::ui
