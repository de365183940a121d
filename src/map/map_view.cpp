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

namespace velmora::map {
namespace {

QImage titlePicture() {
    QImage title = ui::loadBackground(QStringLiteral(":/backgrounds/title.vci"));
    QImage picture = makeMapPicture(kMapWidth, kMapHeight, QColor(0, 0, 40));
    QPainter p(&picture);
    if (!title.isNull()) {
        p.drawImage(QPoint(0, 0), title);
    } else {
        // Without the stored picture the title still says what this is.
        p.setPen(Qt::white);
        p.setFont(ui::uiFont(ui::kMincho, 36));
        p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Velmora"));
    }
    // How to begin, on a dark band along the bottom of the picture.
    const QRect band(0, kMapHeight - 64, kMapWidth, 64);
    p.fillRect(band, QColor(0, 0, 0, 170));
    p.setPen(Qt::white);
    p.setFont(ui::uiFont(ui::kPGothic, 12));
    p.drawText(band, Qt::AlignCenter,
               QStringLiteral("「ゲ－ム」→「新規」(Ctrl+N) でシナリオを選んで始めます\n"
                              "「ゲ－ム」→「ロード」(Alt+1～5、オートセーブは Alt+0) で続きから"));
    return picture;
}

bool integralRatio(qreal ratio) {
    return std::abs(ratio - std::round(ratio)) < 1e-6;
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
    showTitle();
}

void MapView::showTitle() {
    showingTitle_ = true;
    image_ = titlePicture();
    overlay_.Clear();
    painted_ = 0;
    update();
}

void MapView::showBlank() {
    showingTitle_ = false;
    image_ = makeMapPicture(kMapWidth, kMapHeight, Qt::black);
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
    const QImage buffer = composeBackBuffer(mapPicture_, state_);
    image_ = buffer.copy(0, 0, kMapWidth, kMapHeight);
    overlay_.Clear();
    painted_ = 0;
    update();
}

void MapView::flushOverlay() {
    if (painted_ > overlay_.Drawings.size()) painted_ = 0;
    for (; painted_ < overlay_.Drawings.size(); ++painted_) {
        paintDrawing(image_, overlay_.Drawings[painted_]);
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

void MapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF shown = mapRect();
    if (shown.size() != QSizeF(size())) p.fillRect(rect(), Qt::black);
    // Everything below is painted in map pixels: the scale is applied here,
    // at the view's edge. Map pixels stay sharp at whole ratios; fractional
    // ones are smoothed rather than left uneven.
    p.translate(shown.topLeft());
    p.scale(scale(), scale());
    if (!integralRatio(scale() * devicePixelRatioF()))
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPoint(0, 0), image_);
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
