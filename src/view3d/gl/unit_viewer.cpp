/*
 * A widget over the game screen that shows fleets, ships and aircraft in 3D: a fleet tree, a ship
 * strip and an aircraft strip of labelled values, and a GL ModelView made on first use inside a
 * window container. Each show* entry loads models into members and installs a render handler that
 * queues them every frame. Every entry clears the handler before replacing models, because a
 * handler holds raw pointers to them. Closing the view clears the handler, frees the models and
 * their GPU copies, and trims the heap. Tree selection and strip buttons move between the fleet,
 * ship and aircraft pictures through the same load-and-install steps.
 */
#include "view3d/gl/unit_viewer.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>
#include <malloc.h>

#include "view3d/pure/model_files.h"
#include "ui/flat_button.h"
#include "view3d/gl/gl_format.h"
#include "view3d/gl/model_view.h"

namespace velmora::view3d {
namespace {

// Marks an aircraft button that has no type behind it; a click on such a button does nothing.
constexpr int kNoAircraft = 255;

// The captions of the two strips, in their order on screen.
const char* const kShipCaptions[] = {"艦名",
                                     "艦型",
                                     "耐久力",
                                     "搭載機数",
                                     "エリアディフェンス",
                                     "ポイントディフェンス",
                                     "速力",
                                     "索敵機",
                                     "物資",
                                     "状態",
                                     "射撃力",
                                     "電子戦力",
                                     "対潜攻撃力哨戒",
                                     "対潜攻撃力移動",
                                     "対潜センサー",
                                     "データリンク",
                                     "主砲",
                                     "主砲射程",
                                     "甲板待機数",
                                     "混乱度",
                                     "ステルス",
                                     "対艦ミサイル",
                                     "舷側防御力",
                                     "水平防御力",
                                     "対艦ミサイル力",
                                     "自軍側揚陸ポイント",
                                     "敵軍側揚陸ポイント"};
// The captions are also the keys of shipValues_ and aircraftValues_; fillLines fills only lines
// whose caption matches one exactly.
const char* const kAircraftCaptions[] = {
    "機種名",       "攻撃力",       "防御力",   "爆撃命中値", "爆撃力", "雷撃命中値",   "雷撃力",
    "対空ミサイル", "対艦ミサイル", "ステルス", "電子戦力",   "対潜力", "対潜センサー", "対地爆弾"};

// Counts from steady_clock's epoch, not from program start; the value only drives the turn angle.
long long MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A raised panel with a fixed grey background and black text, whatever the application palette is.
QFrame* MakeStrip(QWidget* parent) {
    auto* strip = new QFrame(parent);
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Raised);
    strip->setAutoFillBackground(true);
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, QColor(212, 208, 200));
    p.setColor(QPalette::WindowText, Qt::black);
    strip->setPalette(p);
    return strip;
}

// Fills column by column. For 27 ship captions in 4 columns, rows = 7, so caption 10 lands in row
// 3 of the second caption/value column pair.
void AddLines(QGridLayout* grid, const char* const* captions, int count, int columns,
              std::map<QString, QLabel*>& values, QWidget* parent) {
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), parent);
        auto* value = new QLabel(parent);
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(60);
        grid->addWidget(caption, i % rows, (i / rows) * 2);
        grid->addWidget(value, i % rows, (i / rows) * 2 + 1);
        values[QString::fromUtf8(captions[i])] = value;
    }
}

}  // namespace

// The tree stays hidden and disabled until fillTree, and the viewer stays hidden until showViewer.
UnitViewer::UnitViewer(GameState& state, const std::string& logDirectory, QWidget* parent)
    : QWidget(parent), state_(state) {
    logDirectory_ = logDirectory;
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setGeometry(624, 8, 161, 537);
    tree_->hide();
    tree_->setEnabled(false);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { doubleClickSelected(); });
    buildStrips();
    hide();
}

UnitViewer::~UnitViewer() = default;

void UnitViewer::buildStrips() {
    shipStrip_ = MakeStrip(this);
    shipStrip_->setGeometry(-1, 0, 786, 193);
    auto* shipLayout = new QVBoxLayout(shipStrip_);
    shipLayout->setContentsMargins(6, 4, 6, 4);
    shipLayout->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    AddLines(grid, kShipCaptions, static_cast<int>(std::size(kShipCaptions)), 4, shipValues_,
             shipStrip_);
    shipLayout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    // Five buttons are made; only the first three have handlers. Each looks up its type at click
    // time, so it follows the last showShipPanel.
    for (int k = 0; k < 5; ++k) {
        auto* b = new ui::FlatButton(QString(), shipStrip_);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
        aircraftButtons_.push_back(b);
        if (k < 3) {
            b->setToolTip(QStringLiteral("この機種の詳細を見ます"));
            connect(b, &QPushButton::clicked, this, [this, k] {
                const int type = aircraftButtonTypes_[static_cast<std::size_t>(k)];
                if (type != kNoAircraft) showAircraftPanel(type);
            });
        } else {
            b->hide();  // the fourth and fifth have no part yet
        }
    }
    buttons->addStretch();
    shipBack_ = new ui::FlatButton(QStringLiteral("戻る"), shipStrip_);
    buttons->addWidget(shipBack_);
    shipLayout->addLayout(buttons);
    connect(shipBack_, &QPushButton::clicked, this, &UnitViewer::shipBack);
    shipBack_->setToolTip(QStringLiteral("艦隊の表示に戻ります"));
    shipStrip_->hide();

    aircraftStrip_ = MakeStrip(this);
    aircraftStrip_->setGeometry(344, 0, 441, 193);
    auto* airLayout = new QVBoxLayout(aircraftStrip_);
    airLayout->setContentsMargins(6, 4, 6, 4);
    auto* airGrid = new QGridLayout;
    airGrid->setVerticalSpacing(1);
    AddLines(airGrid, kAircraftCaptions, static_cast<int>(std::size(kAircraftCaptions)), 2,
             aircraftValues_, aircraftStrip_);
    airLayout->addLayout(airGrid);
    auto* airButtons = new QHBoxLayout;
    airButtons->addStretch();
    aircraftBack_ = new ui::FlatButton(QStringLiteral("戻る"), aircraftStrip_);
    airButtons->addWidget(aircraftBack_);
    airLayout->addLayout(airButtons);
    connect(aircraftBack_, &QPushButton::clicked, this, &UnitViewer::aircraftBack);
    aircraftBack_->setToolTip(QStringLiteral("艦の表示に戻ります"));
    aircraftStrip_->hide();
}

void UnitViewer::mousePressEvent(QMouseEvent* event) {
    // Right clicks are passed on to the widget below; every other click stops here.
    if (event->button() == Qt::RightButton) {
        event->ignore();
    } else {
        event->accept();
    }
}

void UnitViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->ignore();
    } else {
        event->accept();
    }
}

bool UnitViewer::ensureView() {
    if (view_ != nullptr) return true;
    // The GL check runs once; after a failure every later call returns false without another
    // message.
    if (glMissing_) return false;
    // The GL widget is made on first use: it changes how the whole window
    // is put on screen, which a system without GL cannot do.
    glMissing_ = !ViewGlAvailable();
    if (glMissing_) {
        if (message_) {
            message_(QStringLiteral("エラー"),
                     QStringLiteral("OpenGL 3.3 が使えないため、3D表示はできません"));
        }
        return false;
    }
    // No parent is given: the window container created next takes ownership of the window.
    view_ = new ModelView(logDirectory_);
    // Clicks go through the picture to the viewer and the map below, as
    // they would through a widget; the keys stay with the game's window.
    view_->setFlag(Qt::WindowTransparentForInput);
    viewContainer_ = QWidget::createWindowContainer(view_, this);
    viewContainer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewContainer_->setFocusPolicy(Qt::NoFocus);
    // The picture goes below the tree and strips, which putOverlaysAboveView then makes native so
    // they stay visible over it.
    viewContainer_->lower();
    putOverlaysAboveView();
    connect(view_, &ModelView::failed, this, &UnitViewer::reportFailure);
    return true;
}

// The picture is a window of its own, which covers every widget drawn in
// the window below it: what lies over it is made a window too.
void UnitViewer::putOverlaysAboveView() {
    for (QWidget* overlay : {static_cast<QWidget*>(tree_), static_cast<QWidget*>(shipStrip_),
                             static_cast<QWidget*>(aircraftStrip_)}) {
        // Only these widgets become native windows, not the viewer or the game window above them.
        overlay->setAttribute(Qt::WA_DontCreateNativeAncestors);
        overlay->setAttribute(Qt::WA_NativeWindow);
    }
}

void UnitViewer::setRenderHandler(std::function<void(ModelScene&)> handler) {
    // Before the view exists this and the next two wrappers do nothing.
    if (view_ != nullptr) view_->setRenderHandler(std::move(handler));
}

void UnitViewer::blackOutView() {
    if (view_ != nullptr) view_->blackOut();
}

void UnitViewer::createModelScene(CameraPlacement camera) {
    if (view_ != nullptr) view_->createModelScene(camera);
}

void UnitViewer::showViewer() {
    // The viewer fills its parent and the picture fills the viewer, with the overlays raised above
    // it.
    if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
    if (viewContainer_ != nullptr) viewContainer_->setGeometry(rect());
    show();
    raise();
    tree_->raise();
    shipStrip_->raise();
    aircraftStrip_->raise();
}

QString UnitViewer::shipValue(const QString& caption) const {
    auto it = shipValues_.find(caption);
    return it == shipValues_.end() ? QString() : it->second->text();
}

QString UnitViewer::aircraftValue(const QString& caption) const {
    auto it = aircraftValues_.find(caption);
    return it == aircraftValues_.end() ? QString() : it->second->text();
}

// Always returns a model: a missing or unreadable file gives an empty one, after a message.
UnitViewer::ModelPtr UnitViewer::loadModel(const std::string& file, const char* missingMessage) {
    ModelFileResult result = LoadScenarioModel(state_.ScenarioFolder, file);
    if (result.missing) {
        if (message_) message_(QStringLiteral("エラー"), QString::fromUtf8(missingMessage));
        return std::make_unique<Model>();
    }
    if (!result.model) {
        // A model that cannot be read is told and drawn as nothing; the view
        // and the game go on.
        if (message_) message_(QStringLiteral("エラー"), QString::fromStdString(result.error));
        return std::make_unique<Model>();
    }
    // A texture that cannot be read is told once; the model is drawn without it.
    for (const std::string& problem : result.model->textureProblems) {
        // Keyed by file and problem, and kept across views, so reopening a view does not repeat a
        // message.
        if (!toldTextureProblems_.insert(file + ": " + problem).second || !message_) continue;
        message_(QStringLiteral("エラー"), QString::fromStdString(file + ": " + problem));
    }
    return std::make_unique<Model>(std::move(*result.model));
}

void UnitViewer::loadFleetModels(int fleet) {
    // The black frame is let through to the screen before the loading, which can take a while.
    blackOutView();
    QApplication::processEvents();
    // Cleared before the fleet is checked, so an invalid fleet leaves no models.
    shipModels_.clear();
    if (fleet < 0 || fleet >= kFleetCount) return;
    const TFleet& f = state_.FleetTable[static_cast<std::size_t>(fleet)];
    const int count = std::clamp(f.ShipCount, 0, kShipSlots);
    // One model per ship however many the fleet has.
    for (int s = 0; s < count; ++s) {
        const int classIndex = f.Ships[static_cast<std::size_t>(s)].ClassIndex;
        shipModels_.push_back(
            loadModel(ShipModelFile(state_, classIndex), "艦船モデリングデータがありません"));
    }
}

void UnitViewer::releaseFleetModels() {
    shipModels_.clear();
}

void UnitViewer::installFleetView() {
    setRenderHandler([this](ModelScene& scene) { renderFleet(scene); });
}

void UnitViewer::renderFleet(ModelScene& scene) {
    if (viewedFleet_ < 0 || viewedFleet_ >= kFleetCount) return;
    // The spin advances once per drawn frame.
    viewSpin_ = AdvanceViewSpin(viewSpin_);
    const TFleet& fleet = state_.FleetTable[static_cast<std::size_t>(viewedFleet_)];
    for (const RingPlacement& p :
         FleetRingPlacements(state_, fleet, viewSpin_, width(), height())) {
        // A placement whose slot has no loaded model is skipped.
        if (p.slot < static_cast<int>(shipModels_.size())) {
            scene.Queue(*shipModels_[static_cast<std::size_t>(p.slot)],
                        Mat4::Translation(p.position));
        }
    }
}

void UnitViewer::installModelView(const Model* model) {
    // The handler holds the raw pointer, so the handler must be cleared before the model it points
    // to is replaced or freed.
    setRenderHandler([model](ModelScene& scene) {
        const Mat4 world = Mat4::RotationY(ModelTurnRadians(MillisecondsSinceStart())) *
                           Mat4::Translation({0, 0, 500});
        scene.Queue(*model, world);
    });
}

void UnitViewer::fillTree(const FleetTree& tree) {
    fleetTree_ = tree;
    // Building the tree is not a choice of the player.
    const QSignalBlocker block(tree_);
    tree_->clear();
    for (const FleetTreeFleet& f : tree.fleets) {
        auto* node = new QTreeWidgetItem(tree_, {QString::fromStdString(f.text)});
        for (const std::string& ship : f.ships)
            new QTreeWidgetItem(node, {QString::fromStdString(ship)});
        node->setExpanded(true);
    }
    tree_->setCurrentItem(nullptr);
    tree_->show();
    tree_->setEnabled(true);
}

// A fleet row gives its fleet's position; a ship row gives that position plus 1 plus its index.
// The third ship under a fleet at position 4 is at 7. Null or unknown rows give -1.
int UnitViewer::nodePosition(QTreeWidgetItem* item) const {
    if (item == nullptr) return -1;
    if (QTreeWidgetItem* parent = item->parent()) {
        const int fleetIndex = tree_->indexOfTopLevelItem(parent);
        if (fleetIndex < 0 || fleetIndex >= static_cast<int>(fleetTree_.fleets.size())) return -1;
        return fleetTree_.fleets[static_cast<std::size_t>(fleetIndex)].position + 1 +
               parent->indexOfChild(item);
    }
    const int fleetIndex = tree_->indexOfTopLevelItem(item);
    if (fleetIndex < 0 || fleetIndex >= static_cast<int>(fleetTree_.fleets.size())) return -1;
    return fleetTree_.fleets[static_cast<std::size_t>(fleetIndex)].position;
}

void UnitViewer::selectNode(int position) {
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree_->topLevelItem(i);
        // The match runs selectionChanged through currentItemChanged, which is not blocked here.
        if (nodePosition(top) == position) return tree_->setCurrentItem(top);
        for (int j = 0; j < top->childCount(); ++j) {
            if (nodePosition(top->child(j)) == position)
                return tree_->setCurrentItem(top->child(j));
        }
    }
}

void UnitViewer::showOwnFleetView() {
    if (!ensureView()) return;
    // Cleared before fillTree and loading, which replace what the old handler draws.
    setRenderHandler(nullptr);
    fillTree(OwnFleetTree(state_));
    selectedNode_ = 0;
    shipSelected_ = false;
    showViewer();
    // With no fleets the tree is shown empty and nothing is drawn.
    if (fleetTree_.fleets.empty()) return;
    viewedFleet_ = fleetTree_.fleets.front().fleet;
    loadFleetModels(viewedFleet_);
    installFleetView();
}

void UnitViewer::showFleetDetailView(int fleet) {
    if (!ensureView()) return;
    setRenderHandler(nullptr);
    fillTree(DetailFleetTree(state_, fleet));
    selectedNode_ = 0;
    shipSelected_ = false;
    showViewer();
    viewedFleet_ = fleet;
    loadFleetModels(fleet);
    installFleetView();
}

void UnitViewer::showBattleFleetView(int fleet) {
    if (!ensureView()) return;
    setRenderHandler(nullptr);
    showViewer();
    blackOutView();
    // Unlike the tree views, the battle view rebuilds the scene with a level camera and shows no
    // tree.
    createModelScene(CameraPlacement::kLevel);
    viewedFleet_ = fleet;
    loadFleetModels(fleet);
    installFleetView();
}

void UnitViewer::showShipModel(int classIndex) {
    if (!ensureView()) return;
    showViewer();
    blackOutView();
    QApplication::processEvents();
    // A new tilted scene is made for a single ship; the aircraft view keeps the current scene.
    createModelScene(CameraPlacement::kTilted);
    setRenderHandler(nullptr);
    shipModel_ = loadModel(ShipModelFile(state_, classIndex), "艦船モデリングデータがありません");
    installModelView(shipModel_.get());
}

void UnitViewer::showAircraftModel(int type) {
    if (!ensureView()) return;
    setRenderHandler(nullptr);
    showViewer();
    blackOutView();
    QApplication::processEvents();
    aircraftModel_ =
        loadModel(AircraftModelFile(state_, type), "航空機モデリングデータがありません");
    installModelView(aircraftModel_.get());
}

void UnitViewer::endView() {
    setRenderHandler(nullptr);
    hide();
    // The handler is cleared before the models are freed, as the handler's pointers require.
    releaseAllModels();
}

// Every way into the view loads its models again, so a closed view keeps
// none of them, nor their GPU copies: views shown one after another do not
// add up.
void UnitViewer::releaseAllModels() {
    releaseFleetModels();
    shipModel_.reset();
    aircraftModel_.reset();
    if (view_ != nullptr) view_->releaseResources();
    // The models and the driver's copies leave holes all over the heap,
    // which the allocator would otherwise keep from the system.
    malloc_trim(0);
}

void UnitViewer::closeOwnFleetView() {
    // Unlike endView, this also hides and disables the tree and both strips.
    setRenderHandler(nullptr);
    releaseAllModels();
    tree_->hide();
    tree_->setEnabled(false);
    shipStrip_->hide();
    aircraftStrip_->hide();
    hide();
}

void UnitViewer::newGame() {
    closeOwnFleetView();
    // Leaves a fresh tilted scene for the next game; without a view this does nothing.
    createModelScene(CameraPlacement::kTilted);
}

void UnitViewer::selectionChanged() {
    const int position = nodePosition(tree_->currentItem());
    if (position < 0) return;
    // A fleet row swaps in that fleet's models; the handler is cleared first because it reads
    // shipModels_.
    if (auto fleet = FleetAtNode(fleetTree_, position)) {
        shipSelected_ = false;
        setRenderHandler(nullptr);
        releaseFleetModels();
        selectedNode_ = position;
        viewedFleet_ = *fleet;
        loadFleetModels(*fleet);
        installFleetView();
        return;
    }
    // A ship row only records the selection; a double click opens its panel.
    selectedNode_ = position;
    shipSelected_ = true;
    QMessageBox::information(window(), QApplication::applicationDisplayName(),
                             QStringLiteral("ok1"));
}

void UnitViewer::doubleClickSelected() {
    if (!shipSelected_) return;
    // The ship is found from the position saved on selection, not from the current row.
    const auto ship = ShipAtNode(fleetTree_, selectedNode_);
    if (!ship) return;
    showShipPanel(ship->fleet, ship->slot);
}

void UnitViewer::fillLines(std::map<QString, QLabel*>& values,
                           const std::vector<StripLine>& lines) {
    for (const StripLine& line : lines) {
        auto it = values.find(QString::fromStdString(line.caption));
        if (it != values.end()) it->second->setText(QString::fromStdString(line.value));
    }
}

void UnitViewer::showShipPanel(int fleet, int slot) {
    if (fleet < 0 || fleet >= kFleetCount) return;
    const TFleet& f = state_.FleetTable[static_cast<std::size_t>(fleet)];
    // The slot must lie among the fleet's ships, clamped to kShipSlots.
    if (slot < 0 || slot >= std::clamp(f.ShipCount, 0, kShipSlots)) return;
    setRenderHandler(nullptr);
    blackOutView();
    shipModel_ =
        loadModel(ShipModelFile(state_, f.Ships[static_cast<std::size_t>(slot)].ClassIndex),
                  "艦船モデリングデータがありません");
    installModelView(shipModel_.get());
    fillLines(shipValues_, ShipStripLines(state_, fleet, slot, fleetTree_.own));
    // The three button captions follow these types; a later click reads the same vector.
    aircraftButtonTypes_ = StripAircraftTypes(state_, fleet, slot, fleetTree_.own);
    for (int k = 0; k < 3; ++k) {
        aircraftButtons_[static_cast<std::size_t>(k)]->setText(QString::fromStdString(
            AircraftButtonCaption(state_, aircraftButtonTypes_[static_cast<std::size_t>(k)])));
    }
    shipStrip_->setEnabled(true);
    shipStrip_->show();
    shipStrip_->raise();
}

void UnitViewer::showAircraftPanel(int type) {
    // The ship strip is hidden while the aircraft strip is up; shipModel_ stays loaded for
    // aircraftBack.
    shipStrip_->setEnabled(false);
    shipStrip_->hide();
    setRenderHandler(nullptr);
    blackOutView();
    aircraftModel_ =
        loadModel(AircraftModelFile(state_, type), "航空機モデリングデータがありません");
    installModelView(aircraftModel_.get());
    fillLines(aircraftValues_, AircraftStripLines(state_, type));
    aircraftStrip_->setEnabled(true);
    aircraftStrip_->show();
    aircraftStrip_->raise();
}

void UnitViewer::aircraftBack() {
    setRenderHandler(nullptr);
    aircraftModel_.reset();
    aircraftStrip_->hide();
    aircraftStrip_->setEnabled(false);
    shipStrip_->setEnabled(true);
    shipStrip_->show();
    // Returns to the kept ship model if there is one; otherwise the view stays without a handler.
    if (shipModel_) installModelView(shipModel_.get());
}

void UnitViewer::shipBack() {
    shipStrip_->hide();
    shipStrip_->setEnabled(false);
    aircraftStrip_->hide();
    aircraftStrip_->setEnabled(false);
    setRenderHandler(nullptr);
    shipModel_.reset();
    // shipModels_ still holds the fleet loaded before the panel, so the fleet picture comes back
    // without reloading.
    installFleetView();
}

void UnitViewer::reportFailure(const QString& line) {
    // The view is closed before the message, so the failed picture is not left on screen behind
    // it.
    endView();
    if (message_) {
        message_(QStringLiteral("エラー"),
                 QStringLiteral("3D表示でエラーが起きたため、3D表示を終了します。\n") + line);
    }
}

}  // namespace velmora::view3d
