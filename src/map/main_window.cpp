/*
 * Runs the game's main window. It owns the map view, the orders palette, the 3D viewer and the
 * information windows, and turns menu items, keys, palette buttons and map clicks into calls on
 * the game state through frontend_. Every keyed action passes through addCommand into commands_;
 * shareKeysWith adds commands_ to each game window, and the help window lists it. Most handlers
 * share the same guards: no front end, busy(), settingUp_ or no game. unsavedOrders_ marks changes
 * since the last save, and mayLoseGame asks before a new game, a load or a close discards them.
 */
#include "map/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "air/fleet_reorganisation.h"
#include "map/game_end_choice.h"
#include "map/key_help.h"
#include "map/map_view.h"
#include "orders/asw_orders.h"
#include "orders/map_guides.h"
#include "orders/save_slots.h"
#include "scenario/bundled_scenarios.h"
#include "scenario/diagnostics.h"
#include "scenario/save_game.h"
#include "scenario/setup.h"
#include "turn/turn_sequence.h"
#include "ui/about_window.h"
#include "ui/flat_button.h"
#include "ui/fleet_info_window.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/formation_window.h"
#include "ui/message_log_window.h"
#include "ui/reorganisation_window.h"
#include "ui/window_placement.h"
#include "view3d/gl/class_pictures.h"
#include "view3d/gl/unit_viewer.h"

namespace velmora::map {
namespace {

const QString kScenarioFilter = QStringLiteral("Velmoraシナリオファイル(*.snr)");
constexpr int kStatusNoteMs = 6000;
// saveItems_ and loadItems_ are indexed directly by slot number, so they need one entry for each
// slot from 0 to kSaveSlots.
static_assert(kSaveSlots + 1 == 6, "the slot item arrays hold slots 0..5");

// What each order does and its key, for the menu, the tooltips and the help.
struct OrderCommand {
    PaletteOrder order;
    const char* text;
    const char* key;
    const char* does;
};
// commandOf indexes this array by the order's enum value, so each entry must sit at the position
// of its own PaletteOrder.
constexpr std::array<OrderCommand, kPaletteOrderCount> kOrderCommands{{
    {PaletteOrder::kMove, "移動", "M", "選択中の艦隊の航路点を地図のクリックで指定します"},
    {PaletteOrder::kAirRaid, "空襲", "A", "準備のできた攻撃隊を目標へ発進させます"},
    {PaletteOrder::kFormation, "編成", "F", "攻撃隊を編成し、直援機と索敵機を割り当てます"},
    {PaletteOrder::kDistance, "距離", "D", "選択中の艦隊からの距離を円で示します"},
    {PaletteOrder::kFleetInfo, "艦隊情報", "I", "自艦隊と艦艇の情報を見ます"},
    {PaletteOrder::kSearch, "航空索敵", "S", "索敵機を出す区域を扇形で指定します"},
    {PaletteOrder::kSplit, "分離", "X", "艦隊から艦艇を分けて別の艦隊にします"},
    {PaletteOrder::kJoin, "合流", "J", "近くの艦隊と合流します"},
    {PaletteOrder::kWeather, "天候", "W", "嵐と風向きを地図に示します"},
    {PaletteOrder::kAswSearch, "対潜索敵", "U", "対潜哨戒の区域を指定します"},
    {PaletteOrder::kAswAttack, "対潜攻撃", "Shift+U", "潜水艦を攻撃します"},
    {PaletteOrder::kEndTurn, "ターン終了", "Return", "命令を終えて 1 時間進めます"},
}};

const OrderCommand& commandOf(PaletteOrder order) {
    return kOrderCommands[static_cast<std::size_t>(order)];
}

// Orders that act on the selected fleet.
bool needsFleet(PaletteOrder order) {
    // Only decides which reason disabledReason gives; it enables nothing.
    return order != PaletteOrder::kWeather && order != PaletteOrder::kEndTurn &&
           order != PaletteOrder::kFleetInfo;
}

std::uint64_t clockSeed() {
    // The steady clock's tick count seeds each new game, so games started at different moments get
    // different seeds.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Orders that leave something to save (the turn end saves by itself).
bool changesOrders(PaletteOrder order) {
    // Showing distance, weather or fleet information marks nothing unsaved; a turn end clears the
    // mark through its autosave.
    return order != PaletteOrder::kEndTurn && order != PaletteOrder::kWeather &&
           order != PaletteOrder::kDistance && order != PaletteOrder::kFleetInfo;
}

}  // namespace

MainWindow::MainWindow(GameState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), saveDirectory_(DefaultSaveDirectory()) {
    setWindowTitle(QStringLiteral("Velmora"));
    map_ = new MapView(state_, this);
    setCentralWidget(map_);
    palette_ = new OrdersPalette(this);
    fleetInfo_ = new ui::FleetInfoWindow(this);
    about_ = new ui::AboutWindow(this);
    reorganisation_ = new ui::ReorganisationWindow(this);
    // The 3D viewer takes the map's place while a view is open.
    viewer_ = new view3d::UnitViewer(state_, DefaultSaveDirectory().string(), map_);
    // Built from the same state after the viewer exists, and built again on each return to the
    // title.
    installClassPictures();
    formation_ = new ui::FormationWindow(this);
    connect(this, &MainWindow::targetPointClicked, formation_, &ui::FormationWindow::targetClicked);
    log_ = new ui::MessageLogWindow(this);
    help_ = new KeyHelpWindow(this);
    paletteFollower_ = std::make_unique<ui::WindowFollower>(palette_, this);
    logFollower_ = std::make_unique<ui::WindowFollower>(log_, this);

    // Keys work again as soon as a dialog closes.
    qApp->installEventFilter(new ui::FocusReturn(this));

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    statusBar()->setSizeGripEnabled(false);

    // This order is needed. buildOrderMenu reads the palette's buttons, connectPalette and the
    // fleetInfo_ connection below use paletteItem_ and fleetItem_ made in buildMenus, and
    // shareKeysWith needs commands_ filled.
    buildMenus();
    buildPopup();
    connectPalette();
    // Keys act while one of the game's own windows is active, never while
    // another window (or a dialog with its own input) has the keyboard.
    for (QWidget* gameWindow : std::initializer_list<QWidget*>{this, palette_, log_, fleetInfo_})
        shareKeysWith(gameWindow);
    connect(map_, &MapView::pressed, this, &MainWindow::mapPressed);
    // Mouse moves reach the game only once a front end has been set.
    connect(map_, &MapView::moved, this, [this](Point at) {
        if (frontend_ != nullptr) MouseMoved(state_, *frontend_, at);
    });
    connect(fleetInfo_, &ui::FleetInfoWindow::openChanged, fleetItem_, &QAction::setChecked);
    updateStatus();
    resize(openingSize());
}

QSize MainWindow::openingSize() const {
    // On a screen with room the map opens larger, leaving room beside it
    // for the orders palette; the player can resize or maximise it.
    const QSize natural = sizeHint();
    const QScreen* screen = this->screen();
    if (screen == nullptr) return natural;
    // room is the screen's free size minus the palette, the window frames and the window's own
    // chrome around the map (natural minus the map size).
    const QSize room = screen->availableGeometry().size() -
                       QSize(palette_->width() + ui::kWindowFrame.width() * 2,
                             ui::kWindowFrame.height() * 2) -
                       (natural - QSize(kMapWidth, kMapHeight));
    // The map grows by the smaller ratio so it fits both ways. Example: room for 1.5 map widths
    // and 1.2 map heights gives grow 1.2, adding a fifth of the map's size to each dimension.
    // Without spare room the natural size stays.
    const qreal grow = std::min(static_cast<qreal>(room.width()) / kMapWidth,
                                static_cast<qreal>(room.height()) / kMapHeight);
    if (grow <= 1.0) return natural;
    return natural + QSize(static_cast<int>(kMapWidth * (grow - 1.0)),
                           static_cast<int>(kMapHeight * (grow - 1.0)));
}

// The information windows show classes and aircraft drawn from their models.
void MainWindow::installClassPictures() {
    // The shared pictures object lives as long as the installed callback holds it; installing a
    // new source, or null, releases it.
    auto pictures = std::make_shared<view3d::ClassPictures>(state_);
    ui::setUnitPictureSource([pictures](ui::StandInPicture::Kind kind, int index, QSize size) {
        return kind == ui::StandInPicture::Kind::kShip ? pictures->shipClass(index, size)
                                                       : pictures->aircraftType(index, size);
    });
}

// The pictures' GL context goes before the application does.
MainWindow::~MainWindow() {
    ui::setUnitPictureSource(nullptr);
}

void MainWindow::buildMenus() {
    auto keyed = [this](QAction* action, const QKeySequence& key) {
        // Every keyed item goes through addCommand, so each one ends up in commands_.
        return addCommand(action, {key});
    };
    QMenu* game = menuBar()->addMenu(QStringLiteral("ゲ－ム"));
    keyed(game->addAction(QStringLiteral("新規"), this, &MainWindow::newGame),
          QKeySequence(QStringLiteral("Ctrl+N")));
    saveMenu_ = game->addMenu(QStringLiteral("セーブ"));
    loadMenu_ = game->addMenu(QStringLiteral("ロード"));
    // Slots 1 to kSaveSlots get Ctrl+n to save and Alt+n to load; the lambdas capture slot by
    // value, so each item keeps its own number.
    for (int slot = 1; slot <= kSaveSlots; ++slot) {
        saveItems_[static_cast<std::size_t>(slot)] =
            keyed(saveMenu_->addAction(QStringLiteral("セーブ%1").arg(slot), this,
                                       [this, slot] { saveSlot(slot); }),
                  QKeySequence(QStringLiteral("Ctrl+%1").arg(slot)));
        loadItems_[static_cast<std::size_t>(slot)] =
            keyed(loadMenu_->addAction(QStringLiteral("ロード%1").arg(slot), this,
                                       [this, slot] { loadSlot(slot); }),
                  QKeySequence(QStringLiteral("Alt+%1").arg(slot)));
    }
    loadMenu_->addSeparator();
    // The autosave slot can only be loaded, so no save item is made for it here; relabelSlots
    // skips empty entries.
    loadItems_[kAutoSaveSlot] = keyed(loadMenu_->addAction(QStringLiteral("オートセーブ"), this,
                                                           [this] { loadSlot(kAutoSaveSlot); }),
                                      QKeySequence(QStringLiteral("Alt+0")));
    // The labels say what each slot holds now.
    connect(saveMenu_, &QMenu::aboutToShow, this, &MainWindow::relabelSlots);
    connect(loadMenu_, &QMenu::aboutToShow, this, &MainWindow::relabelSlots);
    keyed(game->addAction(QStringLiteral("終了"), this, &QWidget::close),
          QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("ツ－ルパレット"));
    paletteItem_ = tools->addAction(QStringLiteral("命令表"), this, &MainWindow::showPalette);
    paletteItem_->setCheckable(true);
    keyed(paletteItem_, QKeySequence(Qt::Key_F2));
    fleetItem_ = tools->addAction(QStringLiteral("艦隊"), this, &MainWindow::showOwnFleets);
    fleetItem_->setCheckable(true);
    keyed(fleetItem_, QKeySequence(Qt::Key_F3));
    keyed(tools->addAction(QStringLiteral("メッセージ履歴"), this, &MainWindow::showMessageLog),
          QKeySequence(Qt::Key_L));

    buildOrderMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    keyed(help->addAction(QStringLiteral("遊び方"), this, &MainWindow::showHowToPlay),
          QKeySequence(QKeySequence::HelpContents));
    keyed(help->addAction(QStringLiteral("操作一覧"), this, &MainWindow::showKeyHelp),
          QKeySequence(QStringLiteral("Shift+F1")));
    // aboutItem_ is an action on the menu bar itself and is the anchor used by addMenuBeforeAbout.
    aboutItem_ = menuBar()->addAction(QStringLiteral("バージョン情報"), about_, &QDialog::exec);
}

// Every palette order as a menu item with its key; the item presses the
// button, so an order that is not offered now is not given by key either.
QAction* MainWindow::addCommand(QAction* action, const QList<QKeySequence>& keys) {
    // WindowShortcut keys fire only in a window that holds the action, which is why shareKeysWith
    // adds commands_ to each game window.
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    commands_.append(action);
    return action;
}

void MainWindow::buildOrderMenu() {
    QMenu* orders = menuBar()->addMenu(QStringLiteral("命令"));
    for (const OrderCommand& command : kOrderCommands) {
        // An order whose palette button is hidden gets no menu item and no key, and its
        // orderActions_ entry is not set here; orderTip checks for null.
        if (palette_->button(command.order)->isHidden()) continue;
        const PaletteOrder order = command.order;
        QAction* action = orders->addAction(QString::fromUtf8(command.text), this, [this, order] {
            // Clicking the button keeps a single path for orders. tooSoonAfterTurnEnd drops a
            // press that lands just after the turn-end button was enabled.
            if (!tooSoonAfterTurnEnd()) palette_->button(order)->click();
        });
        QList<QKeySequence> keys{QKeySequence(QString::fromUtf8(command.key))};
        // Turn end answers both Return and the keypad Enter.
        if (order == PaletteOrder::kEndTurn) keys.append(QKeySequence(Qt::Key_Enter));
        orderActions_[static_cast<std::size_t>(order)] = addCommand(action, keys);
    }
    orders->addSeparator();
    addCommand(orders->addAction(QStringLiteral("最新の航路点を取消"), this,
                                 &MainWindow::removeNewestWaypoint),
               {QKeySequence(Qt::Key_Backspace)});
    addCommand(orders->addAction(QStringLiteral("通常モードに戻る／字幕と会話を飛ばす"), this,
                                 &MainWindow::escapePressed),
               {QKeySequence(Qt::Key_Escape)});
    // The filter lets eventFilter rewrite each palette button's tooltip whenever it is asked for.
    for (ui::FlatButton* button : palette_->findChildren<ui::FlatButton*>())
        button->installEventFilter(this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // While busy() holds, the window closes without asking; otherwise a refused mayLoseGame keeps
    // it open.
    if (!busy() && !mayLoseGame()) {
        event->ignore();
        return;
    }
    // closing is emitted only when the close goes through.
    emit closing();
    QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A palette button's tooltip is written when it is asked for, so that
    // the reason a button is disabled is always the current one.
    if (event->type() == QEvent::ToolTip) {
        for (const OrderCommand& command : kOrderCommands) {
            if (watched == palette_->button(command.order))
                palette_->button(command.order)->setToolTip(orderTip(command.order));
        }
    }
    // The event is passed on, so Qt shows the tooltip that was just written.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::addMenuBeforeAbout(QMenu* menu) {
    menuBar()->insertMenu(aboutItem_, menu);
    // Its keys are listed with the others (F1).
    for (QAction* action : menu->actions()) {
        // Re-adding the menu's own shortcuts through addCommand gives them window scope and lists
        // them in commands_; actions without keys are skipped.
        if (!action->shortcuts().isEmpty()) addCommand(action, action->shortcuts());
    }
}

void MainWindow::buildPopup() {
    popup_ = new QMenu(this);
    popupEndTurn_ = popup_->addAction(QStringLiteral("ターン終了"), this, &MainWindow::endTurn);
    // Return inside the popup ends the turn. mapPressed enables this item only while a game runs
    // and busy() is false.
    popupEndTurn_->setShortcut(QKeySequence(Qt::Key_Return));
    popupCancel_ = popup_->addAction(QStringLiteral("キャンセル"), this, [this] {
        // The 3D fleet view closes and the overlay is flushed only when PopupCancel reports that
        // it cancelled something.
        if (frontend_ != nullptr && PopupCancel(state_, *frontend_, map_->overlay())) {
            viewer_->closeOwnFleetView();
            map_->flushOverlay();
        }
    });
}

void MainWindow::connectPalette() {
    connect(palette_, &OrdersPalette::orderPressed, this, &MainWindow::paletteOrder);
    connect(palette_, &OrdersPalette::fleetChosen, this, [this](int n) {
        if (frontend_ != nullptr) SelectFleet(state_, *frontend_, n);
    });
    // Keeps the menu check in step with the palette, however the palette is shown or hidden.
    connect(palette_, &OrdersPalette::visibilityChanged, paletteItem_, &QAction::setChecked);
}

void MainWindow::setScenarioFolderHandler(std::function<void(const std::string&)> handler) {
    scenarioFolderHandler_ = std::move(handler);
}

void MainWindow::newGame() {
    // Unsaved orders are confirmed before the file dialog opens, so a refusal shows no dialog.
    if (frontend_ == nullptr || busy() || !mayLoseGame()) return;
    const std::optional<std::filesystem::path> snr = askScenario();
    // A cancelled dialog changes nothing: the game in progress goes on.
    if (!snr) return;
    startGame(*snr, clockSeed());
}

void MainWindow::offerWhatNext(GameResult result) {
    if (frontend_ == nullptr || !hasGame() || busy()) return;
    FileProblem problem;
    // problem is filled only when a named follow-up cannot be used; its reason becomes the note,
    // and an empty reason gives no note.
    const std::optional<std::filesystem::path> next = FollowUpScenario(state_, result, &problem);
    const QString note = problem.reason.empty()
                             ? QString()
                             : QStringLiteral("次のシナリオ %1 を開けません: %2")
                                   .arg(QString::fromStdString(problem.file.string()),
                                        QString::fromStdString(problem.reason));
    // The box is gone before whatever comes next takes the screen.
    switch (askWhatNext(this, result, next.has_value(), note)) {
        case WhatNext::kNextScenario:
            // next has a value here, because the next-scenario button is offered only in that
            // case.
            startGame(*next, clockSeed());
            break;
        case WhatNext::kNewGame:
            newGame();
            break;
        case WhatNext::kLoad:
            // The load menu pops up over the window's centre, and picking an item runs loadSlot
            // through its action.
            loadMenu_->exec(mapToGlobal(rect().center()));
            break;
        case WhatNext::kTitle:
            backToTitle();
            break;
        case WhatNext::kPlayOn:
            break;
    }
}

void MainWindow::backToTitle() {
    // Nothing of the old game stays behind: its windows close, the 3D views
    // free their models, the pictures of its classes go, and the state
    // starts over as at program start.
    for (QWidget* owned : findChildren<QWidget*>()) {
        if (owned->isWindow() && owned->isVisible()) owned->hide();
    }
    viewer_->closeOwnFleetView();
    // The state is reset before the pictures source is rebuilt, so the new source draws from the
    // reset state.
    state_.ResetForNewGame();
    installClassPictures();
    unsavedOrders_ = false;
    // A pending game result is dropped, so it is never offered after the reset.
    endedWith_.reset();
    setWindowTitle(QStringLiteral("Velmora"));
    refreshPalette();
    redrawMap();
}

std::optional<std::filesystem::path> MainWindow::askScenario() {
    // The dialog (and the completion list of a typed name) is gone before
    // the start events show.
    QFileDialog dialog(this, QStringLiteral("シナリオを開く"),
                       QString::fromStdString(BundledScenariosFolder().string()),
                       kScenarioFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A cancelled dialog or an empty selection yields nothing; otherwise the first selected file
    // is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

bool MainWindow::mayLoseGame() {
    // Asks only when a game is running, orders are unsaved and a front end is set; the question
    // goes through outsideGame_, and its answer decides.
    if (!hasGame() || !unsavedOrders_ || frontend_ == nullptr) return true;
    return outsideGame_->Confirm("確認", "現在のゲームは失われます。よろしいですか？");
}

bool MainWindow::startGame(const std::filesystem::path& snr, std::uint64_t seed) {
    if (frontend_ == nullptr || busy()) return false;
    bool started = false;
    {
        // settingUp_ stays set for exactly the length of setUp, and the destructor clears it on
        // every way out of the block.
        struct SettingUp {
            bool& flag;
            explicit SettingUp(bool& f) : flag(f) { flag = true; }
            ~SettingUp() { flag = false; }
        } settingUp(settingUp_);
        started = setUp(snr, seed);
    }
    // Orders count as saved only when a scenario really started.
    if (started) unsavedOrders_ = false;
    // The status line said how to get through the start events.
    updateStatus();
    return started;
}

bool MainWindow::setUp(const std::filesystem::path& snr, std::uint64_t seed) {
    // Music of the start events is looked up in the scenario folder.
    if (scenarioFolderHandler_) scenarioFolderHandler_(DeriveFolders(snr.string()).ScenarioFolder);
    map_->showBlank();
    updateStatus();
    viewer_->newGame();
    // The scenario's warnings go into the program's log.
    Diagnostics diagnostics;
    // Findings are logged even when setup fails.
    const bool ready = SetupScenario(state_, *frontend_, snr, seed, &diagnostics);
    for (const Finding& finding : diagnostics.Findings())
        qWarning("%s", FormatFinding(finding).c_str());
    // settingUp_ is still set here, so when no game is loaded redrawMap shows the blank screen,
    // not the title.
    if (!ready) {
        refreshPalette();
        redrawMap();
        return false;
    }
    redrawMap();
    UpdateCaption(state_, *frontend_);
    showPaletteBeside();
    // The log follows the messages that the start events added.
    messageLogged();
    return true;
}

void MainWindow::saveSlot(int slot) {
    if (frontend_ == nullptr) return;
    if (!hasGame() || busy()) {
        // Nothing is saved without a game; with a game, only busy() refuses the save.
        showStatusMessage(hasGame() ? QStringLiteral("ターン終了の処理中はセーブできません")
                                    : QStringLiteral("セーブするゲームがありません"));
        return;
    }
    // A failed save leaves unsavedOrders_ as it was and shows no note here.
    if (OrderSave(state_, *frontend_, saveDirectory_, slot)) {
        unsavedOrders_ = false;
        showStatusMessage(QString::fromStdString(SlotLabel(saveDirectory_, slot)) +
                          QStringLiteral(" にセーブしました"));
    }
}

void MainWindow::loadSlot(int slot) {
    if (frontend_ == nullptr || busy() || !mayLoseGame()) return;
    // The folder from before the load is kept to tell whether the save belongs to another
    // scenario.
    const std::string folder = state_.ScenarioFolder;
    // The viewer is reset before loading; if the load fails, only the status line is refreshed.
    viewer_->newGame();
    if (!OrderLoad(state_, *frontend_, saveDirectory_, slot)) {
        updateStatus();
        return;
    }
    unsavedOrders_ = false;
    // A save of another scenario plays that scenario's music.
    if (scenarioFolderHandler_ && state_.ScenarioFolder != folder)
        scenarioFolderHandler_(state_.ScenarioFolder);
    redrawMap();
    // A palette that is already shown keeps its place.
    if (!palette_->isVisible()) showPaletteBeside();
    messageLogged();
    showStatusMessage(QString::fromStdString(SlotName(slot)) + QStringLiteral("をロードしました"));
}

void MainWindow::relabelSlots() {
    // Runs over every slot index, the autosave included, and skips null items.
    for (int slot = kAutoSaveSlot; slot <= kSaveSlots; ++slot) {
        const QString label = QString::fromStdString(SlotLabel(saveDirectory_, slot));
        if (QAction* save = saveItems_[static_cast<std::size_t>(slot)]) save->setText(label);
        if (QAction* load = loadItems_[static_cast<std::size_t>(slot)]) load->setText(label);
    }
}

bool MainWindow::tooSoonAfterTurnEnd() const {
    // False when the timer was never started. Example: with a 400 ms double-click interval, a
    // press 150 ms after the turn-end button was enabled is ignored, while one at 500 ms goes
    // through.
    return turnEndEnabledAt_.isValid() &&
           turnEndEnabledAt_.elapsed() < QApplication::doubleClickInterval();
}

void MainWindow::endTurn() {
    if (frontend_ == nullptr || !hasGame() || busy() || tooSoonAfterTurnEnd()) return;
    OrderEndTurn(state_, *frontend_);
    // Counted from here too, in case the turn end did not enable the button.
    turnEndEnabledAt_.start();
    // The autosave follows every turn end that got past the guards.
    autoSave();
    updateStatus();
    // std::exchange clears endedWith_ before the choice is offered, so each game result is offered
    // only once, even when offerWhatNext starts another game.
    if (const std::optional<GameResult> ended = std::exchange(endedWith_, std::nullopt))
        offerWhatNext(*ended);
}

void MainWindow::autoSave() {
    if (!hasGame()) return;
    // Reached only from endTurn, after frontend_ has been checked.
    if (!OrderSave(state_, *frontend_, saveDirectory_, kAutoSaveSlot)) return;
    unsavedOrders_ = false;
    showStatusMessage(QStringLiteral("オートセーブしました（「ロード」→「オートセーブ」）"));
}

void MainWindow::escapePressed() {
    // Skipping a caption or conversation takes Escape first, even while busy(); only after that
    // can Escape leave one of the three player modes.
    if (skipHandler_ && skipHandler_()) return;
    if (frontend_ == nullptr || busy()) return;
    const bool ownMode = state_.MapMode == kMapModeMove || state_.MapMode == kMapModeSearch ||
                         state_.MapMode == kMapModeAswSearch;
    // Escape does not leave the other modes, such as choosing an air raid target.
    if (!ownMode) return;
    state_.MapMode = kMapModeNormal;
    RedrawMapView(*frontend_, map_->overlay());
}

void MainWindow::removeNewestWaypoint() {
    if (frontend_ == nullptr || !hasGame() || busy()) return;
    // A false result means there was no waypoint to remove.
    if (RemoveNewestWaypoint(state_)) {
        RedrawMapView(*frontend_, map_->overlay());
    } else {
        showStatusMessage(QStringLiteral("取り消す航路点がありません"));
    }
}

void MainWindow::redrawMap() {
    if (!hasGame()) {
        // While a scenario is set up its start events own the screen.
        if (settingUp_) {
            map_->showBlank();
        } else {
            map_->showTitle();
        }
        updateStatus();
        return;
    }
    map_->redraw();
    // The mode's drawings are added after the map is redrawn and then drawn in one flush.
    for (MapDrawing& d : ModeOverlay(state_)) map_->overlay().Add(std::move(d));
    map_->flushOverlay();
    updateStatus();
}

void MainWindow::refreshPalette() {
    palette_->setFleets(FleetTreeTexts(state_), state_.SelectedFleet);
    palette_->setSummary(ToolCaptionText(state_));
    updateStatus();
}

void MainWindow::setTurnEndEnabled(bool enabled) {
    palette_->setOrderEnabled(PaletteOrder::kEndTurn, enabled);
    // tooSoonAfterTurnEnd measures from the moment the button was enabled.
    if (enabled) turnEndEnabledAt_.start();
}

void MainWindow::messageLogged() {
    log_->follow(state_.MessageLog);
}

void MainWindow::showMessageLog() {
    // The key that opens the log closes it again: no desktop has to offer a
    // close button for it.
    if (log_->isVisible()) {
        log_->hide();
        return;
    }
    log_->showLog(state_.MessageLog);
    // The log's current position is stored as an offset from the main window, for logFollower_.
    logFollower_->placeAt(log_->frameGeometry().topLeft() - frameGeometry().topLeft());
}

void MainWindow::shareKeysWith(QWidget* gameWindow) {
    gameWindow->addActions(commands_);
}

void MainWindow::showHowToPlay() {
    help_->showFor(commands_, KeyHelpWindow::Page::kHowToPlay);
}

void MainWindow::showKeyHelp() {
    help_->showFor(commands_);
}

void MainWindow::showStatusMessage(const QString& text) {
    statusBar()->showMessage(text, kStatusNoteMs);
}

void MainWindow::updateStatus() {
    // Later texts override earlier ones: the 3D-view hint beats the setup hint, which beats the
    // game's status line.
    status_->setText(QString::fromStdString(StatusLineText(state_)));
    if (settingUp_)
        status_->setText(QStringLiteral(
            "シナリオの開始: クリックで次へ、Esc または右クリックで字幕と会話を飛ばします"));
    // The 3D view stands where the map was: say how to get back.
    if (viewer_->isVisible())
        status_->setText(QStringLiteral(
            "3D表示: 艦をダブルクリックで詳細、右クリック →「キャンセル」で地図に戻る"));
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Target modes get a cross, sector modes a pointing hand and the rest an arrow; a running turn
    // end shows the busy cursor over all of them.
    switch (state_.MapMode) {
        case kMapModeMove:
        case kMapModeAirRaidTarget:
        case kMapModeAswTarget:
            shape = Qt::CrossCursor;
            break;
        case kMapModeSearch:
        case kMapModeAswSearch:
            shape = Qt::PointingHandCursor;
            break;
        default:
            break;
    }
    if (state_.TurnEndRunning) shape = Qt::BusyCursor;
    map_->setCursor(shape);
}

QString MainWindow::disabledReason(PaletteOrder order) const {
    // The checks run from the broadest cause to the narrowest, and the generic text is the
    // fallback when none applies.
    if (!hasGame()) return QStringLiteral("ゲームが始まっていません");
    if (busy()) return QStringLiteral("ターン終了の処理中です");
    if (needsFleet(order) && SelectedFleetRecord(state_) == nullptr)
        return QStringLiteral("艦隊が選択されていません");
    return QStringLiteral("この命令は今は使えません");
}

QString MainWindow::noJoinReason() const {
    const TFleet* fleet = SelectedFleetRecord(state_);
    if (fleet == nullptr) return disabledReason(PaletteOrder::kJoin);
    // A fleet at or above kJoinAskerShipLimit cannot ask to join; every other case is reported as
    // having no fleet within kJoinReach.
    if (fleet->ShipCount >= kJoinAskerShipLimit)
        return QStringLiteral("合流できません: 艦隊の艦艇が %1 隻以上です").arg(kJoinAskerShipLimit);
    return QStringLiteral("合流できません: 距離 %1 以内に合流できる自艦隊がありません")
        .arg(static_cast<int>(kJoinReach));
}

QString MainWindow::orderTip(PaletteOrder order) const {
    const OrderCommand& command = commandOf(order);
    QString tip = QString::fromUtf8(command.does);
    // The key shown is the action's primary shortcut.
    if (QAction* action = orderAction(order); action != nullptr && !action->shortcut().isEmpty())
        tip += QStringLiteral("（%1）").arg(action->shortcut().toString(QKeySequence::NativeText));
    // The reason is added only while the button is disabled.
    if (!palette_->button(order)->isEnabled())
        tip += QStringLiteral("\n使えません: ") + disabledReason(order);
    return tip;
}

QPoint MainWindow::paletteHome() const {
    // Beside the main window where the screen has room, else over the east
    // of the map as before.
    const QRect main = frameGeometry();
    const QSize own = palette_->frameGeometry().size();
    const QScreen* screen = this->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // Positions are offsets from the main window's frame. When the palette would run past the
    // screen's right edge, it sits inside the window's east side, 130 pixels down; otherwise it
    // sits just right of the window, at the top.
    if (area.isValid() && main.right() + own.width() > area.right())
        return {main.width() - own.width(), 130};
    return {main.width(), 0};
}

void MainWindow::showPaletteBeside() {
    // The first time beside the map; afterwards where the player left it,
    // counted from the main window.
    paletteFollower_->placeAt(paletteFollower_->placed() ? paletteFollower_->offset()
                                                         : paletteHome());
    palette_->show();
    palette_->raise();
}

void MainWindow::mapPressed(MouseButton button, Point at, QPoint globalPos) {
    if (frontend_ == nullptr) return;
    // A right click ends a caption sequence or conversation being shown.
    if (button == MouseButton::kRight && skipHandler_ && skipHandler_()) return;
    // Clicks during setup go no further.
    if (settingUp_) return;
    // In a sector mode the right click ends the mode, as the status line says.
    const bool sectorMode =
        state_.MapMode == kMapModeSearch || state_.MapMode == kMapModeAswSearch;
    // Outside a sector mode, a right click opens the popup and waits for it, and after it closes
    // the click still reaches MapClick below unless a turn end is running. In a sector mode the
    // right click skips the popup and goes straight to MapClick.
    if (button == MouseButton::kRight && !sectorMode) {
        popupEndTurn_->setEnabled(hasGame() && !busy());
        popup_->exec(globalPos);
    }
    // While a turn end runs the map only offers its popup: the map under a
    // caption stays as it is.
    if (state_.TurnEndRunning) return;
    // Read before MapClick, which may change the mode, so the ASW target is chosen only for a
    // click made in that mode.
    const bool aswTarget = state_.MapMode == kMapModeAswTarget;
    // A click in normal mode only selects or looks; in the other modes it
    // is part of an order.
    if (hasGame() && state_.MapMode != kMapModeNormal) unsavedOrders_ = true;
    const MapClickResult result = MapClick(state_, *frontend_, map_->overlay(), button, at);
    map_->flushOverlay();
    if (!result.Refusal.empty()) showStatusMessage(QString::fromStdString(result.Refusal));
    if (result.TargetPoint && aswTarget) ChooseAswTarget(state_, *frontend_, *result.TargetPoint);
    updateStatus();
    // Emitted after the status update; the formation window receives it through
    // targetPointClicked.
    if (result.TargetPoint) emit targetPointClicked(*result.TargetPoint);
}

void MainWindow::paletteOrder(PaletteOrder order) {
    if (frontend_ == nullptr || !hasGame() || settingUp_) return;
    // Orders wait for the turn end to finish; its own button is refused there.
    if (state_.TurnEndRunning && order != PaletteOrder::kEndTurn) return;
    Frontend& ui = *frontend_;
    MapOverlay& overlay = map_->overlay();
    // The mark is set before the order runs, whether or not the order succeeds.
    if (changesOrders(order)) unsavedOrders_ = true;
    switch (order) {
        case PaletteOrder::kMove:
            OrderMove(state_, ui, overlay);
            break;
        case PaletteOrder::kDistance:
            OrderDistance(state_, ui, overlay);
            break;
        case PaletteOrder::kFleetInfo:
            // Fleet information opens the 3D fleet view, not the fleet window.
            state_.FleetViewOpen = 1;
            viewer_->showOwnFleetView();
            break;
        case PaletteOrder::kSearch:
            if (OrderSearchSectors(state_, overlay)) redrawMap();
            break;
        case PaletteOrder::kWeather:
            OrderWeather(state_, overlay);
            break;
        case PaletteOrder::kAswSearch:
            if (OrderAswSearchSectors(state_, overlay)) {
                redrawMap();
            } else {
                showStatusMessage(disabledReason(order));
            }
            break;
        case PaletteOrder::kEndTurn:
            endTurn();
            break;
        case PaletteOrder::kSplit:
            if (auto session = ReorganisationSession::Split(state_))
                reorganisation_->run(*session, state_, ui);
            break;
        case PaletteOrder::kJoin:
            // With a fleet selected but no candidate in reach, the reason is shown and no session
            // starts; without a selected fleet, the Join session decides.
            if (SelectedFleetRecord(state_) != nullptr &&
                JoinCandidates(state_, state_.SelectedFleet).empty()) {
                showStatusMessage(noJoinReason());
            } else if (auto session = ReorganisationSession::Join(state_, ui)) {
                reorganisation_->run(*session, state_, ui);
            }
            break;
        case PaletteOrder::kAswAttack:
            if (!OrderAswAttack(state_)) showStatusMessage(disabledReason(order));
            break;
        case PaletteOrder::kAirRaid:
            if (SelectedFleetRecord(state_) != nullptr)
                formation_->openLaunch(state_, ui, state_.SelectedFleet);
            break;
        case PaletteOrder::kFormation:
            if (SelectedFleetRecord(state_) != nullptr) {
                formation_->openFormation(state_, ui, state_.SelectedFleet);
                // The palette is refreshed after openFormation, since the fleet tree and summary
                // may have changed.
                refreshPalette();
            }
            break;
    }
    // Every order ends with one overlay flush and one status update, whatever it drew.
    map_->flushOverlay();
    updateStatus();
}

void MainWindow::showPalette() {
    if (!hasGame()) {
        // The triggered item toggles its own check, so with no game the check is set back to the
        // palette's real visibility.
        paletteItem_->setChecked(palette_->isVisible());
        return;
    }
    showPaletteBeside();
}

void MainWindow::showOwnFleets() {
    if (!hasGame()) {
        // With no game the item stays unchecked and nothing opens.
        fleetItem_->setChecked(false);
        return;
    }
    fleetItem_->setChecked(true);
    // Its stance buttons and scuttling change the game.
    unsavedOrders_ = true;
    fleetInfo_->showOwnFleets(state_);
}

}  // namespace velmora::map
