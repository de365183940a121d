// Still pictures of ship classes and aircraft types, drawn offscreen from
// each one's own model for the information windows. Pictures are kept per
// model file and size; a system without OpenGL 3.3, or a class without a
// readable model, gets a null image (the windows keep their silhouette).
#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "model/game_state.h"

namespace velmora::view3d {

class Device;
class Renderer;

class ClassPictures {
  public:
    explicit ClassPictures(const GameState& state);
    ~ClassPictures();
    ClassPictures(const ClassPictures&) = delete;
    ClassPictures& operator=(const ClassPictures&) = delete;

    QImage shipClass(int classIndex, QSize size);
    QImage aircraftType(int type, QSize size);

  private:
    enum class Pose { kShip, kAircraft };
    QImage picture(const std::string& modelFile, Pose pose, QSize size);
    QImage render(const std::string& modelFile, Pose pose, QSize size);
    bool startGl();

    const GameState& state_;
    // Scenario folder, model file, width, height.
    std::map<std::tuple<std::string, std::string, int, int>, QImage> cache_;
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Renderer> renderer_;
    bool glTried_ = false;
};

}  // namespace velmora::view3d
