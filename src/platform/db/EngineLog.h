#pragma once

#include <QString>

// The engine's own log file: one line per event with time, category and text.
// Writing is best effort: a configuration folder the user may not write (an
// installation owned by another user) loses the log, never the operation.
class EngineLog
{
public:
    enum Category { Information = 1, Warning = 2, Error = 4 };

    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    QString FileName() const { return m_fileName; }
    // Which categories reach the file (an or of Category values).
    void SetCategories(int categories) { m_categories = categories; }
    int Categories() const { return m_categories; }

    void Write(Category category, const QString &text) const;

private:
    QString m_fileName;
    int m_categories = Information | Warning | Error;
};
