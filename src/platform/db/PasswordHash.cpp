#include "platform/db/PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

QByteArray PasswordHash::NewSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(salt.data()), salt.size() / int(sizeof(quint32)));
    return salt;
}

QByteArray PasswordHash::Derive(const QString &password, const QByteArray &salt, int iterations)
{
    // One PBKDF2 block: the SHA-256 output length is all the hash needs.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < t.size(); ++k)
            t[k] = char(t[k] ^ u[k]);
    }
    return t;
}

QByteArray PasswordHash::KeyedCheck(const QString &key, const QString &context)
{
    return QMessageAuthenticationCode::hash(
        context.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256);
}

bool PasswordHash::Equal(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
