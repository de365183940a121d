// The OpenGL every 3D view and class picture asks for, in one place.
#pragma once

#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace velmora::view3d {

// 3.3 core, with depth for the models and stencil for the outlines.
inline QSurfaceFormat ViewFormat() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

// Whether this system gives such a context at all; without one the views
// stay closed and the old pictures are shown.
inline bool ViewGlAvailable() {
    QOpenGLContext probe;
    probe.setFormat(ViewFormat());
    return probe.create() && probe.format().majorVersion() >= 3;
}

}  // namespace velmora::view3d
