#include "view3d/gl/backdrop.h"

#include <QOpenGLExtraFunctions>

#include "view3d/gl/device.h"

namespace velmora::view3d {
namespace {

// One quad over the screen, coloured row by row by the ray through the
// row's left end. That ray is linear down the screen, so the corners hand it
// on and each pixel only colours it: software GL fills two big triangles
// faster than a strip of thin rows, each of whose edges it tests block by
// block.
const char* const kVertexShader = R"(#version 330 core
uniform mat4 view;
uniform mat4 projection;
out vec3 ray;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    mat4 unproject = inverse(projection * view);
    vec4 nearPoint = unproject * vec4(-1.0, corner.y, -1.0, 1.0);
    vec4 farPoint = unproject * vec4(-1.0, corner.y, 1.0, 1.0);
    ray = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 ray;
out vec4 fragment;
const vec3 zenith = vec3(0.30, 0.50, 0.78);
const vec3 skyHaze = vec3(0.80, 0.86, 0.91);
const vec3 seaHaze = vec3(0.36, 0.49, 0.58);
const vec3 deepSea = vec3(0.05, 0.17, 0.29);
void main() {
    float up = normalize(ray).y;
    vec3 colour = up >= 0.0 ? mix(skyHaze, zenith, pow(up, 0.6))
                            : mix(seaHaze, deepSea, pow(-up, 0.4));
    fragment = vec4(colour, 1.0);
}
)";

}  // namespace

void Backdrop::Create() {
    if (!device_.Ready() || program_) return;
    program_ = LinkShaderProgram(kVertexShader, kFragmentShader);
    if (!program_) return;
    device_.Gl().glGenVertexArrays(1, &vao_);
    device_.Check("頂点配列の生成に失敗しました");
}

void Backdrop::Free() {
    if (device_.Ready() && vao_ != 0) device_.Gl().glDeleteVertexArrays(1, &vao_);
    program_.reset();
    vao_ = 0;
}

void Backdrop::Draw(const DrawList& list) {
    if (!program_) return;
    QOpenGLExtraFunctions& gl = device_.Gl();
    program_->bind();
    gl.glUniformMatrix4fv(program_->uniformLocation("view"), 1, GL_FALSE, &list.view.m[0][0]);
    gl.glUniformMatrix4fv(program_->uniformLocation("projection"), 1, GL_FALSE,
                          &list.projection.m[0][0]);
    gl.glBindVertexArray(vao_);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glDisable(GL_BLEND);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glDepthMask(GL_TRUE);
    gl.glBindVertexArray(0);
    program_->release();
}

}  // namespace velmora::view3d
