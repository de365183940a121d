/*
 * Checks that in a BattleWindow a click on the picture moves a waiting serif line on just as a
 * click on the serif box does.
 */
#include "ui/battle_window.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "ui/compressed_image.h"
#include "ui/serif_box.h"
#include "ui_test_input.h"

namespace velmora::ui {
namespace {

using testing::clickAt;

TEST(BattleWindowTest, AClickOnThePictureGoesOnLikeAClickOnTheBox) {
    BattleWindow window;
    window.open();
    int clicks = 0;
    QObject::connect(window.serifBox(), &SerifBox::idle, [&] {
        ++clicks;
        // Each idle from the box clicks the picture; say should then return after exactly one
        // idle.
        clickAt(window.picture(), {200, 200});
    });
    // Only a guard against a hang: the line ends on the first click.
    bool guarded = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guarded = true;
        // Ends the line so a broken click path fails the test instead of blocking say forever.
        window.finish();
    });
    guard.start(10000);
    window.say(QStringLiteral("地上戦解決"));
    EXPECT_FALSE(guarded) << "a click on the picture did not go on";
    EXPECT_EQ(clicks, 1);
    window.finish();
}

}  // namespace
}  // namespace velmora::ui
