// The combat report window: one line revealed a character at a time,
// dismissed by a click (or Enter / Space). Esc or a right click shows the
// rest of the exchange at once and stops at its summary line; "早送り" lets
// the rest of the reports of this turn end run without waiting, until
// endFastForward(). The pace ("戦闘報告の速さ") is remembered between runs.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QEventLoop;
class QMenu;

namespace velmora::ui {
class FlatButton;
}

namespace velmora::ui {

enum class ReportPace { kStandard, kFast, kInstant };

class BattleMessageWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kRevealMs = 50;
    // 速い: quicker letters, and a line passes on its own after a pause.
    static constexpr int kFastRevealMs = 10;
    static constexpr int kFastHoldMs = 800;

    explicit BattleMessageWindow(QWidget* parent = nullptr);

    using QWidget::show;
    // Shows the text and returns after the person clicked the box (or
    // closed the window).
    void show(const QString& text);

    // The line that closes an exchange: a skip ends here, and it waits for
    // the click at every pace.
    void showSummary(const QString& text);

    // The first `count` characters of `message`, whole characters only.
    static QString revealedPart(const QString& message, int count);

    const QString& message() const { return message_; }
    const QString& shownText() const { return shown_; }
    bool isWaiting() const { return waiting_; }
    // The report area, in window coordinates.
    QRect boxRect() const;

    // The rest of the reports go by without waiting for a click.
    void fastForward();
    // Reports wait for the click again (the turn end is over).
    void endFastForward();
    bool isFastForwarding() const { return fastForward_; }
    // The rest of this exchange goes by at once, up to its summary.
    void skipExchange();
    bool isSkippingExchange() const { return skipExchange_; }

    ReportPace pace() const { return pace_; }
    // Sets and remembers the pace.
    void setPace(ReportPace pace);
    // "戦闘報告の速さ": 標準, 速い, 即時 as a choice of one.
    QMenu* createPaceMenu(QWidget* parent);
    FlatButton* fastForwardButton() const { return fastForwardButton_; }
    // Every report shown since start-up, in order, fast-forwarded ones too.
    const QStringList& history() const { return history_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void present(bool summary);
    void reveal();
    void endWait();

    QTimer timer_;
    QTimer hold_;
    QString message_;
    QString shown_;
    int revealCount_ = 0;
    bool waiting_ = false;
    bool fastForward_ = false;
    bool skipExchange_ = false;
    bool holdAfterReveal_ = false;
    ReportPace pace_ = ReportPace::kStandard;
    QStringList history_;
    FlatButton* fastForwardButton_;
    QEventLoop* loop_ = nullptr;
};

}  // namespace velmora::ui
