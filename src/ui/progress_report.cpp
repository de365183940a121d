/*
 * Appends lines to files named by two environment variables, one for presentation steps and one
 * for geometry. Each name is read once, on the first call. An unset variable or a file that cannot
 * be opened means the line is dropped without error.
 */
#include "ui/progress_report.h"

#include <QFile>
#include <QTextStream>

namespace velmora::ui {

namespace {

void appendLine(const QString& path, const QString& line) {
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&file) << line << '\n';
}

}  // namespace

void reportProgress(const QString& line) {
    static const QString path = qEnvironmentVariable("VELMORA_TYPING_REPORT");
    appendLine(path, line);
}

void reportGeometry(const QString& line) {
    static const QString path = qEnvironmentVariable("VELMORA_GEOMETRY_REPORT");
    appendLine(path, line);
}

}  // namespace velmora::ui
