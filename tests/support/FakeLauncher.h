#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Stands in for the desktop's launcher while it exists: an "xdg-open" first
// on PATH that notes the address it is given, waits until the test releases
// it and then ends with the exit status the test chose (or, with
// CannotStart, one that cannot be started at all).
class FakeLauncher
{
public:
    static constexpr int CannotStart = -1;

    explicit FakeLauncher(int exitStatus)
        : m_savedPath(qgetenv("PATH"))
    {
        EXPECT_TRUE(m_dir.isValid());
        const QString interpreter = exitStatus == CannotStart
            ? m_dir.filePath(QStringLiteral("no-such-shell"))
            : QStringLiteral("/bin/sh");
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!%1\n"
                                    "printf '%s\\n' \"$1\" >>'%2'\n"
                                    "while [ ! -e '%3' ]; do sleep 0.02; done\n"
                                    "exit %4\n")
                         .arg(interpreter, callsFile(), releaseFile())
                         .arg(exitStatus)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_savedPath);
    }

    ~FakeLauncher()
    {
        Release();
        qputenv("PATH", m_savedPath);
    }

    // The addresses the launcher was started with so far.
    QStringList Calls() const
    {
        QFile file(callsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Lets every launcher end, those started already and those to come.
    void Release() const { QFile(releaseFile()).open(QIODevice::WriteOnly); }

private:
    QString callsFile() const { return m_dir.filePath(QStringLiteral("calls")); }
    QString releaseFile() const { return m_dir.filePath(QStringLiteral("release")); }

    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};
