// The "遊び方" window: F1 and the Help menu open it on the rules, written
// from docs/playing.md; the key list stays one tab away.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest/QTest>

#include "map/key_help.h"
#include "map/main_window.h"
#include "map/map_view.h"

namespace velmora::map {
namespace {

// Returns the first action whose visible text matches exactly, searching every QAction under the
// menu bar (including items inside its menus), or nullptr when none matches.
QAction* MenuItem(MainWindow& window, const QString& text) {
    for (QAction* action : window.menuBar()->findChildren<QAction*>()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

class HelpWindowTest : public ::testing::Test {
  protected:
    // The state member is declared before the window, so it already exists when the window is
    // built from it; showing and activating the window lets key clicks reach its map view.
    HelpWindowTest() : window(state) {
        window.show();
        QApplication::setActiveWindow(&window);
    }

    GameState state;
    MainWindow window;
};

TEST_F(HelpWindowTest, F1OpensTheRules) {
    QTest::keyClick(window.mapView(), Qt::Key_F1);
    KeyHelpWindow* help = window.keyHelpWindow();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("遊び方"));
    EXPECT_EQ(help->page(), KeyHelpWindow::Page::kHowToPlay);
    const QString rules = help->rules()->toPlainText();
    // Each section heading is checked on its own and streamed into the failure message, so a
    // missing section is named in the test output.
    for (const char* section : {"The goal", "Day and night", "Formation and strikes",
                                "Patrol and search aircraft", "Detection levels and designations",
                                "Surface encounters", "Landings and ground combat", "Repair",
                                "Anti-submarine warfare", "Storms"}) {
        EXPECT_TRUE(rules.contains(QString::fromUtf8(section))) << section;
    }
}

TEST_F(HelpWindowTest, TheHelpMenuOpensTheRulesAndTheKeyList) {
    QAction* rules = MenuItem(window, QStringLiteral("遊び方"));
    ASSERT_NE(rules, nullptr);
    rules->trigger();
    KeyHelpWindow* help = window.keyHelpWindow();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->page(), KeyHelpWindow::Page::kHowToPlay);
    // Hiding the help window here means the second menu item must show it again itself; it is the
    // same window object, because the `help` pointer is reused below.
    help->hide();

    QAction* keys = MenuItem(window, QStringLiteral("操作一覧"));
    ASSERT_NE(keys, nullptr);
    keys->trigger();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->page(), KeyHelpWindow::Page::kKeys);
    EXPECT_GT(help->table()->rowCount(), 0);
}

// A menu added later (the sound and replay menus) has its keys listed too.
TEST_F(HelpWindowTest, TheKeyListHoldsTheKeysOfMenusAddedLater) {
    // The window parents and owns the menu, which is added only after the window is built, so the
    // key list must pick up shortcuts when it is opened rather than when the window is
    // constructed.
    auto* menu = new QMenu(QStringLiteral("リプレイ"), &window);
    menu->addAction(QStringLiteral("ログを再生…"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    window.addMenuBeforeAbout(menu);
    MenuItem(window, QStringLiteral("操作一覧"))->trigger();
    const QTableWidget* table = window.keyHelpWindow()->table();
    EXPECT_FALSE(table->findItems(QStringLiteral("ログを再生…"), Qt::MatchExactly).isEmpty());
}

// Checks that the rules text starts with the heading of the playing document.
TEST(HowToPlayText, IsTheDocument) {
    EXPECT_TRUE(howToPlayText().startsWith(QStringLiteral("# How to play Velmora")));
}

}  // namespace
}  // namespace velmora::map
