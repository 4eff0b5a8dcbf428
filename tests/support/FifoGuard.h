#pragma once

// A FIFO at a path for the length of a test. Should the code under test open
// it in a blocking way, a watchdog opens the other end after a few seconds so
// the test fails on its checks instead of hanging.

#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoGuard
{
public:
    explicit FifoGuard(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        QFile::remove(path);
        m_made = ::mkfifo(m_path.constData(), 0666) == 0;
        m_watchdog = std::thread([this] { watch(); });
    }

    ~FifoGuard()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_watchdog.join();
    }

    FifoGuard(const FifoGuard &) = delete;
    FifoGuard &operator=(const FifoGuard &) = delete;

    bool Made() const { return m_made; }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_for(lock, std::chrono::seconds(3), [this] { return m_done; }))
            return;
        // Both ends, a few times: whatever blocks on the FIFO is released.
        for (int i = 0; i < 100 && !m_done; ++i) {
            for (const int mode : { O_RDONLY, O_WRONLY }) {
                const int fd = ::open(m_path.constData(), mode | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_watchdog;
};
