/*
 * Covers connecting a Session and the password hashing it relies on. The session tests build an
 * installation, start the engine and connect, then look for the passwords in the log and
 * configuration and check the key file's mode. They also break one piece at a time: configuration,
 * login password, engine signature, encryption password, key file or database name. Each break
 * must give a named EDatabaseError, and the same message must recur when a query later tries to
 * connect. The PasswordHash tests check that Derive depends on password, salt and iteration count,
 * that it matches fixed PBKDF2-HMAC-SHA-256 vectors, and that DeriveAhead's result serves only a
 * call with the same inputs.
 */
#include "platform/db/DatabaseError.h"
#include "platform/db/PasswordHash.h"
#include "support/CaseName.h"
#include "test_db_support.h"

namespace {

TEST(Session, ConnectsAndLogsWithoutRevealingPasswords)
{
    TestInstallation install;
    install.Build();
    TestComponents c(install);
    c.engine.SetActive(true);
    c.session.SetConnected(true);
    EXPECT_TRUE(c.session.Connected());

    const KeyFile keys = KeyFile::Read(install.KeyFileName());
    const QByteArray log = ReadAll(install.DataPath() + QStringLiteral("/EDBConfig.EDBLog"));
    EXPECT_TRUE(log.contains("Information")) << log.toStdString();
    // Neither password may appear in the log or the configuration in plain form.
    for (const QString &file : { install.DataPath() + "/EDBConfig.EDBLog", install.ConfigFile() }) {
        const QByteArray text = ReadAll(file);
        EXPECT_FALSE(text.contains(keys.LoginPassword.toUtf8())) << file.toStdString();
        EXPECT_FALSE(text.contains(keys.EncryptionPassword.toUtf8())) << file.toStdString();
    }
    // 0x0077 covers the group and other read, write and execute flags of QFileDevice::Permissions,
    // so every one of them must be clear.
    EXPECT_EQ(QFile::permissions(install.KeyFileName()) & 0x0077, 0) << "key file not owner-only";
}

TEST(PasswordHash, DerivesPerSaltAndComparesExactly)
{
    const QByteArray salt = PasswordHash::NewSalt();
    // 100 iterations keep the test fast. The checks need only that the inputs matter, not the
    // strength of the hash.
    const QByteArray hash = PasswordHash::Derive(QStringLiteral("abcdefg1"), salt, 100);
    EXPECT_TRUE(
        PasswordHash::Equal(hash, PasswordHash::Derive(QStringLiteral("abcdefg1"), salt, 100)));
    EXPECT_FALSE(
        PasswordHash::Equal(hash, PasswordHash::Derive(QStringLiteral("abcdefg2"), salt, 100)));
    // The same password with a fresh salt gives another hash, so the salt is part of the result.
    EXPECT_FALSE(PasswordHash::Equal(
        hash, PasswordHash::Derive(QStringLiteral("abcdefg1"), PasswordHash::NewSalt(), 100)));
    // A prefix of the hash is not equal to it, so Equal compares the length as well as the bytes.
    EXPECT_FALSE(PasswordHash::Equal(hash, hash.left(16)));
}

TEST(PasswordHash, IsPbkdf2WithHmacSha256)
{
    // Published PBKDF2-HMAC-SHA-256 vectors (first 32 bytes of the key): the
    // stored hashes of existing installations depend on exactly this.
    struct Case
    {
        const char *password;
        const char *salt;
        int iterations;
        const char *hex;
    };
    const Case cases[] = {
        { "passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5" },
        { "password", "salt", 4096,
            "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a" },
        { "Password", "NaCl", 80000,
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56" },
        // A password beyond ASCII is hashed as its UTF-8 bytes.
        { "p\u00e4ss", "salt", 2,
            "11ce757f38825e279edcb3a84d7b46aab07d50f03091e29dbcae10830464009e" },
    };
    for (const Case &c : cases) {
        // The password goes in as UTF-8 text through QString, and the salt as raw bytes.
        EXPECT_EQ(
            PasswordHash::Derive(QString::fromUtf8(c.password), QByteArray(c.salt), c.iterations)
                .toHex()
                .toStdString(),
            c.hex)
            << c.password << " " << c.iterations;
    }
}

TEST(PasswordHash, DerivationStartedAheadGivesTheSameResultsOnlyForItsInputs)
{
    const QByteArray salt("salt");
    const QString vector
        = QStringLiteral("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // Taken by the matching derivation, then forgotten.
    PasswordHash::DeriveAhead(QStringLiteral("password"), salt, 4096);
    // Both calls give the published value: the first uses the result derived ahead, the second
    // derives it again.
    EXPECT_EQ(PasswordHash::Derive(QStringLiteral("password"), salt, 4096).toHex(), vector);
    EXPECT_EQ(PasswordHash::Derive(QStringLiteral("password"), salt, 4096).toHex(), vector);
    // Any other input derives by itself.
    PasswordHash::DeriveAhead(QStringLiteral("password"), salt, 4096);
    // The stored derivation is for "password", so this one must not pick it up. Whether the salt
    // is passed as a QByteArray or as a C string makes no difference.
    EXPECT_EQ(PasswordHash::Derive(QStringLiteral("Password"), salt, 4096),
        PasswordHash::Derive(QStringLiteral("Password"), "salt", 4096));
    // One iteration fewer, or a salt differing only in case, gives a different result. So neither
    // call can take the derivation started ahead.
    EXPECT_NE(PasswordHash::Derive(QStringLiteral("password"), salt, 4095).toHex(), vector);
    EXPECT_NE(PasswordHash::Derive(QStringLiteral("password"), "Salt", 4096).toHex(), vector);
    // The matching call still gets the right result after the non-matching calls above.
    EXPECT_EQ(PasswordHash::Derive(QStringLiteral("password"), salt, 4096).toHex(), vector);
}

// One connect failure: a case name, a function that breaks the installation or the components
// before the engine starts, and a substring the error must contain.
struct ConnectCase
{
    const char *name;
    void (*breakIt)(TestInstallation &, TestComponents &);
    const char *expected;
};

class SessionConnect : public ::testing::TestWithParam<ConnectCase>
{
};

// Each failure is reported with its own clear message, leaves the session
// disconnected, and is reported again when a query tries to connect later.
TEST_P(SessionConnect, FailsClearlyAndAgainAtTheNextQuery)
{
    TestInstallation install;
    install.Build();
    TestComponents c(install);
    // Runs before SetActive, so a changed engine Signature applies from the start.
    GetParam().breakIt(install, c);
    c.engine.SetActive(true);

    QString first;
    try {
        c.session.SetConnected(true);
        FAIL() << "connected";
    } catch (const EDatabaseError &e) {
        first = e.message();
    }
    EXPECT_TRUE(first.contains(QLatin1String(GetParam().expected))) << first.toStdString();
    EXPECT_FALSE(c.session.Connected());

    c.query.SQL = QStringList { QStringLiteral("SELECT Title FROM Chapters") };
    try {
        c.query.Open();
        FAIL() << "the query opened";
    } catch (const EDatabaseError &e) {
        // The query connects the session itself and must fail with exactly the same message, not a
        // different or vaguer one.
        EXPECT_EQ(e.message(), first);
    }
    EXPECT_FALSE(c.query.Active());
}

INSTANTIATE_TEST_SUITE_P(Failures, SessionConnect,
    ::testing::Values(
        ConnectCase { "NoConfiguration",
            [](TestInstallation &i, TestComponents &) { QFile::remove(i.ConfigFile()); },
            "does not exist" },
        ConnectCase { "WrongLoginPassword",
            [](TestInstallation &i, TestComponents &) {
                // Gives Session/LoginPassword a value other than the one the build chose.
                i.SetKey(QStringLiteral("Session/LoginPassword"), QStringLiteral("wrongpw1"));
            },
            "Login of user \"sa\" refused" },
        ConnectCase { "ForeignSignature",
            [](TestInstallation &, TestComponents &c) {
                // Changes only the running engine's signature. The built files keep the one they
                // were made with.
                c.engine.Signature = QStringLiteral("another-engine");
            },
            "another signature" },
        ConnectCase { "OtherEncryptionPassword",
            [](TestInstallation &i, TestComponents &) {
                // Replaces Engine/EncryptionPassword with another value that still fits the
                // generated form of eleven lowercase letters.
                i.SetKey(
                    QStringLiteral("Engine/EncryptionPassword"), QStringLiteral("abcdefghijk"));
            },
            "another encryption password" },
        ConnectCase { "NoKeyFile",
            [](TestInstallation &i, TestComponents &) { QFile::remove(i.KeyFileName()); },
            "key file" }),
    CaseName());

TEST(Session, DatabaseNotInTheCatalogIsRefused)
{
    TestInstallation install;
    install.Build();
    TestComponents c(install);
    // Names a database that the catalog does not list.
    c.database.DatabaseName = QStringLiteral("Other");
    c.engine.SetActive(true);
    EXPECT_THROW(c.database.Open(), EDatabaseError);
    // The session stays connected: the refusal belongs to the database alone.
    EXPECT_TRUE(c.session.Connected());
    EXPECT_FALSE(c.database.Connected());
}

TEST(Session, DatabaseOfAnotherEngineIsRefused)
{
    TestInstallation install;
    // Builds the files under another engine's signature.
    install.builder.Signature = QStringLiteral("another-engine");
    install.Build();
    // The configuration is rewritten with this engine's signature: only the
    // database file still carries the other one.
    QSettings config(install.ConfigFile(), QSettings::IniFormat);
    config.setValue(QStringLiteral("Engine/Signature"), ContentNames::Signature);
    // The check is computed from the builder's encryption password and this engine's signature.
    // That lets the engine start and the session connect, so only the database file's signature
    // can cause the refusal.
    config.setValue(QStringLiteral("Engine/EncryptionCheck"),
        QString::fromLatin1(EngineConfiguration::EncryptionCheckFor(
            install.builder.Keys.EncryptionPassword, ContentNames::Signature)
                                .toHex()));
    config.sync();

    TestComponents c(install);
    c.engine.SetActive(true);
    // The connect is expected to succeed here. Only the database Open below should fail.
    c.session.SetConnected(true);
    try {
        c.database.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("another signature")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(c.database.Connected());
}

} // namespace
