#pragma once

// Notes, through inotify, every file opened in a few folders while it lives.
// A file opened through a symbolic link is seen in the folder of the file the
// link leads to, so a test watches that folder too.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

class OpenWatch
{
public:
    explicit OpenWatch(const QStringList &folders)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0) << "inotify is not available";
        for (const QString &folder : folders) {
            const int watch = m_fd < 0
                ? -1
                : ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
            EXPECT_GE(watch, 0) << "cannot watch " << folder.toStdString();
            m_folders.append({ watch, folder });
        }
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    // The paths of the files opened so far, each once, sorted; a watched
    // folder read as a folder is not counted.
    QStringList Opened()
    {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0) {
                    for (const Folder &folder : std::as_const(m_folders)) {
                        if (folder.watch == event->wd)
                            m_opened << QDir(folder.path)
                                            .filePath(QFile::decodeName(QByteArray(event->name)));
                    }
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        m_opened.removeDuplicates();
        m_opened.sort();
        return m_opened;
    }

private:
    struct Folder
    {
        int watch;
        QString path;
    };
    int m_fd;
    QList<Folder> m_folders;
    QStringList m_opened;
};
