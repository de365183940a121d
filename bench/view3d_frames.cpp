// What a frame of the 3D view costs: the process's CPU time (all threads,
// the GL driver's included) per frame drawn and the frames a second, over a
// fixed number of frames after a warm-up. CPU time per frame holds on a
// busy machine where the frame rate does not.
//   velmora_view3d_frames [fleet|clear] [FRAMES] [WIDTH HEIGHT]
// fleet: the demo's own fleet view as the palette opens it (default);
// clear: a GL view that only clears, paced alike, for the floor of any view.
// Run it under X (Xvfb with Mesa for llvmpipe).
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/recording_frontend.h"
#include "model/game_state.h"
#include "scenario/setup.h"
#include "view3d/gl/model_view.h"
#include "view3d/gl/unit_viewer.h"

namespace {

constexpr int kWarmUpFrames = 30;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// Counts the frames a view draws and stops after warm-up plus frames.
class FrameMeter : public QObject {
  public:
    explicit FrameMeter(int frames) : frames_(frames) {}
    void frameDrawn() {
        ++seen_;
        if (seen_ == kWarmUpFrames) {
            cpuStart_ = ProcessCpuSeconds();
            wall_.start();
        } else if (seen_ == kWarmUpFrames + frames_) {
            const double cpu = ProcessCpuSeconds() - cpuStart_;
            const double wall = static_cast<double>(wall_.nsecsElapsed()) * 1e-9;
            std::printf("frames %d  cpu %.2f ms/frame  %.1f fps  %.1f %% of a core  "
                        "VmHWM %ld kB  VmRSS %ld kB\n",
                        frames_, cpu * 1000 / frames_, frames_ / wall, 100 * cpu / wall,
                        StatusKb("VmHWM:"), StatusKb("VmRSS:"));
            std::fflush(stdout);
            // Not from inside the frame being drawn.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  private:
    int frames_;
    int seen_ = 0;
    double cpuStart_ = 0;
    QElapsedTimer wall_;
};

// The floor: a view that clears on the same beat and draws nothing, as a
// GL widget (composited into its window) or as a GL window of its own.
template <typename Base>
class ClearOnly : public Base, protected QOpenGLFunctions {
  public:
    template <typename... Parent>
    explicit ClearOnly(FrameMeter& meter, Parent... parent) : Base(parent...), meter_(meter) {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        Base::setFormat(format);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1000 / velmora::view3d::ModelView::kFramesPerSecond);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Base::update(); });
        timer_.start();
    }

  protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override {
        glClearColor(0.3f, 0.5f, 0.78f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        meter_.frameDrawn();
    }

  private:
    FrameMeter& meter_;
    QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString mode = args.size() > 1 ? args[1] : QStringLiteral("fleet");
    const int frames = args.size() > 2 ? args[2].toInt() : 300;
    const QSize size = args.size() > 4 ? QSize(args[3].toInt(), args[4].toInt()) : QSize(790, 545);
    FrameMeter meter(frames > 0 ? frames : 300);

    QWidget window;
    window.resize(size);
    if (mode == QLatin1String("clear")) {
        auto* view = new ClearOnly<QOpenGLWidget>(meter, &window);
        view->setGeometry(window.rect());
        window.show();
        return QApplication::exec();
    }
    if (mode == QLatin1String("clear-window")) {
        auto* view = new ClearOnly<QOpenGLWindow>(meter);
        QWidget* container = QWidget::createWindowContainer(view, &window);
        container->setGeometry(window.rect());
        window.show();
        return QApplication::exec();
    }
    window.show();

    velmora::RecordingFrontend frontend;
    velmora::GameState state;
    const auto demo =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "scenarios/demo/Strait/strait.snr";
    if (!velmora::SetupScenario(state, frontend, demo, 1)) {
        std::fprintf(stderr, "the demo scenario cannot be set up\n");
        return 1;
    }
    QTemporaryDir logs;
    velmora::view3d::UnitViewer viewer(state, logs.path().toStdString(), &window);
    viewer.showOwnFleetView();
    velmora::view3d::ModelView* view = viewer.modelView();
    if (view == nullptr) {
        std::fprintf(stderr, "no OpenGL 3.3 here\n");
        return 1;
    }
    QObject::connect(view, &QOpenGLWindow::frameSwapped, &meter, [&meter] { meter.frameDrawn(); });
    return QApplication::exec();
}
