#include "map/map_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <type_traits>

#include "orders/map_guides.h"
#include "orders/map_hints.h"
#include "ui/fonts.h"
#include "ui/map_text.h"

namespace velmora::map {
namespace {

constexpr int kDotsPerMetre96 = 3780;  // 96 dpi

QColor colourOf(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// GDI boxes name their corners; QPainter wants a size.
QRect boxOf(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// A shape takes its pen mode. At a scale it is smoothed and moved half a
// map pixel, so that its outline covers the map pixels an unsmoothed one
// covers at the natural size; XOR shapes stay unsmoothed, so that drawing
// one twice still takes it away.
void beginShape(QPainter& p, PenMode mode) {
    p.setCompositionMode(mode == PenMode::kXor ? QPainter::RasterOp_SourceXorDestination
                                               : QPainter::CompositionMode_SourceOver);
    if (!p.transform().isScaling()) return;
    p.setRenderHint(QPainter::Antialiasing, mode != PenMode::kXor);
    p.translate(0.5, 0.5);
}

// Dark faces so that the white numbers and letters read on them.
struct SymbolLook {
    QColor face;
    QColor rim;
};
const SymbolLook kOwnLook{QColor(10, 20, 70), QColor(170, 230, 255)};
const SymbolLook kEnemyLook{QColor(100, 0, 0), QColor(255, 150, 120)};

// The symbols are drawn as shapes, so they stay sharp at any scale.
void paintSymbolShape(QPainter& p, int index, int x, int y) {
    beginShape(p, PenMode::kCopy);
    p.translate(x, y);
    if (index == kSymbolWaypoint) {
        p.setPen(QColor(255, 220, 0));
        p.setBrush(QColor(90, 60, 0));
        p.drawEllipse(0, 0, 15, 15);
        return;
    }
    const bool enemy = index == kSymbolComputerFleet || index == kSymbolComputerInstallation;
    const SymbolLook& look = enemy ? kEnemyLook : kOwnLook;
    p.setPen(look.rim);
    p.setBrush(look.face);
    if (index == kSymbolPlayerInstallation || index == kSymbolComputerInstallation) {
        // A flag over a square base.
        p.drawRect(1, 8, 13, 6);
        p.drawLine(4, 1, 4, 8);
        p.drawRect(5, 1, 7, 4);
    } else {
        p.drawRect(0, 0, 15, 15);
    }
}

SymbolSet buildSymbols() {
    SymbolSet symbols;
    for (int i = 0; i < kMapSymbolCount; ++i) {
        QImage s(kMapSymbolSize, kMapSymbolSize, QImage::Format_ARGB32_Premultiplied);
        s.fill(Qt::transparent);
        QPainter p(&s);
        paintSymbolShape(p, i, 0, 0);
        symbols[static_cast<std::size_t>(i)] = s;
    }
    return symbols;
}

void paint(QPainter& p, const MapSymbol& s) {
    if (s.Index < 0 || s.Index >= kMapSymbolCount) return;
    paintSymbolShape(p, s.Index, s.X, s.Y);
}

void paint(QPainter& p, const MapLabel& l) {
    ui::DrawMapText(p, l.X, l.Y, QString::fromStdString(l.Text), colourOf(l.Colour), l.Size);
}

void paint(QPainter& p, const MapPie& pie) {
    beginShape(p, pie.Mode);
    p.setPen(colourOf(pie.Pen));
    p.setBrush(colourOf(pie.Brush));
    const PieAngles a = AnglesOf(pie);
    p.drawPie(boxOf(pie.Left, pie.Top, pie.Right, pie.Bottom), qRound(a.Start * 16.0),
              qRound(a.Span * 16.0));
}

void paint(QPainter& p, const MapEllipse& e) {
    beginShape(p, e.Mode);
    p.setPen(colourOf(e.Pen));
    if (e.Filled) {
        p.setBrush(colourOf(e.Brush));
    } else {
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(boxOf(e.Left, e.Top, e.Right, e.Bottom));
}

void paint(QPainter& p, const MapPolyline& l) {
    beginShape(p, l.Mode);
    p.setPen(colourOf(l.Pen));
    QPolygon points;
    for (const Point& pt : l.Points) points << QPoint(pt.X, pt.Y);
    // A line that comes back to its start (the selection frame) is joined
    // there too, which shows once its width is more than a pixel.
    if (p.transform().isScaling() && points.size() > 2 && points.front() == points.back()) {
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(points);
    } else {
        p.drawPolyline(points);
    }
}

void paint(QPainter& p, const MapCaptionScreen& c) {
    QPaintDevice* picture = p.device();
    p.fillRect(p.transform().inverted().mapRect(QRectF(0, 0, picture->width(), picture->height())),
               Qt::black);
    QFont font = ui::uiFont(ui::kMincho, kCaptionFontSize);
    p.setFont(font);
    p.setPen(Qt::white);
    const QFontMetrics metrics(font, picture);
    // The em height in pixels, as a point size gives it at 96 dpi.
    const int fontHeight = qRound(kCaptionFontSize * picture->logicalDpiY() / 72.0);
    // Centred on the picture in map pixels, whatever its scale.
    const qreal scale = p.transform().m11();
    const Point at = CaptionLinePosition(qRound(picture->width() / scale),
                                         qRound(picture->height() / scale), c.Line, fontHeight);
    p.drawText(at.X, at.Y + metrics.ascent(), QString::fromStdString(c.Line));
}

}  // namespace

const SymbolSet& mapSymbols() {
    static const SymbolSet symbols = buildSymbols();
    return symbols;
}

QImage makeMapPicture(int width, int height, QColor fill) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.setDotsPerMeterX(kDotsPerMetre96);
    picture.setDotsPerMeterY(kDotsPerMetre96);
    picture.fill(fill);
    return picture;
}

void paintDrawing(QPainter& painter, const MapDrawing& drawing) {
    painter.save();
    std::visit([&painter](const auto& item) { paint(painter, item); }, drawing);
    painter.restore();
}

void paintDrawing(QImage& picture, const MapDrawing& drawing) {
    QPainter p(&picture);
    paintDrawing(p, drawing);
}

void paintDrawings(QImage& picture, const std::vector<MapDrawing>& drawings) {
    QPainter p(&picture);
    for (const MapDrawing& d : drawings) paintDrawing(p, d);
}

std::vector<MapDrawing> composeDrawings(const GameState& state) {
    // Route lines under the symbols, the selection frame over them.
    std::vector<MapDrawing> drawings = RouteLines(state);
    for (auto&& layer : {StrikesInFlight(state), ComposeMap(state), SelectionMark(state),
                         StrikeRings(state)})
        drawings.insert(drawings.end(), layer.begin(), layer.end());
    return drawings;
}

QImage composeBackBuffer(const QImage& mapPicture, const GameState& state) {
    QImage buffer = makeMapPicture(kBackBufferWidth, kBackBufferHeight, Qt::black);
    {
        QPainter p(&buffer);
        p.drawImage(QPoint(0, 0), mapPicture, QRect(0, 0, kBackBufferWidth, kBackBufferHeight));
    }
    paintDrawings(buffer, composeDrawings(state));
    return buffer;
}

}  // namespace velmora::map
