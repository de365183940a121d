// The help window: "遊び方" (F1), the rules as built in short sections (the
// text of docs/playing.md, compiled in), and "操作一覧", every command with
// its key, read from the actions themselves so the list never disagrees
// with the menus.
#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

namespace velmora::map {

class KeyHelpWindow : public QDialog {
    Q_OBJECT

  public:
    enum class Page { kHowToPlay = 0, kKeys = 1 };

    explicit KeyHelpWindow(QWidget* mainWindow);

    // Lists the actions that have a key, in the given order, and shows the
    // window at the page.
    void showFor(const QList<QAction*>& actions, Page page = Page::kKeys);

    QTableWidget* table() const { return table_; }
    QTextBrowser* rules() const { return rules_; }
    Page page() const;

  private:
    QWidget* keysPage();

    QWidget* mainWindow_;
    QTabWidget* tabs_;
    QTextBrowser* rules_;
    QTableWidget* table_;
};

// The "遊び方" text as Markdown.
QString howToPlayText();

}  // namespace velmora::map
