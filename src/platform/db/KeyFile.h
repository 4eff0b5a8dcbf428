#pragma once

#include <QString>

// The owner-only file that holds the engine's encryption password and the
// login password. The passwords live nowhere else in clear: the program reads
// them from here when its session connects, the content builder writes them.
class KeyFile
{
public:
    QString EncryptionPassword;
    QString LoginPassword;

    // Reads the file; a missing, unreadable or incomplete file raises
    // EDatabaseError. The message never contains a password.
    static KeyFile Read(const QString &fileName);
    // Creates the file with owner-only permissions; it must not exist yet.
    void Write(const QString &fileName) const;
    // Fresh passwords of the engine's forms: 11 lower-case letters for the
    // encryption, seven lower-case letters and a digit for the login.
    static KeyFile Generate();
};
