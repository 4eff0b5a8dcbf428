#pragma once

#include <QString>
#include <functional>

// Runs print jobs and report handlers from events of the program: a failure
// is recorded and handed to the application-level handler, never thrown on
// into Qt.
class ReportJobGuard
{
public:
    // False when `job` failed.
    bool Run(const std::function<void()> &job);
    // Whether any job run through this guard failed, and the last message.
    bool Failed() const { return m_failed; }
    QString LastError() const { return m_lastError; }

private:
    bool m_failed = false;
    QString m_lastError;
};
