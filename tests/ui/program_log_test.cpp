/*
 * Tests for the program log. InstallProgramLog sends Qt messages into a log file in the given
 * folder. AppendBounded appends one line to a file, keeping each file under a byte limit by moving
 * a full file aside to a ".1" copy.
 */
#include "ui/program_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmora::ui {
namespace {

// Returns an empty string when the file cannot be opened, so a missing log compares as empty.
QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ProgramLog, KeepsQtWarningsAndErrorsButNotDebugNotes) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("velmora"));
    InstallProgramLog(folder);
    qWarning("a warning %d", 7);
    qCritical("an error\nover two lines");
    qDebug("a debug note");
    // Restores Qt's default handler, so later messages do not go to a folder removed when dir
    // leaves scope.
    qInstallMessageHandler(nullptr);

    const QString log = Read(QDir(folder).filePath(QLatin1String(kProgramLogName)));
    EXPECT_TRUE(log.contains(QStringLiteral(" warning a warning 7\n"))) << log.toStdString();
    // Each entry ends with a level word, the text and a newline. A message spanning several lines
    // is joined with " / " onto one line.
    EXPECT_TRUE(log.contains(QStringLiteral(" error an error / over two lines\n"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("debug note")));
}

TEST(ProgramLog, APastTheLimitMovesTheFileAsideSoAtMostTwiceTheLimitIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.log"));
    const QString older = path + QStringLiteral(".1");
    // Three such lines total 90 bytes, still within the 100-byte limit.
    const QString line(29, QLatin1Char('x'));  // 30 bytes with its line end
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(AppendBounded(path, line, 100));
    EXPECT_EQ(QFile(path).size(), 90);
    EXPECT_FALSE(QFile::exists(older));

    const QString fourth = QStringLiteral("the fourth line, past the limit");
    // 90 + 32 bytes would pass 100, so the 90-byte file becomes ".1" and the new file holds only
    // the fourth line.
    ASSERT_TRUE(AppendBounded(path, fourth, 100));
    EXPECT_EQ(Read(path), fourth + QLatin1Char('\n'));
    EXPECT_EQ(QFile(older).size(), 90);
    // The older file is replaced: the first lines are gone.
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(AppendBounded(path, line, 100));
    EXPECT_TRUE(Read(older).startsWith(fourth + QLatin1Char('\n')));
    EXPECT_EQ(Read(path), line + QLatin1Char('\n'));

    // One line longer than the limit is cut, not written whole.
    ASSERT_TRUE(AppendBounded(path, QString(500, QLatin1Char('y')), 100));
    // The file is moved aside again, and the 501-byte line is cut so the file ends at exactly 100
    // bytes.
    EXPECT_EQ(QFile(path).size(), 100);
}

}  // namespace
}  // namespace velmora::ui
