/*
 * Installs a Qt message handler that copies warnings, critical messages and fatal messages into a
 * size-bounded log file, then passes every message on to the handler installed before it, or to
 * stderr. The log path and the previous handler live in function-local statics set by
 * InstallProgramLog. Until that runs, AppendToProgramLog writes nothing.
 */
#include "ui/program_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace velmora::ui {
namespace {

QString& LogPath() {
    static QString path;
    return path;
}

QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

// Debug and info messages map to nullptr, so they are not written to the file.
const char* KindOf(QtMsgType type) {
    switch (type) {
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "error";
        case QtFatalMsg:
            return "fatal";
        default:
            return nullptr;
    }
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const char* kind = KindOf(type)) AppendToProgramLog(QLatin1String(kind), message);
    if (QtMessageHandler previous = PreviousHandler()) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

}  // namespace

bool AppendBounded(const QString& path, const QString& line, qint64 limit) {
    const QByteArray bytes = line.toUtf8() + '\n';
    const QFileInfo info(path);
    // Example with the 524,288-byte limit: a 524,000-byte file plus a 300-byte line comes to
    // 524,300, so the file is rotated first.
    if (info.exists() && info.size() + bytes.size() > limit) {
        const QString older = path + QStringLiteral(".1");
        // QFile::rename does not replace an existing file, so the old copy is removed first.
        QFile::remove(older);
        QFile::rename(path, older);
    }
    QFile file(path);
    // Append mode creates the file if it is missing.
    if (!file.open(QIODevice::Append)) return false;
    // A line longer than the limit keeps its start only.
    return file.write(bytes.left(static_cast<qsizetype>(limit))) > 0;
}

void InstallProgramLog(const QString& folder) {
    QDir().mkpath(folder);
    LogPath() = QDir(folder).filePath(QLatin1String(kProgramLogName));
    // qInstallMessageHandler returns the handler it replaces, and Handle forwards every message to
    // it.
    PreviousHandler() = qInstallMessageHandler(Handle);
}

void AppendToProgramLog(const QString& kind, const QString& text) {
    // Qt's messages may come from its own threads.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    // An empty path means the log has not been installed, so the line is dropped.
    if (LogPath().isEmpty()) return;
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QString line = when + QLatin1Char(' ') + kind + QLatin1Char(' ') + text;
    // Embedded newlines are replaced so that each entry stays on one line.
    line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    AppendBounded(LogPath(), line, kProgramLogLimit);
}

}  // namespace velmora::ui
