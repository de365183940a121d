/*
 * Draws a still picture of one model into an offscreen multisampled framebuffer and returns it as
 * a QImage, caching results by scenario folder, model file and size. Both public calls go through
 * picture; on a cache miss it calls render, which loads the model, starts GL lazily through
 * startGl, frames the model with PoseFor and draws it with the Renderer. The context is made
 * current only around each render and in the destructor. A null result is cached like any other,
 * so a key that failed once is not drawn again.
 */
#include "view3d/gl/class_pictures.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <algorithm>
#include <cmath>

#include "view3d/gl/device.h"
#include "view3d/gl/gl_format.h"
#include "view3d/gl/renderer.h"
#include "view3d/pure/model_files.h"
#include "view3d/pure/model_scene.h"
#include "view3d/pure/viewer_logic.h"

namespace velmora::view3d {
namespace {

// Turns +Y towards +Z: a positive angle shows more of the top.
Mat4 RotationX(float radians) {
    Mat4 r = Mat4::Identity();
    const float c = std::cos(radians), s = std::sin(radians);
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

// The model turned to show its side and a little of its top, standing in
// front of the level camera at (0, 50, 200) far enough to fill the picture.
Mat4 PoseFor(const Model& model, float turn, float tilt, const Projection& projection) {
    // The box starts inverted at ±1e30 so the first part with vertices sets both ends; parts with
    // no vertices are skipped so they cannot widen it.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ModelObject& o : model.objects) {
        for (const SubObject& p : o.parts) {
            if (p.mesh.VertexCount() == 0) continue;
            lo = {std::min(lo.x, p.mesh.boxMin.x), std::min(lo.y, p.mesh.boxMin.y),
                  std::min(lo.z, p.mesh.boxMin.z)};
            hi = {std::max(hi.x, p.mesh.boxMax.x), std::max(hi.y, p.mesh.boxMax.y),
                  std::max(hi.z, p.mesh.boxMax.z)};
        }
    }
    // Centres the box on the origin, then turns it about Y and tips it about X, so the distance
    // below is measured for the box as it will be seen.
    const Mat4 turned = Mat4::Translation((lo + hi) * -0.5f) * Mat4::RotationY(turn) * RotationX(tilt);
    // Each corner of the box at depth distance + z must project inside.
    const float tanY = std::tan(projection.fieldOfView / 2);
    // tanX is tanY divided by projection.aspect: tanY 0.577 and aspect 1.5 give tanX 0.385.
    const float tanX = tanY / projection.aspect;
    float distance = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p = turned.TransformPoint({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                              corner & 4 ? hi.z : lo.z});
        // A corner needs depth at least |x|/tanX and |y|/tanY to fit, with a 5% margin, less its
        // own z. For example, x = 10, y = 2, z = 5 with tanX 0.385 and tanY 0.577 needs max(26.0,
        // 3.5) × 1.05 − 5 ≈ 22.3.
        distance = std::max(distance, std::max(std::fabs(p.x) / tanX, std::fabs(p.y) / tanY) * 1.05f - p.z);
    }
    // Adds the camera's (0, 50, 200) so the depth found above is counted from that camera rather
    // than from the origin.
    return turned * Mat4::Translation({0, 50, 200 + distance});
}

}  // namespace

ClassPictures::ClassPictures(const GameState& state) : state_(state) {}

// GL objects are deleted with their context current, renderer before the device it refers to; if
// the context cannot be made current, member destruction frees them without one.
ClassPictures::~ClassPictures() {
    if (context_ && context_->makeCurrent(&surface_)) {
        renderer_.reset();
        device_.reset();
        context_->doneCurrent();
    }
}

QImage ClassPictures::shipClass(int classIndex, QSize size) {
    return picture(ShipModelFile(state_, classIndex), Pose::kShip, size);
}

QImage ClassPictures::aircraftType(int type, QSize size) {
    return picture(AircraftModelFile(state_, type), Pose::kAircraft, size);
}

// An empty file name or size returns a null image without caching; the scenario folder is in the
// key so the same file name in another scenario is drawn anew.
QImage ClassPictures::picture(const std::string& modelFile, Pose pose, QSize size) {
    if (modelFile.empty() || size.isEmpty()) return {};
    const auto key = std::make_tuple(state_.ScenarioFolder, modelFile, size.width(), size.height());
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, render(modelFile, pose, size)).first;
    return it->second;
}

bool ClassPictures::startGl() {
    // Only the first call tries; later calls report that try's outcome through renderer_, which is
    // set only on success.
    if (glTried_) return renderer_ != nullptr;
    glTried_ = true;
    const QSurfaceFormat format = ViewFormat();
    surface_.setFormat(format);
    surface_.create();
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(format);
    // A context below major version 3 is refused like one that failed to create, and glTried_
    // stays set, so no later call tries again.
    if (!context_->create() || context_->format().majorVersion() < 3 ||
        !context_->makeCurrent(&surface_)) {
        context_.reset();
        return false;
    }
    // The empty directory means this device logs nothing. The 64 × 64 is only the start-up mode,
    // since each picture draws into its own framebuffer of the asked size.
    device_ = std::make_unique<Device>(std::string());
    device_->StartUp(context_.get(), QSize(64, 64));
    renderer_ = std::make_unique<Renderer>(*device_);
    // No backdrop, and the clear colour below has alpha 0, so the picture's background stays
    // transparent.
    renderer_->SetBackdrop(false);
    context_->doneCurrent();
    return true;
}

QImage ClassPictures::render(const std::string& modelFile, Pose pose, QSize size) {
    ModelFileResult loaded = LoadScenarioModel(state_.ScenarioFolder, modelFile);
    // A load failure, an empty model or no GL gives a null image, which picture then caches.
    if (!loaded.model || loaded.model->Empty() || !startGl()) return {};
    if (!context_->makeCurrent(&surface_)) return {};
    QImage image;
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        // Four samples smooth the edges; toImage reads the multisampled target back as an ordinary
        // image.
        format.setSamples(4);
        QOpenGLFramebufferObject target(size, format);
        target.bind();
        QOpenGLExtraFunctions& gl = device_->Gl();
        gl.glViewport(0, 0, size.width(), size.height());
        gl.glClearColor(0, 0, 0, 0);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ModelScene scene(CameraPlacement::kLevel, size.width(), size.height());
        const bool ship = pose == Pose::kShip;
        // Ships turn −0.45 rad and tip 0.15 rad to show mostly their side; aircraft turn −0.6 and
        // tip 0.6 to show more of the top.
        scene.Queue(*loaded.model, PoseFor(*loaded.model, ship ? -0.45f : -0.6f, ship ? 0.15f : 0.6f,
                                           scene.SceneGraph().projection));
        renderer_->Draw(scene.Render(), scene.SceneGraph(), 0);
        scene.EmptyPool();
        // The scene's pool and the renderer's cached data are dropped after each picture, so
        // nothing from one model is kept for the next.
        renderer_->ForgetAll();
        target.release();
        image = target.toImage();
    }
    context_->doneCurrent();
    // failed_ is never cleared, so after one GL failure this and every later render return null.
    if (device_->Failed()) return {};
    return image;
}

}  // namespace velmora::view3d
