#pragma once

#include <QByteArray>
#include <QString>

// Salted password hashing (PBKDF2 with HMAC-SHA-256) and keyed checks, so the
// engine's files hold no password in a form that can be read back.
class PasswordHash
{
public:
    PasswordHash() = delete;

    static constexpr int DefaultIterations = 20000;

    static QByteArray NewSalt();
    static QByteArray Derive(const QString &password, const QByteArray &salt, int iterations);
    // Starts one derivation on a worker thread. The next Derive with exactly
    // these inputs takes its result, waiting for it if need be, instead of
    // deriving again; the inputs and the result are then forgotten. A later
    // call replaces a derivation not yet taken.
    static void DeriveAhead(const QString &password, const QByteArray &salt, int iterations);
    // A keyed hash of `context`: proves knowledge of `key` without revealing it.
    static QByteArray KeyedCheck(const QString &key, const QString &context);
    // Compares in time independent of where the inputs differ.
    static bool Equal(const QByteArray &a, const QByteArray &b);
};
