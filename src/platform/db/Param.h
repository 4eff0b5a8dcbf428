#pragma once

#include <QString>
#include <optional>

// A named query parameter. Its value is bound to the statement when the query
// opens and never becomes part of the SQL text.
class Param
{
public:
    explicit Param(const QString &name)
        : m_name(name)
    {
    }

    QString Name() const { return m_name; }
    void SetAsInteger(qint64 value) { m_value = value; }
    bool HasValue() const { return m_value.has_value(); }
    qint64 AsInteger() const { return m_value.value_or(0); }
    void Clear() { m_value.reset(); }

private:
    QString m_name;
    std::optional<qint64> m_value;
};
