// The GL picture of the unit viewer. It owns the device, the renderer and
// the model scene; an installed render handler queues the models of each
// picture. Pictures are paced by a timer, so an open view leaves the
// processor free between frames. A window of its own (put among widgets by
// a window container) draws straight to the screen: a GL widget would be
// drawn offscreen and then composited into its window, which costs software
// GL more than the picture itself.
#pragma once

#include <QElapsedTimer>
#include <QOpenGLWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "view3d/pure/model_scene.h"

namespace velmora::view3d {

class Device;
class Renderer;

class ModelView : public QOpenGLWindow {
    Q_OBJECT

  public:
    static constexpr int kFramesPerSecond = 30;

    // logDirectory: where the device log goes (empty: no log).
    explicit ModelView(const std::string& logDirectory, QWindow* parent = nullptr);
    ~ModelView() override;

    // Replaces the model scene (the camera stays until the next call).
    void createModelScene(CameraPlacement camera);
    ModelScene& modelScene() { return *scene_; }
    // The handler queues one picture's models; an empty one stops drawing.
    // moving: the picture changes from frame to frame (models turn), so it
    // is drawn on the beat; otherwise once, and again when shown or resized.
    void setRenderHandler(std::function<void(ModelScene&)> handler, bool moving = true);
    // Frees the GPU copies of every mesh and texture (the models they came
    // from are going away); the next picture uploads what it draws.
    void releaseResources();
    bool drawing() const { return static_cast<bool>(handler_); }
    // Blacks the picture out until the next frame is drawn.
    void blackOut();
    Device* device() const { return device_.get(); }
    long framesDrawn() const { return frames_; }
    // A next frame is due on the beat.
    bool framePending() const { return timer_.isActive(); }
    // Meshes with a GPU copy.
    int uploadedMeshes() const;

  signals:
    // A GL call failed: the view has been switched off.
    void failed(const QString& line);

  protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int width, int height) override;
    void showEvent(QShowEvent* event) override;

  private:
    void contextLost();
    void scheduleNextFrame();

    std::unique_ptr<Device> device_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<ModelScene> scene_;
    std::function<void(ModelScene&)> handler_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool moving_ = false;
    qint64 nextBeatNs_ = 0;
    bool started_ = false;
    bool black_ = true;
    long frames_ = 0;
    qint64 handlerStartMs_ = 0;
    long handlerStartFrames_ = 0;
};

}  // namespace velmora::view3d
