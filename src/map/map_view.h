// The visible map (790 x 545): the title picture before a game, then the
// back buffer of the last redraw with the overlay drawn straight onto it.
// A view larger than the map draws the same picture afresh at its scale:
// the backdrop smoothed once per size, every drawing over it at full
// resolution.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

#include "model/game_state.h"
#include "orders/map_composition.h"
#include "orders/orders.h"

namespace velmora::map {

class MapView : public QWidget {
    Q_OBJECT

  public:
    explicit MapView(const GameState& state, QWidget* parent = nullptr);

    // Composes the map from the state; the overlay starts empty.
    void redraw();
    // Paints the overlay items added since the last call.
    void flushOverlay();
    // The caption screen: black, one white line centred by bytes.
    void showCaptionLine(const QString& line);
    // Back to the title picture (before a game).
    void showTitle();
    // A black picture: the title is gone while a new game is set up.
    void showBlank();

    MapOverlay& overlay() { return overlay_; }
    // What the player sees, in map pixels.
    const QImage& picture() const { return image_; }
    // The picture as the view draws it, in device pixels.
    const QImage& shownPicture();
    bool showingTitle() const { return showingTitle_; }

    QSize sizeHint() const override { return {kMapWidth, kMapHeight}; }
    // How many screen pixels a map pixel takes (1 at the natural size).
    qreal scale() const;
    // Where the map is drawn in the view (from the top-left, whole).
    QRectF mapRect() const;
    // The centre of map pixel `at` in the view.
    QPointF widgetPoint(Point at) const;

  signals:
    void pressed(MouseButton button, Point at, QPoint globalPos);
    void moved(Point at);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    enum class Backdrop { kTitle, kBlank, kMap };
    // Starts the picture again: the backdrop, then the drawings over it.
    void startPicture(Backdrop backdrop, std::vector<MapDrawing> drawings);
    // The whole picture at `factor` device pixels to a map pixel.
    QImage render(qreal factor);
    // The backdrop at `factor`, smoothed once for each size.
    const QImage& backdropAt(qreal factor);
    // Tells the desktop tests where the map is drawn and how large.
    void reportShownGeometry();
    void loadMapPicture();
    // The map pixel under a view point; nothing on the margins right of and
    // below the map.
    std::optional<Point> mapPoint(const QPointF& widgetPos) const;

    const GameState& state_;
    QImage mapPicture_;
    std::string mapPicturePath_;
    Backdrop backdropKind_ = Backdrop::kTitle;
    QImage backdrop_;  // at the natural size
    qint64 backdropSource_ = 0;  // the map picture it was made from
    bool titleUnnamed_ = false;  // no title picture: the words name the game
    QImage scaledBackdrop_;
    qreal scaledBackdropFactor_ = 0;
    // Everything drawn over the backdrop since it was set, in order.
    std::vector<MapDrawing> drawn_;
    QImage image_;
    // The picture at the view's scale; drawn again when that changes.
    QImage frame_;
    qreal frameFactor_ = 0;
    QString reported_;
    MapOverlay overlay_;
    std::size_t painted_ = 0;
    bool showingTitle_ = true;
};

}  // namespace velmora::map
