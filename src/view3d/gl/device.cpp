/*
 * Implements the device that holds the viewer's GL function table and a registry of resources,
 * each with release, rebuild, lost and reset callbacks. StartUp attaches a context and runs
 * SetWindowMode, which releases existing resources when a size was set before, logs the screen
 * mode and rebuilds them. ContextLost and ContextRestored run the lost and reset callbacks around
 * a change of context, and Reset runs both on the same context. Every step is written to the
 * shared debug log, whose error lines the constructor routes into failed_ and, once, the error
 * handler.
 */
#include "view3d/gl/device.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <cstdio>

#include "view3d/pure/debug_log.h"

namespace velmora::view3d {
namespace {

DebugLog& Log() {
    return DebugLog::Instance();
}

// snprintf truncates at 512 bytes, so a long name makes a log line shorter instead of overrunning
// the buffer.
std::string Format(const char* format, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

std::string GlString(QOpenGLExtraFunctions* gl, unsigned name) {
    // glGetString can return null; that becomes an empty string so the log lines and the
    // renderer-name search below still work.
    const auto* s = reinterpret_cast<const char*>(gl->glGetString(name));
    return s ? s : "";
}

}  // namespace

Device::Device(const std::string& logDirectory) {
    // An empty directory gives an empty path, which the header says logs nothing.
    Log().SetFile(logDirectory.empty() ? std::filesystem::path()
                                       : std::filesystem::path(logDirectory) / DebugLog::kFileName);
    if (!logDirectory.empty()) {
        std::error_code ignored;
        // Creation errors are swallowed, so a directory that cannot be made does not stop the
        // device from starting.
        std::filesystem::create_directories(logDirectory, ignored);
    }
    // failed_ is set before the call and never cleared, so only the first error line reaches
    // errorHandler_. The handler captures this, so the destructor removes it from the shared log
    // at its end.
    Log().SetErrorHandler([this](const std::string& line) {
        if (failed_) return;
        failed_ = true;
        if (errorHandler_) errorHandler_(line);
    });
}

Device::~Device() {
    Log().Line("■■■お別れの時がやってまいりました■■■");
    Log().Indent();
    // Resources still registered are released here: their owners may already
    // be gone, so only the device side is freed.
    for (const Resource& r : resources_) {
        Log().Line(Format("ID %d(%s) のDGCaradリソースは、明示的に解放されていません", r.id,
                          r.name.c_str()));
    }
    Log().Line("DGCaradオブジェクトの解放に伴い、全ての関連オブジェクトを解放します");
    // The leftovers' owners may be gone: their callbacks are not called.
    resources_.clear();
    // With resources_ already empty, ReleaseDevice here calls no callbacks and only writes its log
    // lines.
    if (gl_ != nullptr) ReleaseDevice();
    Log().Line("OpenGLコンテキストの解放を行います");
    Log().Unindent();
    Log().Line("■■■それではごきげんよう■■■");
    Log().SetErrorHandler(nullptr);
}

template <typename Member>
void Device::CallAll(Member member) {
    // By index: a callback may register further resources.
    for (std::size_t i = 0; i < resources_.size(); ++i) {
        // member points at one of the four std::function fields, so one loop serves every phase;
        // empty callbacks are skipped.
        const auto& callback = resources_[i].callbacks.*member;
        if (callback) callback();
    }
}

void Device::Attach(QOpenGLContext* context) {
    context_ = context;
    // A null context leaves gl_ null, which Ready reports as false.
    gl_ = context ? context->extraFunctions() : nullptr;
    if (gl_ != nullptr) {
        gl_->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
        // Errors already queued are drained so the first Check afterwards reports only its own
        // step.
        while (gl_->glGetError() != GL_NO_ERROR) {
        }
    }
}

void Device::StartUp(QOpenGLContext* context, QSize clientSize) {
    Log().Line("");
    Log().Line("■■■起動時の初期化をします■■■");
    Log().Indent();
    Log().Line("OpenGLコンテキストを取得します");
    Attach(context);
    // Without functions the start-up stops here: SetWindowMode is not run, so no resource is built
    // and size_ stays invalid.
    if (gl_ == nullptr) {
        Log().CheckResult(GL_INVALID_OPERATION, "OpenGLコンテキストすら生成できません、論外");
        Log().Unindent();
        return;
    }
    Log().Line("ウィンドウのクライアント領域のサイズに合わせて初期化を開始します");
    SetWindowMode(clientSize);
    Log().Unindent();
    Log().Line("■■■DGCarad 起動しました■■■");
    Log().Line("");
}

void Device::LogScreenMode() {
    Log().Line("■■■画面モードを初期化します■■■");
    Log().Indent();
    Log().Line("Driver : " + GlString(gl_, GL_RENDERER));
    Log().Line("Description : OpenGL " + GlString(gl_, GL_VERSION));
    Log().Line("Vendor : " + GlString(gl_, GL_VENDOR));
    Log().Line(Format("ウィンドウモード %dx%dで初期化します", size_.width(), size_.height()));
    const std::string renderer = GlString(gl_, GL_RENDERER);
    // The renderer string is searched for the Mesa software rasterizers' names only to log
    // software or hardware drawing.
    if (renderer.find("llvmpipe") != std::string::npos ||
        renderer.find("softpipe") != std::string::npos) {
        Log().Line("ソフトウェアエミュレーションを利用します");
    } else {
        Log().Line("ハードウェアアクセラレーションを利用します");
    }
    GLint depthBits = 0;
    // Queries the depth size of the draw framebuffer's depth attachment; any error is drained at
    // once so it is not blamed on the next checked step, and depthBits then stays 0, logged as
    // unknown.
    gl_->glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH,
                                               GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    while (gl_->glGetError() != GL_NO_ERROR) {
    }
    Log().Line("デプスステンシルサーフェスのフォーマット");
    Log().Line(depthBits >= 24 ? "D24S8" : depthBits >= 16 ? "D16" : "UNKNOWN");
    Log().Unindent();
}

void Device::SetWindowMode(QSize size) {
    if (gl_ == nullptr) return;
    // size_ is invalid until the first call, so StartUp only builds; every later call releases
    // first, then rebuilds for the new size.
    if (size_.isValid()) ReleaseDevice();
    size_ = size;
    LogScreenMode();
    CreateDevice();
}

void Device::ReleaseDevice() {
    Log().Line("■■■OpenGLデバイスを解放します■■■");
    Log().Indent();
    Log().Line("全てのDGCaradリソースを解放します");
    CallAll(&ResourceCallbacks::onRelease);
    Log().Unindent();
}

void Device::CreateDevice() {
    Log().Line("OpenGLデバイスの生成を行います");
    Log().Line("全てのDGCaradリソースを再構築します");
    CallAll(&ResourceCallbacks::onRebuild);
}

void Device::ContextLost() {
    Log().Line("■■■OpenGLコンテキストが失われます■■■");
    CallAll(&ResourceCallbacks::onLost);
    // Cleared after the callbacks, so they still have GL, and Ready is false until ContextRestored
    // attaches a new context.
    gl_ = nullptr;
    context_ = nullptr;
}

void Device::ContextRestored(QOpenGLContext* context) {
    Attach(context);
    // A restore without usable functions skips the reset callbacks, leaving resources in their
    // lost state.
    if (gl_ == nullptr) return;
    CallAll(&ResourceCallbacks::onReset);
    Log().Line("■■■OpenGLコンテキストを作り直しました■■■");
}

void Device::Reset() {
    Log().Line("■■■OpenGLデバイスをリセットします■■■");
    // The same context: lost then reset, without the release and rebuild a size change does.
    CallAll(&ResourceCallbacks::onLost);
    CallAll(&ResourceCallbacks::onReset);
    Log().Line("■■■OpenGLデバイスをリセットしました■■■");
}

int Device::RegisterResource(std::string_view className, std::string_view name,
                             ResourceCallbacks callbacks) {
    // Ids count up from 0 and are never reused, so an id stays unique after its resource is
    // unregistered.
    const int id = nextId_++;
    Log().Line(Format("DGCaradリソース(%s)を登録します ID は %d(%s) です",
                      std::string(className).c_str(), id, std::string(name).c_str()));
    resources_.push_back({id, std::string(className), std::string(name), std::move(callbacks)});
    return id;
}

void Device::UnregisterResource(int id) {
    for (auto it = resources_.begin(); it != resources_.end(); ++it) {
        if (it->id != id) continue;
        Log().Line(Format("DGCaradリソース(%s) : ID %d(%s) を登録解除します", it->className.c_str(),
                          id, it->name.c_str()));
        // Returning at once after erase keeps the loop from using the erased iterator; only the
        // first match is removed.
        resources_.erase(it);
        return;
    }
    // An unknown id, such as one unregistered twice, is logged as a failure with GL_INVALID_VALUE.
    Log().CheckResult(
        GL_INVALID_VALUE,
        Format("リストに入ってないDGCaradリソース(ID:%d)が、UnregisterResource手続きに渡されました",
               id));
}

bool Device::Check(std::string_view what) {
    // No context counts as a failure, without a log line.
    if (gl_ == nullptr) return false;
    const GLenum code = gl_->glGetError();
    if (code == GL_NO_ERROR) return true;
    // Only the first code is logged; the rest are discarded so the next Check starts from an empty
    // queue.
    while (gl_->glGetError() != GL_NO_ERROR) {
    }
    Log().CheckResult(static_cast<int>(code), what);
    return false;
}

std::unique_ptr<QOpenGLShaderProgram> LinkShaderProgram(const char* vertexShader,
                                                        const char* fragmentShader) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertexShader) &&
        program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader) &&
        program->link()) {
        return program;
    }
    // log() holds the compiler or linker message of the stage that failed; the half-built program
    // is freed when the unique_ptr goes out of scope.
    Log().CheckResult(GL_INVALID_OPERATION,
                      "シェーダーの生成に失敗しました: " + program->log().toStdString());
    return nullptr;
}

}  // namespace velmora::view3d
