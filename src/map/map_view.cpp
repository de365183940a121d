#include "map/map_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "files/picture.h"
#include "map/map_painter.h"
#include "orders/map_hints.h"
#include "ui/compressed_image.h"
#include "ui/fonts.h"
#include "ui/progress_report.h"

namespace velmora::map {
namespace {

// The stored title picture; without it a plain field that the title's
// words name.
QImage titleBackdrop(const QImage& title) {
    QImage picture = makeMapPicture(kMapWidth, kMapHeight, QColor(0, 0, 40));
    if (!title.isNull()) {
        QPainter p(&picture);
        p.drawImage(QPoint(0, 0), title);
    }
    return picture;
}

// The title's words, in map pixels: drawn at the view's scale, not
// stretched with the picture.
void paintTitleWords(QPainter& p, bool nameTheGame) {
    if (nameTheGame) {
        p.setPen(Qt::white);
        p.setFont(ui::uiFont(ui::kMincho, 36));
        p.drawText(QRect(0, 0, kMapWidth, kMapHeight), Qt::AlignCenter, QStringLiteral("Velmora"));
    }
    // How to begin, on a dark band along the bottom of the picture.
    const QRect band(0, kMapHeight - 64, kMapWidth, 64);
    p.fillRect(band, QColor(0, 0, 0, 170));
    p.setPen(Qt::white);
    p.setFont(ui::uiFont(ui::kPGothic, 12));
    p.drawText(band, Qt::AlignCenter,
               QStringLiteral("「ゲ－ム」→「新規」(Ctrl+N) でシナリオを選んで始めます\n"
                              "「ゲ－ム」→「ロード」(Alt+1～5、オートセーブは Alt+0) で続きから"));
}

// A black picture of the map at `factor` device pixels to a map pixel.
QImage blackMapAt(qreal factor) {
    return makeMapPicture(static_cast<int>(std::ceil(kMapWidth * factor)),
                          static_cast<int>(std::ceil(kMapHeight * factor)), Qt::black);
}

}  // namespace

MapView::MapView(const GameState& state, QWidget* parent) : QWidget(parent), state_(state) {
    // The map grows with the window; the rules keep their map pixels.
    setMinimumSize(kMapWidth, kMapHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    // The symbol tooltips also while the palette is the active window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window that moves takes the map with it, unpainted.
    if (parent != nullptr) parent->window()->installEventFilter(this);
    showTitle();
}

bool MapView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Move && isVisible()) reportShownGeometry();
    return QWidget::eventFilter(watched, event);
}

void MapView::showTitle() {
    showingTitle_ = true;
    startPicture(Backdrop::kTitle, {});
}

void MapView::showBlank() {
    showingTitle_ = false;
    startPicture(Backdrop::kBlank, {});
}

void MapView::startPicture(Backdrop backdrop, std::vector<MapDrawing> drawings) {
    // The backdrop (and its smoothed copy) stays while it is the same
    // picture: a redraw only draws what lies over it.
    const qint64 source = backdrop == Backdrop::kMap ? mapPicture_.cacheKey() : 0;
    if (backdrop != backdropKind_ || backdrop_.isNull() || source != backdropSource_) {
        backdropKind_ = backdrop;
        backdropSource_ = source;
        switch (backdrop) {
            case Backdrop::kTitle: {
                const QImage title = ui::loadBackground(QStringLiteral(":/backgrounds/title.vci"));
                titleUnnamed_ = title.isNull();
                backdrop_ = titleBackdrop(title);
                break;
            }
            case Backdrop::kBlank:
                backdrop_ = blackMapAt(1.0);
                break;
            case Backdrop::kMap:
                backdrop_ = blackMapAt(1.0);
                QPainter(&backdrop_).drawImage(QPoint(0, 0), mapPicture_);
                break;
        }
        scaledBackdropFactor_ = 0;
    }
    drawn_ = std::move(drawings);
    image_ = render(1.0);
    frameFactor_ = 0;
    overlay_.Clear();
    painted_ = 0;
    update();
}

void MapView::loadMapPicture() {
    if (state_.MapPicture == mapPicturePath_ && !mapPicture_.isNull()) return;
    mapPicturePath_ = state_.MapPicture;
    // The set-up decoded this picture with the same reader and refused it
    // with a message if it could not be read; black stays for a file
    // changed since.
    mapPicture_ = {};
    if (auto picture = ReadPictureFile(mapPicturePath_, kScenarioPictureLimits)) {
        mapPicture_ = QImage(picture->rgb.data(), picture->width, picture->height,
                             picture->width * 3, QImage::Format_RGB888)
                          .convertToFormat(QImage::Format_RGB32);
    }
    if (mapPicture_.isNull())
        mapPicture_ = makeMapPicture(kBackBufferWidth, kBackBufferHeight, Qt::black);
}

void MapView::redraw() {
    showingTitle_ = false;
    loadMapPicture();
    startPicture(Backdrop::kMap, composeDrawings(state_));
}

void MapView::flushOverlay() {
    if (painted_ > overlay_.Drawings.size()) painted_ = 0;
    QPainter onMap(&image_);
    QPainter onFrame;
    if (frameFactor_ > 0) {
        onFrame.begin(&frame_);
        onFrame.scale(frameFactor_, frameFactor_);
    }
    for (; painted_ < overlay_.Drawings.size(); ++painted_) {
        const MapDrawing& drawing = overlay_.Drawings[painted_];
        paintDrawing(onMap, drawing);
        if (onFrame.isActive()) paintDrawing(onFrame, drawing);
        drawn_.push_back(drawing);
    }
    update();
}

void MapView::showCaptionLine(const QString& line) {
    showingTitle_ = false;
    overlay_.Add(MapCaptionScreen{line.toStdString()});
    flushOverlay();
}

qreal MapView::scale() const {
    return std::min(static_cast<qreal>(width()) / kMapWidth,
                    static_cast<qreal>(height()) / kMapHeight);
}

QRectF MapView::mapRect() const {
    // From the top-left corner, as the map always stood: a view a few
    // pixels larger than the map keeps map pixels where they were.
    return QRectF(QPointF(0, 0), QSizeF(kMapWidth * scale(), kMapHeight * scale()));
}

QPointF MapView::widgetPoint(Point at) const {
    return mapRect().topLeft() + QPointF(at.X + 0.5, at.Y + 0.5) * scale();
}

QImage MapView::render(qreal factor) {
    QImage picture = blackMapAt(factor);
    QPainter p(&picture);
    p.drawImage(QPoint(0, 0), backdropAt(factor));
    p.scale(factor, factor);
    if (backdropKind_ == Backdrop::kTitle) paintTitleWords(p, titleUnnamed_);
    for (const MapDrawing& drawing : drawn_) paintDrawing(p, drawing);
    return picture;
}

const QImage& MapView::backdropAt(qreal factor) {
    if (factor == 1.0) return backdrop_;
    if (scaledBackdropFactor_ != factor) {
        scaledBackdrop_ = blackMapAt(factor);
        QPainter p(&scaledBackdrop_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(factor, factor);
        p.drawImage(QPoint(0, 0), backdrop_);
        scaledBackdropFactor_ = factor;
    }
    return scaledBackdrop_;
}

const QImage& MapView::shownPicture() {
    const qreal factor = scale() * devicePixelRatioF();
    if (std::abs(factor - 1.0) < 1e-9) return image_;
    if (frameFactor_ != factor) {
        frame_ = render(factor);
        frameFactor_ = factor;
    }
    return frame_;
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF shown = mapRect();
    if (shown.size() != QSizeF(size())) p.fillRect(rect(), Qt::black);
    // Drawn at the view's scale already: one device pixel to a pixel.
    const QImage& picture = shownPicture();
    p.drawImage(QRectF(shown.topLeft(), QSizeF(picture.size()) / devicePixelRatioF()), picture);
    reportShownGeometry();
}

void MapView::reportShownGeometry() {
    const QRect drawn(mapToGlobal(mapRect().topLeft().toPoint()), mapRect().size().toSize());
    // The window's own top-left too: its title bar lies just above it.
    const QPoint client = window()->geometry().topLeft();
    const QString line = QStringLiteral("map %1x%2 at %3,%4 in a window at %5,%6")
                             .arg(drawn.width())
                             .arg(drawn.height())
                             .arg(drawn.x())
                             .arg(drawn.y())
                             .arg(client.x())
                             .arg(client.y());
    if (line == reported_) return;
    reported_ = line;
    ui::reportGeometry(line);
}

std::optional<Point> MapView::mapPoint(const QPointF& widgetPos) const {
    const QPointF inMap = (widgetPos - mapRect().topLeft()) / scale();
    const Point at{static_cast<int>(std::floor(inMap.x())), static_cast<int>(std::floor(inMap.y()))};
    // The black margins right of and below the map (a window stretched
    // more one way than the other) are not map; points left of or above
    // the view pass as before, like every press the view is sent.
    if (at.X >= kMapWidth || at.Y >= kMapHeight) return std::nullopt;
    return at;
}

void MapView::mousePressEvent(QMouseEvent* event) {
    MouseButton button = MouseButton::kMiddle;
    if (event->button() == Qt::LeftButton) button = MouseButton::kLeft;
    if (event->button() == Qt::RightButton) button = MouseButton::kRight;
    if (const auto at = mapPoint(event->position()))
        emit pressed(button, *at, event->globalPosition().toPoint());
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    if (const auto at = mapPoint(event->position())) emit moved(*at);
}

// Hovering over a fleet or contact symbol tells what is known of it.
bool MapView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto at = mapPoint(help->pos());
    const std::string tip = showingTitle_ || !at ? std::string() : SymbolTooltip(state_, *at);
    if (tip.empty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
    }
    return true;
}

}  // namespace velmora::map
