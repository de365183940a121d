/*
 * A modal dialog for splitting ships between two fleets. Each of its two columns has a commander
 * box, a fleet-name box and a ship list; arrow buttons move the picked ship across, and a decide
 * button ends the dialog. run copies the session, fills the boxes and lists from it and blocks in
 * exec. On decide it hands the edited names to Decide. Close runs in every case, after which the
 * session and state are cleared. Picks and moves are all kept by the session, and the window only
 * rebuilds its lists from the session after a successful move.
 */
#include "ui/reorganisation_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "ui/flat_button.h"
#include "ui/window_look.h"
#include "ui/window_placement.h"

namespace velmora::ui {
namespace {

constexpr QSize kOuterSize{355, 341};
constexpr int kColumnWidth = 120;
constexpr int kLeftColumn = 8;
// The columns end at x 128 and start again at x 219, which leaves a gap for the arrow buttons at x
// 148 to 199.
constexpr int kRightColumn = 219;
constexpr int kListTop = 92;
constexpr int kListHeight = 200;
// The boxes keep at most 30 bytes of Shift-JIS: 15 two-byte characters.
constexpr int kNameBoxCharacters = 30;

QLabel* captionAt(const QString& text, int x, int y, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* boxAt(int x, int y, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setGeometry(x, y, kColumnWidth, 20);
    box->setMaxLength(kNameBoxCharacters);
    return box;
}

// The list is rebuilt from scratch. A pick outside the list, such as -1, leaves no row selected.
void fill(QListWidget* list, const std::vector<std::string>& names, int pick) {
    list->clear();
    for (const std::string& name : names) list->addItem(fromEngineText(name));
    if (pick >= 0 && pick < list->count()) list->setCurrentRow(pick);
}

}  // namespace

ReorganisationWindow::ReorganisationWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      mainWindow_(mainWindow) {
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("艦隊再編"));
    setModal(true);
    setFixedSize(clientSizeFor(kOuterSize.width(), kOuterSize.height()));

    // Both columns get the same two captions, each placed above its box.
    for (int column : {kLeftColumn, kRightColumn}) {
        captionAt(QStringLiteral("提督名"), column, 8, this);
        captionAt(QStringLiteral("艦隊名"), column, 48, this);
    }
    leftCommander_ = boxAt(kLeftColumn, 24, this);
    leftName_ = boxAt(kLeftColumn, 64, this);
    rightCommander_ = boxAt(kRightColumn, 24, this);
    rightName_ = boxAt(kRightColumn, 64, this);

    leftList_ = new QListWidget(this);
    leftList_->setGeometry(kLeftColumn, kListTop, kColumnWidth, kListHeight);
    rightList_ = new QListWidget(this);
    rightList_->setGeometry(kRightColumn, kListTop, kColumnWidth, kListHeight);

    moveRight_ = new FlatButton(QStringLiteral(">"), this);
    moveRight_->setGeometry(148, 140, 51, 28);
    moveLeft_ = new FlatButton(QStringLiteral("<"), this);
    moveLeft_->setGeometry(148, 184, 51, 28);
    decide_ = new FlatButton(QStringLiteral("決定"), this);
    decide_->setGeometry(140, 264, 67, 28);

    // A press picks the line. A double click moves it once the list has
    // finished with the click: the move refills the list under it.
    connect(leftList_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        // session_ is checked because the list can emit signals while no run is active.
        if (session_) session_->PickLeft(leftList_->row(item));
    });
    connect(rightList_, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        if (session_) session_->PickRight(rightList_->row(item));
    });
    connect(leftList_, &QListWidget::itemDoubleClicked, this,
            [this] { QTimer::singleShot(0, this, &ReorganisationWindow::moveRight); });
    connect(rightList_, &QListWidget::itemDoubleClicked, this,
            [this] { QTimer::singleShot(0, this, &ReorganisationWindow::moveLeft); });
    connect(moveRight_, &QPushButton::clicked, this, &ReorganisationWindow::moveRight);
    connect(moveLeft_, &QPushButton::clicked, this, &ReorganisationWindow::moveLeft);
    connect(decide_, &QPushButton::clicked, this, &ReorganisationWindow::decide);
    decide_->setDefault(true);
    moveRight_->setToolTip(QStringLiteral("選んだ艦を右の艦隊へ移します（艦のダブルクリックでも）"));
    moveLeft_->setToolTip(QStringLiteral("選んだ艦を左の艦隊へ移します（艦のダブルクリックでも）"));
    decide_->setToolTip(QStringLiteral("この分け方で決定します（Enter）。Esc で取りやめ"));
}

void ReorganisationWindow::run(const ReorganisationSession& session, GameState& state,
                               Frontend& ui) {
    session_ = session;
    state_ = &state;
    decided_ = false;
    // OpeningNames receives what the boxes hold now, which may be left over from an earlier run,
    // and its result fills the boxes.
    setBoxNames(session_->OpeningNames(state, boxNames()));
    fillLists();
    exec();
    // Esc and the close box skip Decide, but Close still runs.
    if (decided_) session_->Decide(state, boxNames());
    session_->Close(state, ui);
    // The lists are cleared and the session is reset, so a deferred double-click move that arrives
    // after run returns finds no session and does nothing.
    leftList_->clear();
    rightList_->clear();
    session_.reset();
    state_ = nullptr;
}

void ReorganisationWindow::showEvent(QShowEvent* event) {
    // The buttons are coloured before the base showEvent, so they appear already coloured.
    colourButtons({moveLeft_, moveRight_, decide_});
    QDialog::showEvent(event);
    placeOver(this, mainWindow_);
}

void ReorganisationWindow::moveRight() {
    // The lists are rebuilt only when MoveRight returns true; otherwise they are left as they are.
    if (session_ && state_ != nullptr && session_->MoveRight(*state_)) fillLists();
}

void ReorganisationWindow::moveLeft() {
    if (session_ && state_ != nullptr && session_->MoveLeft(*state_)) fillLists();
}

void ReorganisationWindow::decide() {
    // decided_ is set before accept, so that run, once exec returns, knows the dialog ended
    // through decide.
    decided_ = true;
    accept();
}

void ReorganisationWindow::fillLists() {
    // This needs both session_ and state_ set, and it is only called from run and from the guarded
    // move handlers.
    fill(leftList_, session_->LeftShips(*state_), session_->LeftPick());
    fill(rightList_, session_->RightShips(*state_), session_->RightPick());
}

ReorganisationNames ReorganisationWindow::boxNames() const {
    // The order matches ReorganisationNames: left commander, left fleet, right commander, right
    // fleet, the same fields that setBoxNames reads.
    return {leftCommander_->text().toStdString(), leftName_->text().toStdString(),
            rightCommander_->text().toStdString(), rightName_->text().toStdString()};
}

void ReorganisationWindow::setBoxNames(const ReorganisationNames& names) {
    leftCommander_->setText(fromEngineText(names.LeftCommander));
    leftName_->setText(fromEngineText(names.LeftName));
    rightCommander_->setText(fromEngineText(names.RightCommander));
    rightName_->setText(fromEngineText(names.RightName));
}

}  // namespace velmora::ui
