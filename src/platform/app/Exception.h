#pragma once

#include <QString>
#include <stdexcept>

// Base of every error the program raises on purpose. Each kind names itself,
// so the last-chance start-up box can say which kind of failure ended the run.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message);

    QString message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }

private:
    QString m_message;
};

// Declares a named subclass of Exception in one line.
#define PENWICK_DECLARE_EXCEPTION(Name, Base)                                                      \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
        QString className() const override { return QStringLiteral(#Name); }                       \
    };

// File system failures (reading or writing a file).
PENWICK_DECLARE_EXCEPTION(EFileError, Exception)
