/*
 * Draws one frame's draw list with a single linked GLSL 3.3 program: Draw sets the per-frame
 * uniforms (camera, first light, sky term), then runs the opaque, translucent and overlay queues
 * through DrawItem, which binds each item's material, texture stage 0 and vertex layout. Meshes
 * and pictures get GPU copies on first use, kept in maps keyed by their ids and stamped with the
 * frame number, so ForgetUnused can drop what has gone unused. The program, vertex array object
 * and backdrop are built by Create and torn down by Free; the device calls both back when it loses
 * or regains its context, and Draw retries Create while no program exists.
 */
#include "view3d/gl/renderer.h"

#include <QOpenGLExtraFunctions>
#include <cmath>

#include "view3d/gl/device.h"

namespace velmora::view3d {
namespace {

// Frames a GPU copy may go unused before it is freed.
constexpr int kKeepFrames = 300;

// Positions and normals go to world space through "world"; the normal uses w = 0 so translation
// does not touch it. Texture coordinates are scaled then offset, which is how DrawItem scrolls and
// rescales stage 0.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec2 uv;
uniform mat4 world;
uniform mat4 view;
uniform mat4 projection;
uniform vec2 uvOffset;
uniform vec2 uvScale;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 vertexColour;
out vec2 texCoord;
void main() {
    vec4 p = world * vec4(position, 1.0);
    worldPosition = p.xyz;
    worldNormal = (world * vec4(normal, 0.0)).xyz;
    vertexColour = colour;
    texCoord = uv * uvScale + uvOffset;
    gl_Position = projection * view * p;
}
)";

// Lighting combines emissive, ambient times light ambient, a Lambert diffuse term, an upward sky
// term and a Blinn half-vector specular. Without normals n is zero, so the diffuse, sky and
// specular terms are all zero and only emissive plus ambient remain. Alpha test drops fragments
// whose alpha is 0.5 or less.
const char* const kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 vertexColour;
in vec2 texCoord;
uniform vec4 diffuse;
uniform vec4 ambient;
uniform vec4 emissive;
uniform vec4 specular;
uniform float power;
uniform bool lighting;
uniform bool hasNormals;
uniform vec3 lightDirection;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform vec4 lightAmbient;
uniform vec3 skyLight;
uniform vec3 eye;
uniform bool textured;
uniform sampler2D stage0;
uniform bool alphaTest;
out vec4 fragment;
void main() {
    vec4 base = diffuse * vertexColour;
    vec3 colour = base.rgb;
    if (lighting) {
        vec3 n = hasNormals ? normalize(worldNormal) : vec3(0.0);
        vec3 toLight = -normalize(lightDirection);
        float d = max(dot(n, toLight), 0.0);
        colour = emissive.rgb + ambient.rgb * lightAmbient.rgb + base.rgb * lightDiffuse.rgb * d;
        // Under the open sky what faces up (flight decks, wings) takes light
        // from it.
        colour += base.rgb * skyLight * max(n.y, 0.0);
        if (power > 0.0 && d > 0.0) {
            vec3 h = normalize(toLight + normalize(eye - worldPosition));
            colour += specular.rgb * lightSpecular.rgb * pow(max(dot(n, h), 0.0), power);
        }
    }
    vec4 result = vec4(colour, base.a);
    if (textured) result *= texture(stage0, texCoord);
    if (alphaTest && result.a <= 0.5) discard;
    fragment = clamp(result, 0.0, 1.0);
}
)";

// Maps a preset's blend factor to GL; a value outside the enum falls through to GL_ONE.
GLenum Factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::kZero:
            return GL_ZERO;
        case BlendFactor::kOne:
            return GL_ONE;
        case BlendFactor::kSrcColour:
            return GL_SRC_COLOR;
        case BlendFactor::kInvSrcColour:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::kSrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::kInvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::kDestColour:
            return GL_DST_COLOR;
        case BlendFactor::kInvDestColour:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

QVector4D Vec(const Colour& c) {
    return {c.r, c.g, c.b, c.a};
}

// Row-vector matrices go to GLSL as they are: read column-major they are the
// transposes that column vectors want.
void SetMatrix(QOpenGLExtraFunctions& gl, QOpenGLShaderProgram& p, const char* name,
               const Mat4& m) {
    gl.glUniformMatrix4fv(p.uniformLocation(name), 1, GL_FALSE, &m.m[0][0]);
}

}  // namespace

// Hands the device four callbacks that free or rebuild the program, vertex array and backdrop,
// then builds them at once if the device is already ready.
Renderer::Renderer(Device& device) : device_(device), backdrop_(device) {
    id_ = device_.RegisterResource(
        "TSXScene", "renderer",
        {[this] { Free(); }, [this] { Create(); }, [this] { Free(); }, [this] { Create(); }});
    Create();
}

// The cached mesh and texture copies go first, each freeing its own GL objects, before the
// renderer's program and array object and its registration with the device.
Renderer::~Renderer() {
    meshes_.clear();
    textures_.clear();
    Free();
    device_.UnregisterResource(id_);
}

// Does nothing while the device is not ready or a program already exists, so repeated calls are
// harmless. If linking fails, vao_ stays 0 and Draw tries again on its next call.
void Renderer::Create() {
    if (!device_.Ready() || program_) return;
    backdrop_.Create();
    program_ = LinkShaderProgram(kVertexShader, kFragmentShader);
    if (!program_) return;
    device_.Gl().glGenVertexArrays(1, &vao_);
    device_.Check("頂点配列の生成に失敗しました");
}

void Renderer::Free() {
    backdrop_.Free();
    if (device_.Ready() && vao_ != 0) device_.Gl().glDeleteVertexArrays(1, &vao_);
    program_.reset();
    vao_ = 0;
    // The alphaTest uniform lives in the program, so a rebuilt program must have its preset
    // applied again.
    appliedPreset_ = -1;
}

// Keyed only by mesh id: the first sight uploads vertex and index bytes, and later calls with the
// same id reuse that copy even if the mesh's bytes have changed. The stamp keeps it alive for
// ForgetUnused.
Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.id);
    if (added) {
        it->second.vertices = std::make_unique<VertexBuffer>(device_, "mesh", mesh.vertices);
        it->second.indices = std::make_unique<IndexBuffer>(device_, "mesh", mesh.indices);
    }
    it->second.lastFrame = frame_;
    return it->second;
}

// Same scheme as MeshFor for pictures. Candidates are tried in order by Texture::Create, so the
// 16-bit A4R4G4B4 format is used wherever GL offers it.
Texture* Renderer::TextureFor(const Picture& picture) {
    auto [it, added] = textures_.try_emplace(picture.id);
    if (added) {
        it->second.texture = std::make_unique<Texture>(device_, picture.name);
        it->second.texture->SetFormatCandidates({PixelFormat::kA4R4G4B4, PixelFormat::kA8R8G8B8});
        it->second.texture->LoadPicture(picture);
    }
    it->second.lastFrame = frame_;
    return it->second.texture.get();
}

// An entry survives until more than kKeepFrames frames pass without use. For example, an entry
// last drawn at frame 100 is kept through frame 400 and dropped by the first call made once frame_
// reaches 401.
void Renderer::ForgetUnused() {
    std::erase_if(meshes_,
                  [this](const auto& e) { return frame_ - e.second.lastFrame > kKeepFrames; });
    std::erase_if(textures_,
                  [this](const auto& e) { return frame_ - e.second.lastFrame > kKeepFrames; });
}

void Renderer::ForgetAll() {
    meshes_.clear();
    textures_.clear();
}

// Blended presets stop depth writes so translucent surfaces do not hide what is drawn behind them;
// the depth test itself stays on.
void Renderer::ApplyPreset(const BlendPreset& p) {
    QOpenGLExtraFunctions& gl = device_.Gl();
    if (p.blending) {
        gl.glEnable(GL_BLEND);
        gl.glBlendEquation(GL_FUNC_ADD);
        gl.glBlendFunc(Factor(p.source), Factor(p.destination));
        gl.glDepthMask(GL_FALSE);
    } else {
        gl.glDisable(GL_BLEND);
        gl.glDepthMask(GL_TRUE);
    }
    program_->setUniformValue("alphaTest", p.alphaTest);
}

void Renderer::DrawItem(const struct DrawItem& item, const Scene& scene, double seconds) {
    // An item without a mesh, indices or vertices is skipped before any state changes, so it costs
    // no uniform or preset work.
    if (item.mesh == nullptr || item.mesh->indices.empty() || item.mesh->VertexCount() == 0) return;
    QOpenGLExtraFunctions& gl = device_.Gl();
    // State is changed only when the preset differs from the previous item's; presets index
    // scene.presets and must be in range.
    if (item.preset != appliedPreset_) {
        ApplyPreset(scene.presets[static_cast<std::size_t>(item.preset)]);
        appliedPreset_ = item.preset;
    }
    // A null material draws with default Material values.
    static const Material kPlain;
    const Material& m = item.material ? *item.material : kPlain;
    QOpenGLShaderProgram& p = *program_;
    SetMatrix(gl, p, "world", item.world);
    p.setUniformValue("diffuse", Vec(m.diffuse));
    p.setUniformValue("ambient", Vec(m.ambient));
    p.setUniformValue("emissive", Vec(m.emissive));
    p.setUniformValue("specular", Vec(m.specular));
    p.setUniformValue("power", m.power);
    // Only lighting mode 0 is lit; any other mode takes the vertex and material colour as is.
    p.setUniformValue("lighting", m.lightingMode == 0);
    const TextureStage& stage = m.stages[0];
    Texture* texture = stage.picture ? TextureFor(*stage.picture) : nullptr;
    // A texture is sampled only if the mesh also carries texture coordinates; otherwise the
    // picture is still cached but unused.
    const bool textured = texture != nullptr && (item.mesh->fields & kVertexTexture);
    p.setUniformValue("textured", textured);
    if (textured) {
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glBindTexture(GL_TEXTURE_2D, texture->Handle());
        // Address mode 1 mirrors, 2 clamps, and every other value repeats.
        const GLenum wrap = stage.addressMode == 1   ? GL_MIRRORED_REPEAT
                            : stage.addressMode == 2 ? GL_CLAMP_TO_EDGE
                                                     : GL_REPEAT;
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
        // Scrolling repeats every 8 seconds. At seconds = 20, 20 / 8 = 2.5, so t = 0.5 and the
        // offset is half of scrollU and scrollV.
        const float t = static_cast<float>(std::fmod(seconds / 8.0, 1.0));
        p.setUniformValue("uvOffset", QVector2D(stage.scrollU * t, stage.scrollV * t));
        // The scale is 1 over the texture's ratios, which stay 1 unless SetSize had to cut the
        // picture down to the device's maximum.
        p.setUniformValue("uvScale", QVector2D(1.0f / texture->RatioU(), 1.0f / texture->RatioV()));
    }
    GpuMesh& gpu = MeshFor(*item.mesh);
    gl.glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices->Handle());
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices->Handle());
    const int stride = item.mesh->stride;
    const unsigned fields = item.mesh->fields;
    // Attributes are packed in a fixed order after the 12-byte position: an optional 8-byte blend
    // field that is skipped, the normal (12), the colour (4), then the UV pair. With normal,
    // colour and texture but no blend, they sit at 12, 24 and 28; with blend added, the normal
    // moves to 20.
    std::size_t offset = 12;
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (fields & kVertexBlend) offset += 8;
    p.setUniformValue("hasNormals", (fields & kVertexNormal) != 0);
    if (fields & kVertexNormal) {
        gl.glEnableVertexAttribArray(1);
        gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += 12;
    } else {
        gl.glDisableVertexAttribArray(1);
    }
    if (fields & kVertexColour) {
        gl.glEnableVertexAttribArray(2);
        // GL_BGRA as the size reads the four colour bytes in B, G, R, A order and normalises them
        // to 0..1.
        gl.glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                 reinterpret_cast<void*>(offset));
        offset += 4;
    } else {
        gl.glDisableVertexAttribArray(2);
        // Without vertex colours, a constant white attribute leaves the base colour to the
        // material's diffuse alone.
        gl.glVertexAttrib4f(2, 1, 1, 1, 1);
    }
    if (fields & kVertexTexture) {
        gl.glEnableVertexAttribArray(3);
        gl.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    } else {
        gl.glDisableVertexAttribArray(3);
    }
    // Indices are 16-bit, so one mesh can reach at most 65536 vertices.
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->indices.size()),
                      GL_UNSIGNED_SHORT, nullptr);
}

void Renderer::Draw(const DrawList& list, const Scene& scene, double seconds) {
    // A device that is not ready or has failed draws nothing and does not advance frame_.
    if (!device_.Ready() || device_.Failed()) return;
    if (!program_) Create();
    if (!program_) return;
    // Counted before any item is drawn, so MeshFor and TextureFor stamp entries with this frame.
    ++frame_;
    if (backdropShown_) backdrop_.Draw(list);
    QOpenGLExtraFunctions& gl = device_.Gl();
    program_->bind();
    gl.glBindVertexArray(vao_);
    SetMatrix(gl, *program_, "view", list.view);
    SetMatrix(gl, *program_, "projection", list.projection);
    // Matrices are row-vector, so the camera's position is the fourth row of its world matrix.
    const Mat4 eyeWorld = scene.camera->World();
    program_->setUniformValue("eye",
                              QVector3D(eyeWorld.m[3][0], eyeWorld.m[3][1], eyeWorld.m[3][2]));
    // Only the first light is used. A disabled or missing light zeroes every light colour and the
    // sky term, leaving emissive colour only.
    const Light light = scene.lights.Lights().empty() ? Light{} : scene.lights.Lights()[0];
    const bool lit = light.enabled;
    program_->setUniformValue("lightDirection",
                              QVector3D(light.direction.x, light.direction.y, light.direction.z));
    program_->setUniformValue("lightDiffuse", lit ? Vec(light.diffuse) : QVector4D());
    program_->setUniformValue("lightSpecular", lit ? Vec(light.specular) : QVector4D());
    program_->setUniformValue("lightAmbient", lit ? Vec(light.ambient) : QVector4D());
    program_->setUniformValue("skyLight", lit ? QVector3D(0.70f, 0.73f, 0.77f) : QVector3D());
    program_->setUniformValue("stage0", 0);
    // Reset each frame, because DrawItem sets these only for textured items.
    program_->setUniformValue("uvOffset", QVector2D(0, 0));
    program_->setUniformValue("uvScale", QVector2D(1, 1));
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    // Faces are not culled, so both sides of every triangle are drawn.
    gl.glDisable(GL_CULL_FACE);
    // Forces the first item to set blending and depth writes afresh, whatever the backdrop or the
    // last frame left.
    appliedPreset_ = -1;
    for (const auto& item : list.opaque) DrawItem(item, scene, seconds);
    for (const auto& item : list.translucent) DrawItem(item, scene, seconds);
    // Overlay items ignore depth entirely and are drawn over everything, in queue order.
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_FALSE);
    gl.glDepthFunc(GL_ALWAYS);
    for (const auto& item : list.overlay) DrawItem(item, scene, seconds);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthMask(GL_TRUE);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glDisable(GL_BLEND);
    // Eight texture units are unbound so that no texture from this frame stays bound for whatever
    // GL work comes after.
    for (int stage = 0; stage < 8; ++stage) {
        gl.glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + stage));
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindVertexArray(0);
    program_->release();
    // One error check per frame; a failure is left to the device to report.
    device_.Check("描画に失敗しました");
}

}  // namespace velmora::view3d
