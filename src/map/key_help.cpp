/*
 * Builds the two-tab help dialog and fills it. The rules tab renders the Markdown that
 * howToPlayText reads from the resource, and showFor rebuilds the keys tab's table from the
 * actions passed in. page() and showFor convert between Page and tab indexes, so the tabs must be
 * added in the enum's order, rules first. showFor also places the dialog over the main window and
 * brings it forward on every call.
 */
#include "map/key_help.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/window_look.h"

// The text is compiled into a static library, so its registration must be
// pulled in by name.
static void registerHelpText() {
    // The static local runs the registration only once, however often the text is read. The macro
    // sits in this global-scope function because Q_INIT_RESOURCE cannot be used inside a
    // namespace.
    static const bool registered = [] {
        Q_INIT_RESOURCE(help);
        return true;
    }();
    (void)registered;
}

namespace velmora::map {

QString howToPlayText() {
    registerHelpText();
    QFile file(QStringLiteral(":/help/playing.md"));
    // A resource that cannot be opened gives an empty text, and so an empty rules tab.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

KeyHelpWindow::KeyHelpWindow(QWidget* mainWindow)
    : QDialog(mainWindow),
      mainWindow_(mainWindow),
      tabs_(new QTabWidget(this)),
      rules_(new QTextBrowser(this)),
      table_(new QTableWidget(this)) {
    ui::applyWindowLook(this);
    setWindowTitle(QStringLiteral("遊び方"));
    // Clicking a link does nothing, instead of replacing the text shown.
    rules_->setOpenLinks(false);
    rules_->setMarkdown(howToPlayText());
    rules_->setStyleSheet(QStringLiteral("QTextBrowser { color: white; background: black; }"));
    tabs_->addTab(rules_, QStringLiteral("遊び方"));
    tabs_->addTab(keysPage(), QStringLiteral("操作一覧"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(640, 600);
}

KeyHelpWindow::Page KeyHelpWindow::page() const {
    // Relies on tab 0 being the rules and tab 1 the keys, matching the values of Page.
    return static_cast<Page>(tabs_->currentIndex());
}

QWidget* KeyHelpWindow::keysPage() {
    auto* page = new QWidget(this);
    auto* intro = new QLabel(
        QStringLiteral(
            "命令はパレットのボタン、メニュー、キーのどれからでも出せます。\n"
            "地図: 自艦隊をクリックで選択、敵艦隊をクリックで情報、右クリックでメニュー。\n"
            "字幕と会話: クリックでページを表示、Esc または右クリックで飛ばします。"),
        page);
    intro->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    table_->setColumnCount(2);
    table_->setHorizontalHeaderLabels({QStringLiteral("命令"), QStringLiteral("キー")});
    table_->verticalHeader()->hide();
    // Row height comes from the font: one text line plus six pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setStyleSheet(QStringLiteral("QTableWidget { color: white; background: black; }"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(intro);
    layout->addWidget(table_, 1);
    return page;
}

void KeyHelpWindow::showFor(const QList<QAction*>& actions, Page page) {
    tabs_->setCurrentIndex(static_cast<int>(page));
    // The table is emptied first, so each call lists exactly the given actions and repeated calls
    // never duplicate rows.
    table_->setRowCount(0);
    for (QAction* action : actions) {
        // Actions without a key are left out; an action with several keys lists all of them,
        // joined by " / ".
        if (action->shortcuts().isEmpty()) continue;
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        const int row = table_->rowCount();
        table_->insertRow(row);
        table_->setItem(row, 0, new QTableWidgetItem(action->text()));
        table_->setItem(row, 1, new QTableWidgetItem(keys.join(QStringLiteral(" / "))));
    }
    // Positioned before show, so the window appears over the main window.
    ui::placeOver(this, mainWindow_);
    show();
    raise();
    activateWindow();
}

}  // namespace velmora::map
