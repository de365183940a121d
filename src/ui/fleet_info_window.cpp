/*
 * Provides the fleet information dialogs and the widgets they draw with. FleetInfoWindow lists the
 * player's fleets as a tree built from BuildOwnFleetTree and draws the selected fleet in a
 * FormationView. A double click on a ship opens UnitDataWindow, which can set a stance, scuttle
 * the ship or open AircraftDataWindow for a carried aircraft type. UnitDataWindow and
 * FleetInfoWindow hold the GameState pointer only for their exec() call, and their handlers return
 * early without it. Unit pictures come from one program-wide source set through
 * setUnitPictureSource; where it gives a null image, painted silhouettes are drawn instead.
 */
#include "ui/fleet_info_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/button_captions.h"
#include "ui/flat_button.h"
#include "ui/message_window.h"
#include "ui/window_look.h"

namespace velmora::ui {

namespace {

// The silhouettes that stand in for the missing pictures.
void drawShipSilhouette(QPainter& painter, const QRect& box, const QString& name) {
    // Hull and bridge are placed as fractions of the box, so the shape scales with it; save and
    // restore leave the caller's painter settings untouched.
    const double w = box.width();
    const double h = box.height();
    QPainterPath hull;
    hull.moveTo(box.left(), box.top() + h * 0.55);
    hull.lineTo(box.left() + w, box.top() + h * 0.45);
    hull.lineTo(box.left() + w * 0.9, box.top() + h);
    hull.lineTo(box.left() + w * 0.08, box.top() + h);
    hull.closeSubpath();
    QPainterPath bridge;
    bridge.addRect(box.left() + w * 0.42, box.top() + h * 0.2, w * 0.14, h * 0.32);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9a, 0xa4, 0xb0));
    painter.drawPath(hull);
    painter.drawPath(bridge);
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignTop, name);
    painter.restore();
}

void drawAircraftSilhouette(QPainter& painter, const QRect& box, const QString& name) {
    const QPointF c = QRectF(box).center();
    // Every part is sized from s, 0.4 of the shorter side: in a 500 by 180 box, s is 72 and the
    // fuselage is 230.4 wide.
    const double s = std::min(box.width(), box.height()) * 0.4;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9a, 0xa4, 0xb0));
    painter.drawRect(QRectF(c.x() - s * 1.6, c.y() - s * 0.12, s * 3.2, s * 0.24));  // fuselage
    painter.drawRect(QRectF(c.x() - s * 0.25, c.y() - s * 1.2, s * 0.5, s * 2.4));   // wings
    painter.drawRect(QRectF(c.x() - s * 1.6, c.y() - s * 0.5, s * 0.25, s * 1.0));   // tail
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, name);
    painter.restore();
}

UnitPictureSource& PictureSource() {
    // One source for the whole program, empty until setUnitPictureSource is called.
    static UnitPictureSource source;
    return source;
}

QImage UnitPicture(StandInPicture::Kind kind, int index, QSize size) {
    // With no source set, every lookup is a null image, which the painters turn into a silhouette.
    return PictureSource() ? PictureSource()(kind, index, size) : QImage();
}

// Where a picture is not clear: the ship on it. Null for no picture.
QRect opaqueBounds(const QImage& picture) {
    // Converted so each scan line reads as QRgb values; an image without an alpha channel becomes
    // fully opaque, and its bounds are the whole picture.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // The union of one-pixel rectangles gives the smallest rectangle holding every visible
            // pixel; an empty or fully clear picture leaves it null.
            if (qAlpha(line[x]) != 0) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The move that brings `drawn` inside `area` (where it fits).
QPoint moveInside(const QRect& drawn, const QRect& area) {
    // Per axis, the low edge is checked first, so a shape wider than the area is aligned to its
    // low edge and still overflows past the high one. With left -10 and right 50 against an area
    // starting at 0, the move is +10.
    auto along = [](int low, int high, int areaLow, int areaHigh) {
        if (low < areaLow) return areaLow - low;
        if (high > areaHigh) return areaHigh - high;
        return 0;
    };
    return {along(drawn.left(), drawn.right(), area.left(), area.right()),
            along(drawn.top(), drawn.bottom(), area.top(), area.bottom())};
}

}  // namespace

void setUnitPictureSource(UnitPictureSource source) {
    // Pictures already fetched stay as they are; only later setUnit and showFleet calls use the
    // new source.
    PictureSource() = std::move(source);
}

// ---- picture areas -----------------------------------------------------------

StandInPicture::StandInPicture(Kind kind, QSize size, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setFixedSize(size);
}

void StandInPicture::setUnit(const QString& name, int index) {
    name_ = name;
    // Fetched at the widget's fixed size on each setUnit.
    picture_ = UnitPicture(kind_, index, size());
    update();
}

void StandInPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPictureBlue);
    // An empty name leaves the blue background alone, with no picture or silhouette.
    if (name_.isEmpty()) return;
    if (!picture_.isNull()) {
        painter.drawImage(rect(), picture_);
        painter.setPen(Qt::white);
        painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop, name_);
    } else if (kind_ == Kind::kShip) {
        drawShipSilhouette(painter, rect().adjusted(40, 30, -40, -20), name_);
    } else {
        drawAircraftSilhouette(painter, rect(), name_);
    }
}

// ---- label/value rows -------------------------------------------------------

DataGrid::DataGrid(int columns, QWidget* parent)
    : QWidget(parent), columns_(columns), grid_(new QGridLayout(this)) {
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(2);
}

void DataGrid::setLines(const std::vector<DataLine>& lines) {
    // Old labels are deleted outright before the new rows are built; the layout drops them as they
    // are destroyed.
    for (auto& [label, value] : rows_) {
        delete label;
        delete value;
    }
    rows_.clear();
    // Lines fill column by column, with per_column rounded up: 7 lines in 3 columns give 3 per
    // column, so index 4 lands in row 1, grid columns 2 and 3.
    const int per_column = (static_cast<int>(lines.size()) + columns_ - 1) / columns_;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* label = new QLabel(fromEngineText(lines[i].Label), this);
        auto* value = new QLabel(fromEngineText(lines[i].Value), this);
        value->setStyleSheet(QStringLiteral("color: #ffff80"));
        const int row = static_cast<int>(i) % per_column;
        const int col = static_cast<int>(i) / per_column * 2;
        grid_->addWidget(label, row, col);
        grid_->addWidget(value, row, col + 1);
        rows_.emplace_back(label, value);
    }
}

QString DataGrid::valueOf(const QString& label) const {
    for (const auto& [name, value] : rows_) {
        // The first row with that label wins; no match gives an empty string.
        if (name->text() == label) return value->text();
    }
    return {};
}

void DataGrid::setValue(const QString& label, const QString& text) {
    for (auto& [name, value] : rows_) {
        // Every row with that label changes, not only the first.
        if (name->text() == label) value->setText(text);
    }
}

// ---- formation sketch ---------------------------------------------------------

FormationView::FormationView(QWidget* parent) : QWidget(parent) {
    setFixedSize(kFormationWidth, kFormationHeight);
}

void FormationView::showFleet(const GameState& state, int fleet) {
    const TFleet& f = state.Fleet(fleet);
    // names_, pictures_ and shipBounds_ are rebuilt entry for entry with marks_, so paintEvent can
    // index all four alike.
    marks_ = FormationLayout(state, f, width(), height());
    names_.clear();
    pictures_.clear();
    shipBounds_.clear();
    for (const FormationMark& mark : marks_) {
        const TShip& ship = f.Ships[static_cast<std::size_t>(mark.Slot)];
        names_.push_back(fromEngineText(ship.Name.str()));
        pictures_.push_back(UnitPicture(StandInPicture::Kind::kShip, ship.ClassIndex,
                                        {kFormationPictureWidth, kFormationPictureHeight}));
        // The visible part of the picture, in the picture's own coordinates; null when there is no
        // picture.
        shipBounds_.push_back(opaqueBounds(pictures_.back()));
    }
    update();
}

void FormationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kPictureBlue);
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        QRect box(marks_[i].X, marks_[i].Y, kFormationPictureWidth, kFormationPictureHeight);
        // The outer ring reaches past the view's edges: a ship there is
        // moved in just far enough to be seen whole.
        const QRect ship = shipBounds_[i].isNull() ? box : shipBounds_[i].translated(box.topLeft());
        // Only the visible part is kept inside; clear margins may still reach past the edge.
        box.translate(moveInside(ship, rect()));
        if (pictures_[i].isNull()) {
            drawShipSilhouette(painter, box, names_[i]);
        } else {
            painter.drawImage(box, pictures_[i]);
        }
    }
}

// ---- 航空機データ ---------------------------------------------------------------

AircraftDataWindow::AircraftDataWindow(QWidget* owner)
    : QDialog(owner),
      owner_(owner),
      picture_(new StandInPicture(StandInPicture::Kind::kAircraft, QSize(500, 180), this)),
      grid_(new DataGrid(2, this)),
      close_(new FlatButton(closeCaption(), this)) {
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("航空機データ"));
    setModal(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    colourButtons({close_});
    resize(610, 356);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

void AircraftDataWindow::showAircraftData(const GameState& state, int type) {
    const auto lines = AircraftDataLines(state, type);
    // Without data lines the dialog is not shown at all.
    if (lines.empty()) return;
    grid_->setLines(lines);
    // The picture's caption is read back from the grid's 機種名 row.
    picture_->setUnit(grid_->valueOf(QStringLiteral("機種名")), type);
    exec();
}

QString AircraftDataWindow::valueOf(const QString& label) const {
    return grid_->valueOf(label);
}

void AircraftDataWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOver(this, owner_);
}

// ---- ユニットデ－タ ---------------------------------------------------------------

UnitDataWindow::UnitDataWindow(QWidget* mainWindow, QWidget* parent)
    : QDialog(parent != nullptr ? parent : mainWindow),
      mainWindow_(mainWindow),
      strip_(new StandInPicture(StandInPicture::Kind::kShip, QSize(550, 120), this)),
      grid_(new DataGrid(3, this)),
      patrol_(new FlatButton(QStringLiteral("対潜哨戒"), this)),
      alert_(new FlatButton(QStringLiteral("対空警戒"), this)),
      scuttle_(new FlatButton(QStringLiteral("自沈"), this)),
      question_(new MessageWindow(this)),
      aircraftWindow_(new AircraftDataWindow(this)) {
    // Parented to parent when one is given, else to the main window, but always placed over the
    // main window in showEvent.
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("ユニットデ－タ"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto* aircraftRow = new QHBoxLayout;
    for (std::size_t i = 0; i < aircraft_.size(); ++i) {
        aircraft_[i] = new FlatButton(QString(), this);
        aircraft_[i]->setMinimumWidth(90);
        aircraftRow->addWidget(aircraft_[i]);
        // Each button's lambda captures its own index, matching the button to aircraftTypes_.
        connect(aircraft_[i], &QPushButton::clicked, this,
                [this, i] { showAircraft(static_cast<int>(i)); });
    }
    auto* orderRow = new QHBoxLayout;
    orderRow->addStretch();
    orderRow->addWidget(patrol_);
    orderRow->addWidget(alert_);
    orderRow->addWidget(scuttle_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(strip_);
    layout->addWidget(grid_);
    layout->addLayout(aircraftRow);
    layout->addLayout(orderRow);

    QList<FlatButton*> all{patrol_, alert_, scuttle_};
    for (FlatButton* b : aircraft_) all.append(b);
    colourButtons(all);
    resize(609, 380);

    connect(patrol_, &QPushButton::clicked, this,
            [this] { setStance(ShipStance::kAntiSubmarinePatrol); });
    connect(alert_, &QPushButton::clicked, this, [this] { setStance(ShipStance::kAntiAirAlert); });
    connect(scuttle_, &QPushButton::clicked, this, &UnitDataWindow::scuttleShown);
}

bool UnitDataWindow::showShipData(GameState& state, int fleet, int slot) {
    const auto lines = ShipDataLines(state, fleet, slot);
    // With no lines, nothing is shown and false is returned.
    if (lines.empty()) return false;
    state_ = &state;
    fleet_ = fleet;
    slot_ = slot;
    // Cleared for each showing, so the result reports only a scuttle made during this one.
    scuttled_ = false;
    grid_->setLines(lines);
    strip_->setUnit(grid_->valueOf(QStringLiteral("艦型")),
                    state.Fleet(fleet).Ships[static_cast<std::size_t>(slot)].ClassIndex);

    aircraftTypes_ = AircraftButtonTypes(state, fleet, slot);
    for (std::size_t i = 0; i < aircraft_.size(); ++i) {
        const auto& type = aircraftTypes_[i];
        aircraft_[i]->setText(type ? fromEngineText(state.AircraftTypeAt(*type).Name.str())
                                   : QString());
        // A slot with no aircraft type gets an empty, disabled button.
        aircraft_[i]->setEnabled(type.has_value());
    }
    exec();
    // Handlers called after exec() returns find no state and do nothing.
    state_ = nullptr;
    return scuttled_;
}

void UnitDataWindow::setStance(ShipStance stance) {
    if (state_ == nullptr) return;
    // When SetShipStance gives no label, the shown row keeps its old value.
    if (auto label = SetShipStance(*state_, fleet_, slot_, stance)) {
        grid_->setValue(QStringLiteral("戦闘状態"), fromEngineText(*label));
    }
}

void UnitDataWindow::scuttleShown() {
    if (state_ == nullptr) return;
    // One click must not sink a ship: the player confirms first.
    const QString name = grid_->valueOf(QStringLiteral("艦名"));
    if (!question_->confirm(QStringLiteral("自沈"),
                            QStringLiteral("%1 を自沈させますか？").arg(name)))
        return;
    // When OrderScuttle refuses, the window stays open and scuttled_ stays false.
    if (OrderScuttle(*state_, fleet_, slot_)) {
        scuttled_ = true;
        accept();
    }
}

void UnitDataWindow::showAircraft(int button) {
    // Guards both a closed window and a button number outside the array.
    if (state_ == nullptr || button < 0 || button >= kAircraftButtons) return;
    if (const auto& type = aircraftTypes_[static_cast<std::size_t>(button)]) {
        aircraftWindow_->showAircraftData(*state_, *type);
    }
}

QString UnitDataWindow::valueOf(const QString& label) const {
    return grid_->valueOf(label);
}

void UnitDataWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOver(this, mainWindow_);
}

// ---- 艦隊情報 ---------------------------------------------------------------------

FleetInfoWindow::FleetInfoWindow(QWidget* mainWindow)
    : QDialog(mainWindow),
      mainWindow_(mainWindow),
      formation_(new FormationView(this)),
      tree_(new QTreeWidget(this)),
      unitData_(new UnitDataWindow(mainWindow, this)) {
    applyWindowLook(this);
    setWindowTitle(QStringLiteral("艦隊情報"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    tree_->setHeaderHidden(true);
    // White on black, as the palette's fleet tree.
    tree_->setStyleSheet(
        QStringLiteral("QTreeWidget { color: white; background: black; }"
                       "QTreeWidget::item:selected { color: black; background: #c0d8ff; }"));
    // Long fleet lines scroll sideways instead of being cut.
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(formation_, 0, Qt::AlignTop);
    layout->addWidget(tree_, 1);
    resize(800, 600);

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { nodeSelected(current); });
    // The ship window may rebuild the tree, so it opens once the view has
    // finished with the double click.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int index = item->data(0, Qt::UserRole).toInt();
        QMetaObject::invokeMethod(
            this, [this, index] { openNode(index); }, Qt::QueuedConnection);
    });
}

void FleetInfoWindow::showOwnFleets(GameState& state) {
    // When CanShowOwnFleets refuses, the window does not open and state_ stays unset.
    if (!CanShowOwnFleets(state)) return;
    state_ = &state;
    refreshOwnFleets();
    exec();
    state_ = nullptr;
}

void FleetInfoWindow::refreshOwnFleets() {
    if (state_ == nullptr) return;
    // Signals are blocked while the tree is rebuilt, so currentItemChanged cannot reach
    // nodeSelected with a half-built list.
    QSignalBlocker quiet(tree_);
    tree_->clear();
    nodes_ = BuildOwnFleetTree(*state_);
    QTreeWidgetItem* fleetItem = nullptr;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const FleetTreeNode& node = nodes_[i];
        // A ship node goes under the latest fleet node; one that comes before any fleet is made
        // top-level.
        auto* item = node.IsShip() && fleetItem ? new QTreeWidgetItem(fleetItem)
                                                : new QTreeWidgetItem(tree_);
        item->setText(0, fromEngineText(node.Text));
        // The node's index in nodes_ travels with the item and is read back on selection and on
        // double click.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        if (!node.IsShip()) fleetItem = item;
    }
    tree_->expandAll();
    widenToFitLines();
    // Selection restarts with the new list, and the formation shows the fleet it picks first.
    selection_.Reset(nodes_);
    formation_->showFleet(*state_, selection_.DrawnFleet());
}

void FleetInfoWindow::widenToFitLines() {
    // The window grows until a fleet line reads without scrolling sideways,
    // as far as the screen allows.
    tree_->resizeColumnToContents(0);
    // Column width plus both frame edges, the scroll bar and 8 pixels of slack: a 700 column with
    // a 1 pixel frame and a 17 pixel bar wants 727, so against a 600 viewport the window grows by
    // 127.
    const int wanted = tree_->columnWidth(0) + 2 * tree_->frameWidth() +
                       tree_->verticalScrollBar()->sizeHint().width() + 8;
    const int missing = wanted - tree_->viewport()->width();
    if (missing <= 0) return;
    int width = this->width() + missing;
    if (const QScreen* screen = this->screen())
        width = std::min(width, screen->availableGeometry().width() - 16);
    // Capped at the screen's available width less 16, but never shrunk below the current width.
    resize(std::max(width, this->width()), height());
}

void FleetInfoWindow::nodeSelected(QTreeWidgetItem* item) {
    if (state_ == nullptr) return;
    // With no current item, -1 is passed to Select.
    const int index = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (auto fleet = selection_.Select(nodes_, index)) formation_->showFleet(*state_, *fleet);
}

void FleetInfoWindow::openNode(int index) {
    if (state_ == nullptr) return;
    if (auto fleet = selection_.Select(nodes_, index)) formation_->showFleet(*state_, *fleet);
    // The node is selected first, so ShipToOpen answers for the item just double-clicked.
    const auto ship = selection_.ShipToOpen();
    if (!ship) return;
    // The fleet window stays open under the ship window: the player goes on
    // from the list he came from.
    if (unitData_->showShipData(*state_, ship->Fleet, ship->Slot)) refreshOwnFleets();
}

void FleetInfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOver(this, mainWindow_);
    // Emitted after placement on every showing; hideEvent emits the matching false.
    emit openChanged(true);
}

void FleetInfoWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The tree and nodes are dropped on hiding; the next showOwnFleets rebuilds them.
    tree_->clear();
    nodes_.clear();
    emit openChanged(false);
}

}  // namespace velmora::ui
