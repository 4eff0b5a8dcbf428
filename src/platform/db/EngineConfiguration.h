#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The engine's configuration file: the signature it was made with, a keyed
// check of the encryption password, the users with salted password hashes and
// the catalog of databases (name to folder, relative to the configuration
// folder). Stored as an INI text; it holds no password in clear.
class EngineConfiguration
{
public:
    struct User
    {
        QByteArray Salt;
        int Iterations = 0;
        QByteArray Hash;
    };

    // What a user entry may hold; anything outside is a damaged configuration.
    static constexpr int MinIterations = 1000;
    static constexpr int MaxIterations = 1000000;
    static constexpr int MinSaltSize = 8;
    static constexpr int MaxSaltSize = 64;

    QString Signature;
    QByteArray EncryptionCheck;

    // Raises EDatabaseError when the file is missing, unreadable or damaged.
    static EngineConfiguration Read(const QString &fileName);
    void Write(const QString &fileName) const;

    // The check stored for an encryption password under a signature.
    static QByteArray EncryptionCheckFor(
        const QString &encryptionPassword, const QString &signature);

    void AddUser(const QString &name, const QString &password);
    bool CheckLogin(const QString &name, const QString &password) const;
    // Starts the hash that CheckLogin will need for this login on a worker
    // thread (PasswordHash::DeriveAhead); an unknown name starts nothing.
    void DeriveLoginAhead(const QString &name, const QString &password) const;

    void AddDatabase(const QString &name, const QString &folder);
    // The database's folder relative to the configuration folder, or an empty
    // text when the catalog has no such database.
    QString DatabaseFolder(const QString &name) const;

private:
    QMap<QString, User> m_users; // by lower-case name
    QMap<QString, QString> m_databases; // by lower-case name
};
