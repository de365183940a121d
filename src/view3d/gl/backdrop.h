// Sea and sky behind the models: the screen is coloured by the direction
// rays leave the camera through it, so the horizon lies where the scene's
// own camera puts it, level or tilted.
#pragma once

#include <QOpenGLShaderProgram>
#include <memory>

#include "view3d/pure/scene.h"

namespace velmora::view3d {

class Device;

class Backdrop {
  public:
    explicit Backdrop(Device& device) : device_(device) {}
    // With the context current.
    void Create();
    void Free();
    // Fills the bound framebuffer, leaving depth untouched.
    void Draw(const DrawList& list);

  private:
    Device& device_;
    std::unique_ptr<QOpenGLShaderProgram> program_;
    unsigned vao_ = 0;
};

}  // namespace velmora::view3d
