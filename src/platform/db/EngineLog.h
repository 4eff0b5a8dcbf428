#pragma once

#include <QString>

// The engine's own log file: one line per event with time, category and text.
// Writing is best effort: a configuration folder the user may not write (an
// installation owned by another user) loses the log, never the operation.
//
// The file is kept under a bound: a line that would take it past MaxSize
// first moves the file to the same name with ".1" added (replacing an older
// one) and starts a new file, so the log never takes more than twice the
// bound. When the move fails, the line is dropped rather than the bound.
class EngineLog
{
public:
    enum Category { Information = 1, Warning = 2, Error = 4 };

    static constexpr qint64 MaxSize = 1024 * 1024;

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
