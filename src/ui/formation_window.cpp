/*
 * One dialog serves two sessions over the four attack groups of a fleet: editing the formation,
 * held in formation_ and run modally through exec, and choosing strikes to launch, held in launch_
 * and run without modality inside a local event loop. setLaunchMode switches the controls between
 * the two uses. Every click goes to the session, and showFormation or showLaunch then rewrites all
 * rows from it, so the widgets never hold state of their own. closing_ tells a close that decide,
 * reject or the end of a launch asked for apart from one that must be turned into a cancel.
 */
#include "ui/formation_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>

#include "air/air_units.h"
#include "model/labels.h"
#include "ui/flat_button.h"
#include "ui/window_look.h"
#include "ui/window_placement.h"

namespace velmora::ui {
namespace {

// One name per row, indexed by the group number g.
constexpr std::array<const char*, 4> kGroupNames{"第一次攻撃隊", "第二次攻撃隊", "第三次攻撃隊",
                                                 "第四次攻撃隊"};
// Columns are placed by hand: the count columns sit 56 apart, a 48-wide box plus an 8-pixel gap,
// so 252, 308, 364 and then the load column at 420.
constexpr int kNameLeft = 8;
constexpr int kStateLeft = 100;
constexpr int kAttackLeft = 196;
constexpr int kFighterLeft = 252;
constexpr int kAttackerLeft = 308;
constexpr int kScoutLeft = 364;
constexpr int kLoadLeft = 420;
constexpr int kBoxWidth = 48;
// Row g starts at 56 + 40·g, giving tops 56, 96, 136 and 176; the patrol row follows at 56 + 160 +
// 4 = 220.
constexpr int kRowHeight = 40;
constexpr int kMinimumWidth = 560;
constexpr int kFirstRowTop = 56;

// Places a label at a fixed point and sizes it to its text; the window uses no layout apart from
// the load boxes.
QLabel* label(const QString& text, QWidget* parent, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QString number(int n) { return QString::number(n); }

}  // namespace

// A count box cannot be typed into: a click asks the window to edit the count through the session.
CountBox::CountBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setAlignment(Qt::AlignRight);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// Only a left click on an enabled box is reported, and the press is accepted in every case.
void CountBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) emit clicked();
    event->accept();
}

FormationWindow::FormationWindow(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint),
      mainWindow_(mainWindow),
      decide_(new FlatButton(QStringLiteral("決定"), this)) {
    applyWindowLook(this);
    setWindowTitle(fromEngineText(kFormationCaption));
    setFixedSize(kMinimumWidth, 340);

    label(QStringLiteral("甲板待機数"), this, kNameLeft, 10);
    deck_ = label(QStringLiteral("0"), this, 80, 10);
    deck_->setMinimumWidth(40);
    label(QStringLiteral("整備状態"), this, kStateLeft, 36);
    label(QStringLiteral("戦闘機"), this, kFighterLeft + 6, 36);
    label(QStringLiteral("攻撃機"), this, kAttackerLeft + 6, 36);
    label(QStringLiteral("索敵機"), this, kScoutLeft + 6, 36);

    for (int g = 0; g < 4; ++g) buildRow(g, kFirstRowTop + g * kRowHeight);

    const int patrolTop = kFirstRowTop + 4 * kRowHeight + 4;
    label(QStringLiteral("直援機"), this, kNameLeft, patrolTop + 3);
    patrol_ = new CountBox(this);
    patrol_->setGeometry(kFighterLeft, patrolTop, kBoxWidth, 22);
    connect(patrol_, &CountBox::clicked, this, [this] { edit(FormationBox::kPatrol, 0); });

    const int searchTop = patrolTop + 28;
    label(QStringLiteral("索敵機"), this, kNameLeft, searchTop + 3);
    search_ = new CountBox(this);
    search_->setGeometry(kScoutLeft, searchTop, kBoxWidth, 22);
    connect(search_, &CountBox::clicked, this, [this] { edit(FormationBox::kSearch, 0); });

    const int hangarTop = searchTop + 28;
    label(QStringLiteral("格納庫"), this, kNameLeft, hangarTop + 3);
    // The three hangar counts sit under the fighter, attacker and search columns and are plain
    // boxes, so clicking them edits nothing.
    for (int k = 0; k < 3; ++k) {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(kFighterLeft + 56 * k, hangarTop, kBoxWidth, 22);
        hangar_[static_cast<std::size_t>(k)] = box;
    }
    decide_->setGeometry(460, hangarTop - 4, 80, 30);
    connect(decide_, &QPushButton::clicked, this, &FormationWindow::decide);
    decide_->setDefault(true);
    for (CountBox* box : {patrol_, search_})
        box->setToolTip(QStringLiteral("クリックして機数を入力します"));

    QList<FlatButton*> buttons{decide_};
    for (const Row& r : rows_) buttons.append(r.attack);
    colourButtons(buttons);

    // The load buttons take the room their words need; the window widens to hold them.
    const int loadRight = rows_[0].loadBox->geometry().right();
    setFixedSize(std::max(kMinimumWidth, loadRight + 12), 340);
    decide_->move(width() - decide_->width() - 20, decide_->y());
}

void FormationWindow::buildRow(int g, int top) {
    Row& r = rows_[static_cast<std::size_t>(g)];
    label(QString::fromUtf8(kGroupNames[static_cast<std::size_t>(g)]), this, kNameLeft, top + 4);
    r.state = label(QString(), this, kStateLeft, top + 4);
    r.state->setMinimumWidth(90);
    r.attack = new FlatButton(QStringLiteral("攻撃"), this);
    r.attack->setGeometry(kAttackLeft, top, 48, 24);
    connect(r.attack, &QPushButton::clicked, this, [this, g] { attackClicked(g); });

    r.fighters = new CountBox(this);
    r.fighters->setGeometry(kFighterLeft, top, kBoxWidth, 22);
    connect(r.fighters, &CountBox::clicked, this, [this, g] { edit(FormationBox::kFighters, g); });
    r.attackers = new CountBox(this);
    r.attackers->setGeometry(kAttackerLeft, top, kBoxWidth, 22);
    connect(r.attackers, &CountBox::clicked, this, [this, g] { edit(FormationBox::kAttackers, g); });
    // A group's search aircraft are not edited here.
    r.scouts = new CountBox(this);
    r.scouts->setGeometry(kScoutLeft, top, kBoxWidth, 22);
    // The box is still filled by showFormation but is never shown or clicked.
    r.scouts->hide();
    r.scouts->setEnabled(false);

    // While the group is in the air its counts lie under its state text.
    r.cover = new QLineEdit(this);
    r.cover->setReadOnly(true);
    r.cover->setFocusPolicy(Qt::NoFocus);
    r.cover->setAlignment(Qt::AlignCenter);
    r.cover->setGeometry(kFighterLeft, top, kAttackerLeft + kBoxWidth - kFighterLeft, 22);
    r.cover->hide();

    r.loadBox = new QGroupBox(this);
    r.loadBox->setGeometry(kLoadLeft, top - 6, 130, 34);
    r.loadBox->setFlat(true);
    auto* layout = new QHBoxLayout(r.loadBox);
    layout->setContentsMargins(2, 0, 2, 0);
    r.load = new QButtonGroup(this);
    const std::array<const char*, 2> loads{"対艦兵装", "対地兵装"};
    for (int k = 0; k < 2; ++k) {
        auto* radio = new QRadioButton(QString::fromUtf8(loads[static_cast<std::size_t>(k)]), r.loadBox);
        r.load->addButton(radio, k);
        layout->addWidget(radio);
    }
    connect(r.load, &QButtonGroup::idClicked, this, [this, g](int kind) { loadClicked(g, kind); });
    // The box only grows, to the width its radio buttons ask for, and never shrinks below 130.
    r.loadBox->resize(std::max(r.loadBox->width(), layout->sizeHint().width()), r.loadBox->height());
    r.loadText = label(QString(), this, kLoadLeft + 4, top + 4);
    r.loadText->setMinimumWidth(100);
}

// In launch mode the attack buttons work and the loads are shown as text; when formation is edited
// the counts and load radios work instead.
void FormationWindow::setLaunchMode(bool launch) {
    setWindowTitle(fromEngineText(launch ? kLaunchCaption : kFormationCaption));
    decide_->setToolTip(launch ? QStringLiteral("攻撃隊の選択を終えて閉じます（Enter）")
                               : QStringLiteral("この編成で決定して閉じます（Enter）"));
    const QString countTip = launch ? QString() : QStringLiteral("クリックして機数を入力します");
    for (Row& r : rows_) {
        r.attack->setToolTip(launch ? QStringLiteral("この攻撃隊を選び、地図で目標をクリックします")
                                    : QStringLiteral("攻撃隊選択（空襲）のときに使えます"));
        r.fighters->setToolTip(countTip);
        r.attackers->setToolTip(countTip);
        r.loadBox->setVisible(!launch);
        r.loadText->setVisible(launch);
        r.attack->setEnabled(launch);
        r.fighters->setEnabled(!launch);
        r.attackers->setEnabled(!launch);
    }
    patrol_->setEnabled(!launch);
    search_->setEnabled(!launch);
}

void FormationWindow::openFormation(GameState& state, Frontend& ui, int fleet) {
    // Does nothing while the window is already open or the fleet index is out of range.
    if (isVisible() || fleet < 0 || fleet >= kFleetCount) return;
    state_ = &state;
    ui_ = &ui;
    launch_.reset();
    formation_.emplace(state, fleet);
    setLaunchMode(false);
    showFormation();
    setModal(true);
    closing_ = false;
    // exec blocks until decide accepts or reject ends the dialog; clearing the session afterwards
    // makes any later click a no-op through the guards in edit and loadClicked.
    exec();
    formation_.reset();
}

void FormationWindow::showFormation() {
    // Rewrites every row from the session, including the cover and the enabled state of the loads
    // for groups in the air.
    const FormationSession& s = *formation_;
    deck_->setText(number(s.DeckCapacity()));
    for (int g = 0; g < 4; ++g) {
        Row& r = rows_[static_cast<std::size_t>(g)];
        const GroupWorking& w = s.Group(g);
        r.state->setText(fromEngineText(s.StateText(g)));
        r.fighters->setText(number(w.Counts[0]));
        r.attackers->setText(number(w.Counts[1]));
        r.scouts->setText(number(w.Counts[2]));
        r.cover->setText(fromEngineText(s.StateText(g)));
        r.cover->setVisible(s.InTheAir(g));
        r.loadBox->setEnabled(!s.InTheAir(g));
        if (QAbstractButton* b = r.load->button(w.AttackKind)) b->setChecked(true);
    }
    patrol_->setText(number(s.Patrol()));
    search_->setText(number(s.Search()));
    for (std::size_t k = 0; k < 3; ++k) hangar_[k]->setText(number(s.Hangar()[k]));
}

void FormationWindow::edit(FormationBox box, int g) {
    if (!formation_ || ui_ == nullptr) return;
    formation_->EditCount(*ui_, box, g);
    // A refused value comes back silently; the state text may have changed.
    showFormation();
}

void FormationWindow::loadClicked(int g, int kind) {
    if (!formation_ || ui_ == nullptr) return;
    formation_->ChangeLoad(*ui_, g, kind);
    showFormation();
}

// When formation is edited, a failed Decide keeps the window open; in a launch the session is
// closed without a strike and the waiting loop in openLaunch is ended.
void FormationWindow::decide() {
    if (formation_) {
        // A formation that does not fit keeps the window open, silently.
        if (!formation_->Decide()) return;
        closing_ = true;
        accept();
        return;
    }
    if (launch_) {
        launch_->Close();
        launch_.reset();
        if (wait_ != nullptr) wait_->quit();
    }
}

// The window is shown without modality so the map can still be clicked, and the local loop keeps
// this call from returning until decide, reject or targetClicked quits it.
void FormationWindow::openLaunch(GameState& state, Frontend& ui, int fleet) {
    if (isVisible() || fleet < 0 || fleet >= kFleetCount) return;
    state_ = &state;
    ui_ = &ui;
    formation_.reset();
    launch_.emplace(state, fleet);
    setLaunchMode(true);
    showLaunch();
    setModal(false);
    closing_ = false;
    show();
    raise();
    // The map shows the strike radius while groups are chosen.
    ui.RedrawMap();
    QEventLoop loop;
    wait_ = &loop;
    loop.exec();
    wait_ = nullptr;
    // The session may already be gone after a launch or a cancel; one still open is closed here
    // without a strike.
    if (launch_) {
        launch_->Close();
        launch_.reset();
    }
    // closing_ is set first so that hiding is not turned into a cancel by closeEvent.
    closing_ = true;
    hide();
    // The ring goes; strikes just sent show their way out.
    ui.RedrawMap();
}

void FormationWindow::showLaunch() {
    const LaunchSession& s = *launch_;
    // In launch mode the deck figure comes straight from the fleet rather than from the session.
    deck_->setText(number(DeckStandbyCapacity(state_->FleetTable[static_cast<std::size_t>(s.FleetIndex())])));
    for (int g = 0; g < 4; ++g) {
        Row& r = rows_[static_cast<std::size_t>(g)];
        const GroupWorking& w = s.Group(g);
        // Groups already chosen for this strike are marked with a trailing ◎.
        r.state->setText(fromEngineText(s.StateText(g)) + (s.Selected(g) ? QStringLiteral(" ◎") : QString()));
        r.fighters->setText(number(w.Counts[0]));
        r.attackers->setText(number(w.Counts[1]));
        r.loadText->setText(fromEngineText(s.LoadText(g)));
        r.cover->hide();
        // Only a group that can take off now is offered.
        r.attack->setEnabled(s.CanSelect(g));
    }
    patrol_->setText(number(s.PatrolAloft()));
    search_->setText(number(s.SearchAloft()));
    const TFleet& f = state_->FleetTable[static_cast<std::size_t>(s.FleetIndex())];
    for (std::size_t k = 0; k < 3; ++k) hangar_[k]->setText(number(f.HangarCounts[k]));
}

void FormationWindow::attackClicked(int g) {
    if (!launch_ || ui_ == nullptr) return;
    launch_->SelectGroup(*ui_, g);
    showLaunch();
}

// A point only counts while a launch is open; when the session returns a target, the chosen groups
// are launched at it and the wait loop ends.
void FormationWindow::targetClicked(Point at) {
    if (!launch_ || ui_ == nullptr) return;
    const std::optional<int> target = launch_->ChooseStrikeTarget(*ui_, at);
    // The session is tested again after the choice, so one that ended during the choice is never
    // launched.
    if (!target || !launch_) return;
    launch_->Launch(*ui_, *target);
    launch_.reset();
    if (wait_ != nullptr) wait_->quit();
}

// Without closing_ set, any close is turned into a cancel and the window stays up until that
// cancel finishes.
void FormationWindow::closeEvent(QCloseEvent* event) {
    // The close box cancels, as Esc does.
    if (!closing_) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

// Cancelling a launch does not hide the window itself: quitting the wait loop lets openLaunch hide
// it and redraw the map.
void FormationWindow::reject() {
    // Esc leaves the formation as it was (a regrouping already asked for
    // stays) and ends a launch without one.
    if (launch_) {
        launch_->Close();
        launch_.reset();
        if (wait_ != nullptr) wait_->quit();
        return;
    }
    if (formation_) {
        closing_ = true;
        QDialog::reject();
    }
}

// In launch mode the window stands just right of the main window, 40 pixels below its top edge;
// with the main frame's right edge at x = 1023, it is placed at x = 1024.
void FormationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!launch_ || mainWindow_ == nullptr) {
        placeOver(this, mainWindow_);
        return;
    }
    // The target is clicked on the map: stand beside it, not over it.
    const QRect main = mainWindow_->frameGeometry();
    placeOnScreen(this, QPoint(main.right() + 1, main.top() + 40));
}

}  // namespace velmora::ui
