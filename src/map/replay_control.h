// "リプレイ": plays an order log back in the windows, turn by turn, with the
// turn ends' reports, captions and battle views as the game showed them;
// pause, one turn at a time, and playing on from any turn. Also
// "不具合報告を保存", which bundles the game for a bug report.
#pragma once

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "frontend/recording_frontend.h"
#include "model/game_state.h"
#include "orders/logged_frontend.h"
#include "orders/orders_script.h"

class QLabel;
class QMenu;
class QPushButton;

namespace velmora::map {

class MainWindow;

class ReplayControl : public QWidget {
    Q_OBJECT

  public:
    ReplayControl(GameState& state, MainWindow& window, LoggedFrontend& frontend);
    ~ReplayControl() override;

    // The "リプレイ" menu: "ログを再生…" and "不具合報告を保存…".
    QMenu* createMenu(QWidget* parent);

    // Starts the game the log (or a bundle's log) names and plays it back;
    // false, with a message, for a file that is no order log.
    bool startReplay(const std::filesystem::path& file);
    // Plays the orders of one turn and its turn end.
    void stepTurn();
    void setPlaying(bool playing);
    // Ends the replay where it stands: the game goes on with the player.
    void continueFromHere();
    bool replaying() const { return player_.has_value(); }

    // Writes a bug report bundle; false (with a message) when it failed.
    bool saveBugReport(const std::filesystem::path& target);

    QPushButton* pauseButton() const { return pause_; }
    QPushButton* stepButton() const { return step_; }
    QPushButton* continueButton() const { return continue_; }

  private:
    void chooseLog();
    void chooseBugReportFile();
    void finished();
    void updateLabel();

    GameState& state_;
    MainWindow& window_;
    LoggedFrontend& frontend_;
    // Hand-written orders queue answers here; a log's own come from the log.
    RecordingFrontend queue_;
    std::ostringstream warnings_;
    std::optional<OrdersPlayer> player_;
    int lastTurn_ = 0;
    bool playing_ = false;
    bool stepping_ = false;
    QTimer timer_;
    QLabel* label_;
    QPushButton* pause_;
    QPushButton* step_;
    QPushButton* continue_;
};

}  // namespace velmora::map
