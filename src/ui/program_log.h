// The program's log: Qt's warnings and errors and the game's own warnings,
// one line each in velmora.log in the save folder, for bug reports. It stays
// short: a line that would take the file past the limit first moves it to
// velmora.log.1 (replacing the older one), so at most twice the limit is kept.
#pragma once

#include <QString>

namespace velmora::ui {

inline constexpr const char* kProgramLogName = "velmora.log";
inline constexpr qint64 kProgramLogLimit = 512 * 1024;

// Starts the log in `folder`: Qt's warnings and worse go there from now on,
// and to the error stream as before.
void InstallProgramLog(const QString& folder);

// One line, "2026-12-13 19:30:00 KIND text", in the log started above
// (nowhere when none was).
void AppendToProgramLog(const QString& kind, const QString& text);

// Appends `line` to the file at `path`, moving the file to PATH.1 first when
// the line would take it past `limit` bytes; false when it cannot be written.
bool AppendBounded(const QString& path, const QString& line, qint64 limit);

}  // namespace velmora::ui
