/*
 * A text box that types dialogue one cell at a time on a grid of equal cells, waiting between
 * characters and, at each full page, blinking a wait mark until NextPage is called. SerifGrid maps
 * 1-based cell numbers to pixel positions. SerifCells lays the lines out into cells, padding each
 * line end with spaces to the start of the next row. SerifBox draws into an off-screen canvas and
 * repaints synchronously. Play runs the whole flow inside the call, through timed waits and nested
 * event loops. Each Play bumps a generation number, so a flow that is overtaken by a newer Play,
 * or whose box is deleted, returns at its next check.
 */
#include "ui/serif_box.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>

#include "ui/fonts.h"

namespace velmora::ui {

// ---- grid ------------------------------------------------------------------

SerifGrid SerifGrid::forBox(QSize box, int textWidth, int textHeight, int horizontalSpace,
                            int verticalSpace) {
    SerifGrid grid;
    grid.textWidth = std::max(1, textWidth);
    grid.textHeight = std::max(1, textHeight);
    grid.horizontalSpace = horizontalSpace;
    grid.verticalSpace = verticalSpace;
    // A box too small for one cell still gets one, so nothing divides by 0.
    grid.columns = std::max(1, (box.width() - 2 * horizontalSpace) / grid.textWidth);
    grid.rows = std::max(1, (box.height() - 2 * verticalSpace) / grid.textHeight);
    return grid;
}

int SerifGrid::columnOf(int cell) const {
    // Cells are numbered from 1. With 8 columns, cell 8 gives 8 % 8 = 0, which maps to column 8,
    // and cell 9 gives column 1.
    const int col = cell % columns;
    return col == 0 ? columns : col;
}

int SerifGrid::rowOf(int cell) const {
    const int col = cell % columns;
    // With 8 columns and 3 rows: cell 9 is on row 9 / 8 + 1 = 2. Cell 24 works out to 3 % 3 = 0,
    // which maps to row 3. Cell 25 wraps to row 1, so every page reuses the same positions.
    const int row = (col > 0 ? cell / columns + 1 : cell / columns) % rows;
    return row == 0 ? rows : row;
}

QPoint SerifGrid::cellPosition(int cell) const {
    return {(columnOf(cell) - 1) * textWidth + horizontalSpace,
            (rowOf(cell) - 1) * textHeight + verticalSpace};
}

QRect SerifGrid::waitMarkRect() const {
    // The mark sits just right of the page's last cell, as numbered by cellsPerPage, with its
    // bottom level with the bottom of that cell's row.
    const QPoint last = cellPosition(cellsPerPage());
    const int left = last.x() + textWidth;
    const int bottom = last.y() + textHeight;
    // QRect's right and bottom are inclusive: the square is textWidth wide.
    return QRect(QPoint(left, bottom - textWidth), QSize(textWidth, textWidth));
}

// ---- cells -----------------------------------------------------------------

SerifCells::SerifCells() : cells_(MaxSerifChars + 1, U'\0') {}

void SerifCells::clear() {
    std::fill(cells_.begin(), cells_.end(), U'\0');
    total_ = 0;
}

void SerifCells::put(int i, char32_t c) {
    // Index 0 is unused. Writes outside 1..MaxSerifChars are dropped, so layOut cannot overrun the
    // buffer.
    if (i >= 1 && i <= MaxSerifChars) cells_[static_cast<std::size_t>(i)] = c;
}

int SerifCells::layOut(const QStringList& lines, int columns) {
    clear();
    columns = std::max(1, columns);
    QString text;
    // Every line, the last included, gets CRLF, so each one ends by padding out to the end of its
    // row.
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");

    int i = 1;
    const qsizetype length = text.size();
    for (qsizetype p = 0; p < length && i <= MaxSerifChars; ++p) {
        char32_t c = text[p].unicode();
        // A surrogate pair is one character, and so one cell.
        if (text[p].isHighSurrogate() && p + 1 < length && text[p + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[p], text[p + 1]);
            ++p;
        }
        if (c == U'\r') {
            // Example with 10 columns and i = 4: n = 6, and the loop writes 7 spaces into cells 4
            // to 10, so i becomes 11, column 1 of the next row. At column 10, n becomes 10 and a
            // whole blank row follows.
            const int column = i % columns == 0 ? columns : i % columns;
            int n = columns - column;
            if (n == 0) n = columns;
            for (int k = 0; k <= n; ++k) put(i++, U' ');
        } else if (c != U'\n' && c != U'\0') {
            put(i++, c);
        }
    }
    // i has moved one past the last cell written, so i - 1 cells are used, capped at the buffer
    // size.
    total_ = std::min(i - 1, MaxSerifChars);
    return total_;
}

QString SerifCells::cell(int i) const {
    // Cell 0 and cells past the laid-out text read as empty.
    if (i < 1 || i > total_) return {};
    const char32_t c = cells_[static_cast<std::size_t>(i)];
    return c == U'\0' ? QString() : QString::fromUcs4(&c, 1);
}

bool SerifCells::isBlank(int i) const {
    return i >= 1 && i <= total_ && cells_[static_cast<std::size_t>(i)] == U' ';
}

// ---- box -------------------------------------------------------------------

SerifBox::SerifBox(QWidget* parent) : QWidget(parent) {
    // paintEvent always covers the whole widget, either with the canvas or with black, so Qt need
    // not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont face = uiFont(kPMincho, 9);
    // The glyph's pixel size is two less than the cell height, but never below 8.
    face.setPixelSize(std::max(8, textHeight_ - 2));
    setFont(face);
}

SerifBox::~SerifBox() {
    // A flow waiting in a nested loop notices the deletion when it resumes.
    if (blinkLoop_ != nullptr) blinkLoop_->quit();
}

void SerifBox::setTextWidth(int pixels) {
    textWidth_ = std::max(1, pixels);
}

void SerifBox::setTextHeight(int pixels) {
    textHeight_ = std::max(1, pixels);
    QFont face = font();
    face.setPixelSize(std::max(8, textHeight_ - 2));
    setFont(face);
}

void SerifBox::setHorizontalSpace(int pixels) {
    horizontalSpace_ = std::max(0, pixels);
}

void SerifBox::setVerticalSpace(int pixels) {
    verticalSpace_ = std::max(0, pixels);
}

SerifGrid SerifBox::grid() const {
    return SerifGrid::forBox(size(), textWidth_, textHeight_, horizontalSpace_, verticalSpace_);
}

void SerifBox::Play(bool pumpWhileTyping) {
    // With no lines, or lines that lay out to zero cells, Play returns without emitting any
    // signal.
    if (lines_.isEmpty()) return;
    const SerifGrid g = grid();
    const int total = cells_.layOut(lines_, g.columns);
    if (total == 0) return;
    cursor_ = 1;
    pageStart_ = 1;
    pageEnd_ = std::min(g.cellsPerPage(), total);
    stopped_ = false;
    waiting_ = false;
    pumpWhileTyping_ = pumpWhileTyping;
    // A slot on flowStarted can delete the box, call Play again or call Stop. The QPointer and the
    // generation number detect the first two before the flow begins.
    const unsigned generation = ++generation_;
    QPointer<SerifBox> self(this);
    emit flowStarted();
    if (!self || !flowStillOurs(generation)) return;
    flow(generation);
}

void SerifBox::Stop() {
    // Stop only sets flags and wakes any blink wait; the running flow sees stopped_ at its next
    // check.
    stopped_ = true;
    waiting_ = false;
    if (blinkLoop_ != nullptr) blinkLoop_->quit();
}

void SerifBox::NextPage() {
    if (!waiting_) return;
    int direction = 0;
    QPointer<SerifBox> self(this);
    // direction starts at 0, forward, and is stored as direction_ for flow: 0 turns to the next
    // page, 1 goes back one page, and any other value keeps waiting.
    emit pageChange(direction);
    if (!self) return;
    direction_ = direction;
    waiting_ = false;
    if (blinkLoop_ != nullptr) blinkLoop_->quit();
}

void SerifBox::FinishPage() {
    // Once finishing_ is set, the rest of the page is drawn into the canvas without waits and
    // painted once at the page end.
    if (isTyping()) finishing_ = true;
}

void SerifBox::ClearText() {
    // With the page bounds at 0, renderPage draws only black.
    cells_.clear();
    cursor_ = 0;
    pageStart_ = 0;
    pageEnd_ = 0;
    renderPage();
    update();
}

void SerifBox::flow(unsigned generation) {
    QPointer<SerifBox> self(this);
    // cellsPerPage is taken once, so a resize during the flow does not change the page step.
    const int cellsPerPage = grid().cellsPerPage();
    while (true) {
        if (stopped_) return;
        // finishing_ and the frame count are reset for each page, so FinishPage only hurries the
        // current page.
        finishing_ = false;
        visibleTypingFrames_ = 0;
        renderPage();
        showNow();

        // Type the page from the cursor on.
        while (true) {
            if (stopped_) return;
            // Blank cells are not drawn, but they still take a wait unless spaceSkip_ is set or
            // the page is finishing.
            if (!cells_.isBlank(cursor_)) {
                {
                    QPainter painter(&canvas_);
                    drawCell(painter, cursor_);
                }
                if (!finishing_) showNow();
                emit flowText();
                if (!self || !flowStillOurs(generation)) return;
                if (!finishing_) charWait();
            } else if (!spaceSkip_ && !finishing_) {
                charWait();
            }
            if (!self || !flowStillOurs(generation)) return;
            ++cursor_;
            // Typing stops at the end of the page or at the end of the text, whichever comes
            // first.
            if (cursor_ > pageEnd_ || cursor_ > total()) break;
        }
        if (finishing_) showNow();
        int characters = 0;
        // Counts the visible characters of the page, which are reported together with the number
        // of typing frames that were actually painted.
        for (int i = pageStart_; i <= pageEnd_ && i <= total(); ++i) {
            if (!cells_.isBlank(i) && !cells_.cell(i).isEmpty()) ++characters;
        }
        emit pageTyped(visibleTypingFrames_, characters);
        if (!self || !flowStillOurs(generation)) return;

        // The cursor has passed the last cell, so this is the final page. autoStop_ skips the last
        // wait and ends the flow at once.
        if (cursor_ > total()) {
            if (!autoStop_ && !waitPage(generation)) return;
            // The cursor and page end are parked on the last cell, so a later renderPage still
            // draws the whole final page.
            cursor_ = total();
            pageEnd_ = total();
            eraseWaitMark();
            showNow();
            stopped_ = true;
            emit flowEnded();
            return;
        }

        // The page is full: wait, then turn the page the way the handler chose.
        bool turned = false;
        while (!turned) {
            if (!waitPage(generation)) return;
            if (direction_ == 0) {
                pageStart_ = pageEnd_ + 1;
                turned = true;
            } else if (direction_ == 1) {
                // Example with 40 cells per page: going back from a page starting at 41 gives 1,
                // and from 1 stays at 1.
                pageStart_ = std::max(1, pageStart_ - cellsPerPage);
                turned = true;
            } else if (stopped_) {
                return;
            }
            // Any other direction stays on the finished page and waits again,
            // rather than typing the next page's first cell over this one.
        }
        // renderPage draws only up to cursor_, so the new page starts blank and is typed again,
        // going back included.
        cursor_ = pageStart_;
        pageEnd_ = std::min(pageStart_ + cellsPerPage - 1, total());
    }
}

bool SerifBox::waitPage(unsigned generation) {
    QPointer<SerifBox> self(this);
    ensureCanvas();
    const QRect mark = grid().waitMarkRect();
    // The pixels under the mark are saved, and after each blink they are restored, erasing the
    // mark.
    savedMark_ = canvas_.copy(mark);
    waiting_ = true;
    bool full = true;
    while (waiting_) {
        // full flips on each pass, so the mark alternates between the whole circle and the
        // squashed lower half.
        if (showWaitCursor_) drawWaitMark(full);
        full = !full;
        showNow();
        blinkWait();
        if (!self || !flowStillOurs(generation)) return false;
        fillWaitMarkSquare(savedMark_);
        showNow();
        // idle is emitted once for each blink period while the box waits for the page turn.
        emit idle();
        if (!self || !flowStillOurs(generation)) return false;
    }
    return true;
}

void SerifBox::charWait() {
    QElapsedTimer clock;
    clock.start();
    QPointer<SerifBox> self(this);
    // waitTime_ is in milliseconds. Events are handled only when Play asked for it; otherwise the
    // wait just sleeps.
    while (clock.elapsed() < waitTime_) {
        if (pumpWhileTyping_) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!self || stopped_) return;
        }
        // Input stays queued meanwhile; a short sleep keeps the wait from
        // burning a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void SerifBox::blinkWait() {
    QEventLoop loop;
    QTimer::singleShot(SerifBlinkMs, &loop, &QEventLoop::quit);
    // Play can be re-entered from inside this loop, so the outer loop pointer is kept and put
    // back. Stop and NextPage always quit the innermost loop.
    QEventLoop* outer = blinkLoop_;
    blinkLoop_ = &loop;
    QPointer<SerifBox> self(this);
    loop.exec();
    // If the box was deleted during exec, the member is not touched.
    if (self) blinkLoop_ = outer;
}

void SerifBox::ensureCanvas() {
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (canvas_.size() != wanted) {
        // A new size gives a new black canvas; whatever was drawn before must be drawn again by
        // renderPage.
        canvas_ = QImage(wanted, QImage::Format_RGB32);
        canvas_.fill(Qt::black);
    }
}

void SerifBox::renderPage() {
    ensureCanvas();
    canvas_.fill(Qt::black);
    if (pageStart_ <= 0) return;
    QPainter painter(&canvas_);
    // Only the cells typed so far, up to cursor_, are drawn.
    for (int i = pageStart_; i <= pageEnd_ && i <= cursor_ && i <= total(); ++i) {
        drawCell(painter, i);
    }
}

void SerifBox::drawCell(QPainter& painter, int cell) {
    const QString text = cells_.cell(cell);
    if (text.isEmpty()) return;
    const SerifGrid g = grid();
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Room for two cells so a wide glyph is never clipped.
    const QRect box(g.cellPosition(cell), QSize(2 * g.textWidth, g.textHeight));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void SerifBox::drawWaitMark(bool full) {
    ensureCanvas();
    QRect mark = grid().waitMarkRect();
    // The half mark lowers the top of the rectangle by half the text height, so the ellipse is
    // squashed into the lower part of the square.
    if (!full) mark.setTop(mark.top() + textHeight_ / 2);
    QPainter painter(&canvas_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(mark);
}

void SerifBox::fillWaitMarkSquare(const QImage& with) {
    ensureCanvas();
    QPainter painter(&canvas_);
    // The saved pixels go back at the mark's top-left corner, covering the area that drawWaitMark
    // painted.
    painter.drawImage(grid().waitMarkRect().topLeft(), with);
}

void SerifBox::eraseWaitMark() {
    ensureCanvas();
    QPainter painter(&canvas_);
    painter.fillRect(grid().waitMarkRect(), Qt::black);
}

void SerifBox::showNow() {
    // Typing does not serve the event loop, so paint synchronously.
    if (isVisible()) {
        repaint();
    } else {
        update();
    }
}

void SerifBox::paintEvent(QPaintEvent*) {
    const QWindow* shown = window()->windowHandle();
    // The count includes only paints made while the cursor is inside the page and before its last
    // cell, and only when the window is actually exposed.
    if (isTyping() && cursor_ >= pageStart_ && cursor_ < pageEnd_ && shown != nullptr &&
        shown->isExposed())
        ++visibleTypingFrames_;
    QPainter painter(this);
    // Until the canvas matches a new size, black covers any part of the widget that the canvas
    // does not reach.
    if (canvas_.size() != size()) {
        painter.fillRect(rect(), Qt::black);
    }
    painter.drawImage(0, 0, canvas_);
}

void SerifBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page is redrawn into a canvas of the new size, with the typed cells at positions from
    // the new grid.
    renderPage();
}

void SerifBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    if (event->button() == Qt::RightButton) emit rightClicked();
    // The base handler still receives the press after the signals are emitted.
    QWidget::mousePressEvent(event);
}

}  // namespace velmora::ui
