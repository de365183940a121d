#include "ui/progress_report.h"

#include <QFile>
#include <QTextStream>

namespace velmora::ui {

void reportProgress(const QString& line) {
    static const QString path = qEnvironmentVariable("VELMORA_TYPING_REPORT");
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream(&file) << line << '\n';
}

}  // namespace velmora::ui
