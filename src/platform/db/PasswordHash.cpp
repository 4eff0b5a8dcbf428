#include "platform/db/PasswordHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>
#include <future>
#include <mutex>
#include <openssl/evp.h>
#include <stdexcept>
#include <utility>

QByteArray PasswordHash::NewSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(salt.data()), salt.size() / int(sizeof(quint32)));
    return salt;
}

namespace {

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // PBKDF2 with HMAC-SHA-256, one block: the SHA-256 output length is all
    // the hash needs. OpenSSL's implementation keeps the HMAC's pad states
    // between rounds, which makes the full round count cheap enough for a
    // login during start-up.
    const QByteArray key = password.toUtf8();
    QByteArray derived(32, Qt::Uninitialized);
    // Fewer than one round counts as one, as it always has.
    if (PKCS5_PBKDF2_HMAC(key.constData(), int(key.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
            std::max(iterations, 1), EVP_sha256(), int(derived.size()),
            reinterpret_cast<unsigned char *>(derived.data()))
        != 1)
        throw std::runtime_error("The password hash could not be computed.");
    return derived;
}

// The one derivation started ahead and not yet taken.
struct Ahead
{
    std::mutex mutex;
    QString password;
    QByteArray salt;
    int iterations = 0;
    std::shared_future<QByteArray> result;
};

Ahead &ahead()
{
    static Ahead instance;
    return instance;
}

} // namespace

void PasswordHash::DeriveAhead(const QString &password, const QByteArray &salt, int iterations)
{
    Ahead &state = ahead();
    const std::lock_guard lock(state.mutex);
    state.password = password;
    state.salt = salt;
    state.iterations = iterations;
    state.result = std::async(std::launch::async, derive, password, salt, iterations).share();
}

QByteArray PasswordHash::Derive(const QString &password, const QByteArray &salt, int iterations)
{
    std::shared_future<QByteArray> started;
    {
        Ahead &state = ahead();
        const std::lock_guard lock(state.mutex);
        if (state.result.valid() && state.iterations == iterations && state.salt == salt
            && state.password == password) {
            started = std::exchange(state.result, {});
            state.password.clear();
            state.salt.clear();
            state.iterations = 0;
        }
    }
    // A failure of the derivation started ahead is raised here, as it would be
    // had it run now.
    return started.valid() ? started.get() : derive(password, salt, iterations);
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
