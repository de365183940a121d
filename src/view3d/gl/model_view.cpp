/*
 * A QOpenGLWindow that shows one ModelScene through the device and renderer, drawing whenever a
 * render handler is set. setRenderHandler installs the per-frame callback and asks for a repaint.
 * paintGL clears, lets the handler fill the scene and draws it, and for a moving view it schedules
 * the next frame on a fixed beat through a single-shot timer. initializeGL starts the device on
 * the first context and restores it on later ones, while contextLost tells the device before a
 * context is destroyed. A device failure becomes a queued failed signal that also drops the
 * handler.
 */
#include "view3d/gl/model_view.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <cstdio>

#include "view3d/gl/device.h"
#include "view3d/gl/gl_format.h"
#include "view3d/gl/renderer.h"
#include "view3d/pure/debug_log.h"

namespace velmora::view3d {

ModelView::ModelView(const std::string& logDirectory, QWindow* parent)
    : QOpenGLWindow(NoPartialUpdate, parent), device_(std::make_unique<Device>(logDirectory)) {
    setFormat(ViewFormat());
    // A first scene at the window's size; resizeGL remakes it whenever the size changes.
    scene_ = std::make_unique<ModelScene>(CameraPlacement::kTilted, width(), height());
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // Single-shot: scheduleNextFrame restarts it each frame with the time left to the next beat,
    // and its timeout only asks for a repaint.
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QPaintDeviceWindow::update));
    device_->SetErrorHandler([this](const std::string& line) {
        // Reported after the frame, outside GL code; the game goes on.
        QMetaObject::invokeMethod(
            this,
            [this, text = QString::fromStdString(line)] {
                setRenderHandler(nullptr);
                emit failed(text);
            },
            Qt::QueuedConnection);
    });
    clock_.start();
}

ModelView::~ModelView() {
    // Renderer before device, with the context current, so their GL objects are deleted in this
    // context.
    makeCurrent();
    renderer_.reset();
    device_.reset();
    doneCurrent();
}

void ModelView::createModelScene(CameraPlacement camera) {
    // Before the first initializeGL there is nothing to rebuild; afterwards the device releases
    // and rebuilds its resources.
    if (started_) {
        makeCurrent();
        device_->SetWindowMode(size());
        doneCurrent();
    }
    scene_ = std::make_unique<ModelScene>(camera, width(), height());
}

void ModelView::setRenderHandler(std::function<void(ModelScene&)> handler, bool moving) {
    // Clearing a handler logs the frames drawn since one was set and their rate; for example, 300
    // frames in 12.5 s logs 24.0 fps. Setting one where none was marks the start.
    if (handler_ && !handler) {
        const double seconds = static_cast<double>(clock_.elapsed() - handlerStartMs_) / 1000.0;
        const long frames = frames_ - handlerStartFrames_;
        char line[128];
        std::snprintf(line, sizeof line, "%ld フレームを %.1f 秒で描画しました (%.1f fps)", frames,
                      seconds, seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
        DebugLog::Instance().Detail(line);
    }
    if (!handler_ && handler) {
        handlerStartMs_ = clock_.elapsed();
        handlerStartFrames_ = frames_;
    }
    handler_ = std::move(handler);
    moving_ = moving;
    timer_.stop();
    // The beat restarts from now so a new handler does not inherit an old schedule.
    nextBeatNs_ = clock_.nsecsElapsed();
    // One repaint starts drawing; a moving view then keeps itself going through scheduleNextFrame.
    if (handler_ && !device_->Failed()) update();
}

int ModelView::uploadedMeshes() const {
    return renderer_ ? renderer_->CachedMeshes() : 0;
}

void ModelView::releaseResources() {
    // There is nothing to forget before the renderer exists or while the context is lost.
    if (!renderer_ || !device_->Ready()) return;
    makeCurrent();
    renderer_->ForgetAll();
    doneCurrent();
}

// Frames fall on a fixed beat; a frame that comes late skips the beats it
// missed instead of crowding the next ones.
void ModelView::scheduleNextFrame() {
    if (!handler_ || !moving_ || device_->Failed() || !isVisible()) return;
    constexpr qint64 kBeatNs = 1000000000 / kFramesPerSecond;
    const qint64 now = clock_.nsecsElapsed();
    nextBeatNs_ += kBeatNs;
    // A late frame jumps ahead instead of firing at once. With a 40 ms beat, a last beat at 100 ms
    // and a frame ending at 150 ms, the beat at 140 is past, so the next is 190.
    if (nextBeatNs_ < now) nextBeatNs_ = now + kBeatNs;
    // Rounds up to whole milliseconds so the timer never fires before the beat: 12.3 ms left waits
    // 13.
    timer_.start(static_cast<int>((nextBeatNs_ - now + 999999) / 1000000));
}

void ModelView::showEvent(QShowEvent* event) {
    QOpenGLWindow::showEvent(event);
    // Shown again, the beat restarts from now so frames missed while hidden are not caught up.
    nextBeatNs_ = clock_.nsecsElapsed();
    if (handler_) update();
}

// The picture's proportions follow the window's, whatever size the scene
// was made at.
void ModelView::resizeGL(int width, int height) {
    // Keeps the camera placement and takes only the new size.
    scene_ = std::make_unique<ModelScene>(scene_->Camera(), width, height);
}

void ModelView::blackOut() {
    // The flag makes the next paint start with a black clear; the first paint that has a handler
    // clears it again.
    black_ = true;
    update();
}

void ModelView::initializeGL() {
    // A direct connection, so the lost callbacks run before the old context is destroyed.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ModelView::contextLost,
            Qt::DirectConnection);
    // The first context starts the device; any later one, after contextLost, brings resources back
    // through the reset callbacks.
    if (!started_) {
        started_ = true;
        device_->StartUp(context(), size());
        renderer_ = std::make_unique<Renderer>(*device_);
    } else {
        device_->ContextRestored(context());
    }
}

void ModelView::contextLost() {
    if (!device_) return;  // the widget is going away with its device
    makeCurrent();
    device_->ContextLost();
    doneCurrent();
}

void ModelView::paintGL() {
    // No drawing while the context is lost.
    if (!device_->Ready()) return;
    QOpenGLExtraFunctions& gl = device_->Gl();
    if (black_ || !handler_ || device_->Failed()) {
        // Nothing to draw (the view is being changed, or failed): black,
        // as a window keeps no picture of its own between frames.
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (!handler_ || device_->Failed()) return;
        black_ = false;
    }
    // The viewport is in device pixels, so at a ratio of 2 a 400 × 300 window draws into 800 ×
    // 600.
    gl.glViewport(0, 0, static_cast<int>(width() * devicePixelRatio()),
                  static_cast<int>(height() * devicePixelRatio()));
    gl.glClearColor(136 / 255.0f, 136 / 255.0f, 136 / 255.0f, 1);
    gl.glClearDepthf(1);
    gl.glClearStencil(0);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // The handler fills the scene first; the renderer then draws it with the clock in seconds.
    handler_(*scene_);
    renderer_->Draw(scene_->Render(), scene_->SceneGraph(),
                    static_cast<double>(clock_.elapsed()) / 1000.0);
    scene_->EmptyPool();
    // Cached data not used this frame is dropped every frame.
    renderer_->ForgetUnused();
    ++frames_;
    // A still view, with moving false, stops here until the next update.
    scheduleNextFrame();
}

}  // namespace velmora::view3d
