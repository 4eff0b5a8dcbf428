/*
 * Runs the job inside try/catch. On any exception it sets the failed flag, keeps a message and
 * passes the error to Application::handleException, and only a normal return gives true.
 */
#include "platform/report/ReportJobGuard.h"

#include "platform/app/Application.h"

bool ReportJobGuard::Run(const std::function<void()> &job)
{
    try {
        job();
        return true;
    } catch (const std::exception &error) {
        m_failed = true;
        m_lastError = Application::messageOf(error);
        Application::handleException(error);
    } catch (...) {
        m_failed = true;
        m_lastError = QStringLiteral("Unknown error.");
        Application::handleException(std::current_exception());
    }
    return false;
}
