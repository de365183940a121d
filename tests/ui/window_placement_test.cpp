#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>

namespace velmora::ui {
namespace {

struct PlaceCase {
    const char* name;
    QPoint designed;  // on a 1024 x 768 desktop, from the main window
    QSize size;
};

class DesignedPlace : public ::testing::TestWithParam<PlaceCase> {};

// The rules place some windows for a 1024 x 768 desktop (the battle report
// at (158, 703)); on a smaller screen they stay whole, frame included, and
// leave the main window's status line in sight.
TEST_P(DesignedPlace, StaysOnScreenAndOffTheStatusLine) {
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    main.statusBar()->showMessage(QStringLiteral("右クリックで終了"));
    const QRect area = main.screen()->availableGeometry();
    main.setGeometry(area.left(), area.top(), std::min(area.width(), 790), area.height());
    main.show();
    QDialog window(&main);
    window.resize(GetParam().size);

    placeOnScreen(&window, fromMainWindow(&window, GetParam().designed));
    const QRect placed(window.pos(), window.size() + kWindowFrame);
    EXPECT_TRUE(area.contains(placed)) << placed.y() << "+" << placed.height();
    const QRect line(main.statusBar()->mapToGlobal(QPoint(0, 0)), main.statusBar()->size());
    EXPECT_FALSE(placed.intersects(line)) << placed.bottom() << " over " << line.top();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DesignedPlace,
    ::testing::Values(PlaceCase{"BattleReport", {158, 703}, {460, 60}},
                      PlaceCase{"Conversation", {160, 530}, {560, 180}},
                      PlaceCase{"FarRight", {2000, 100}, {300, 120}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(DesignedPlace, CountsFromTheMainWindow) {
    QMainWindow main;
    main.move(40, 30);
    QDialog window(&main);
    EXPECT_EQ(fromMainWindow(&window, QPoint(158, 100)), main.frameGeometry().topLeft() + QPoint(158, 100));
}

}  // namespace
}  // namespace velmora::ui
