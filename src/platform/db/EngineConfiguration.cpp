/*
 * Loads, saves and queries the engine configuration, an INI file handled through QSettings. Read
 * first has RegularFile::RequireReadable check the file against a size bound. It then parses the
 * Engine group and every user and database entry, and rejects any value out of range as damage.
 * Write clears the file and puts the same keys back, with the byte fields written as hex. User and
 * database names are lower-cased on every insert and lookup, so both maps ignore case. Password
 * checks go through PasswordHash, and DeriveLoginAhead can start the derivation that CheckLogin
 * later takes over.
 */
#include "platform/db/EngineConfiguration.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PasswordHash.h"
#include "platform/files/RegularFile.h"

#include <QSettings>

namespace {

// Far above what an installation holds (a few hundred bytes).
constexpr qint64 MaxSize = 1024 * 1024;
// The hashes are SHA-256 outputs.
constexpr int HashSize = 32;

EDatabaseError damaged(const QString &fileName)
{
    return EDatabaseError(
        QStringLiteral("The engine configuration \"%1\" is damaged.").arg(fileName));
}

} // namespace

EngineConfiguration EngineConfiguration::Read(const QString &fileName)
{
    // The file is checked against MaxSize before QSettings parses it; the three texts are the
    // messages this check may raise.
    RegularFile::RequireReadable<EDatabaseError>(fileName, MaxSize,
        { QStringLiteral(
              "The engine configuration \"%1\" does not exist; the content is not installed."),
            QStringLiteral("The engine configuration \"%1\" cannot be read: %2."),
            QStringLiteral("The engine configuration \"%1\" is damaged.") });

    QSettings file(fileName, QSettings::IniFormat);
    // QSettings reports a parse failure only through status(), so status is checked before any
    // value is used.
    if (file.status() != QSettings::NoError)
        throw damaged(fileName);

    EngineConfiguration config;
    config.Signature = file.value(QStringLiteral("Engine/Signature")).toString();
    // The check is stored as hex text and must decode to exactly HashSize bytes, that is 64 hex
    // digits.
    config.EncryptionCheck
        = QByteArray::fromHex(file.value(QStringLiteral("Engine/EncryptionCheck")).toByteArray());
    if (config.Signature.isEmpty() || config.EncryptionCheck.size() != HashSize)
        throw damaged(fileName);

    file.beginGroup(QStringLiteral("Users"));
    // Each user is a child group of Users, for example Users/admin/Salt, Users/admin/Iterations
    // and Users/admin/Hash.
    for (const QString &name : file.childGroups()) {
        User user;
        user.Salt = QByteArray::fromHex(file.value(name + QStringLiteral("/Salt")).toByteArray());
        bool numeric = false;
        // The value is read as text and then parsed, so a non-numeric entry sets numeric to false.
        user.Iterations
            = file.value(name + QStringLiteral("/Iterations")).toString().toInt(&numeric);
        user.Hash = QByteArray::fromHex(file.value(name + QStringLiteral("/Hash")).toByteArray());
        // Every number is bounded: a huge count would make a login take hours.
        if (!numeric || user.Iterations < MinIterations || user.Iterations > MaxIterations
            || user.Salt.size() < MinSaltSize || user.Salt.size() > MaxSaltSize
            || user.Hash.size() != HashSize) {
            throw damaged(fileName);
        }
        // Names are lower-cased here, so two groups that differ only in case leave the later one
        // in the map.
        config.m_users.insert(name.toLower(), user);
    }
    file.endGroup();

    file.beginGroup(QStringLiteral("Databases"));
    // Database entries are plain keys under Databases. Their folder text is taken without any
    // check.
    for (const QString &name : file.childKeys())
        config.m_databases.insert(name.toLower(), file.value(name).toString());
    file.endGroup();
    return config;
}

void EngineConfiguration::Write(const QString &fileName) const
{
    QSettings file(fileName, QSettings::IniFormat);
    // clear drops every key first, so users or databases removed from the maps do not stay in the
    // file.
    file.clear();
    file.setValue(QStringLiteral("Engine/Signature"), Signature);
    file.setValue(
        QStringLiteral("Engine/EncryptionCheck"), QString::fromLatin1(EncryptionCheck.toHex()));
    for (auto it = m_users.cbegin(); it != m_users.cend(); ++it) {
        const QString prefix = QStringLiteral("Users/") + it.key() + QLatin1Char('/');
        file.setValue(prefix + QStringLiteral("Salt"), QString::fromLatin1(it->Salt.toHex()));
        file.setValue(prefix + QStringLiteral("Iterations"), it->Iterations);
        file.setValue(prefix + QStringLiteral("Hash"), QString::fromLatin1(it->Hash.toHex()));
    }
    for (auto it = m_databases.cbegin(); it != m_databases.cend(); ++it)
        file.setValue(QStringLiteral("Databases/") + it.key(), it.value());
    // sync forces the write now, so status() reflects whether it succeeded.
    file.sync();
    if (file.status() != QSettings::NoError) {
        throw EDatabaseError(
            QStringLiteral("The engine configuration \"%1\" cannot be written.").arg(fileName));
    }
}

QByteArray EngineConfiguration::EncryptionCheckFor(
    const QString &encryptionPassword, const QString &signature)
{
    // The signature goes into the context, so one password under two signatures gives two
    // different checks.
    return PasswordHash::KeyedCheck(
        encryptionPassword, QStringLiteral("engine configuration/") + signature);
}

void EngineConfiguration::AddUser(const QString &name, const QString &password)
{
    User user;
    user.Salt = PasswordHash::NewSalt();
    // A fresh 16-byte salt and 20000 rounds both fall inside Read's bounds (8 to 64 bytes, 1000 to
    // 1000000 rounds), so the written file reads back.
    user.Iterations = PasswordHash::DefaultIterations;
    user.Hash = PasswordHash::Derive(password, user.Salt, user.Iterations);
    // An existing name is replaced with the new salt and hash.
    m_users.insert(name.toLower(), user);
}

bool EngineConfiguration::CheckLogin(const QString &name, const QString &password) const
{
    const auto it = m_users.constFind(name.toLower());
    // An unknown name fails in the same way as a wrong password.
    if (it == m_users.cend())
        return false;
    // Derive takes over a result started by DeriveLoginAhead when the password, salt and round
    // count all match exactly.
    return PasswordHash::Equal(PasswordHash::Derive(password, it->Salt, it->Iterations), it->Hash);
}

void EngineConfiguration::DeriveLoginAhead(const QString &name, const QString &password) const
{
    const auto it = m_users.constFind(name.toLower());
    if (it != m_users.cend())
        PasswordHash::DeriveAhead(password, it->Salt, it->Iterations);
}

void EngineConfiguration::AddDatabase(const QString &name, const QString &folder)
{
    m_databases.insert(name.toLower(), folder);
}

QString EngineConfiguration::DatabaseFolder(const QString &name) const
{
    // A name missing from the map yields an empty QString.
    return m_databases.value(name.toLower());
}
