#pragma once

#include "platform/app/Exception.h"
#include "platform/settings/SettingsLocation.h"

#include <QString>
#include <QStringList>
#include <vector>

// Errors the settings file reports as its own kind.
PENWICK_DECLARE_EXCEPTION(EIniFileError, Exception)

// The program's settings file: an INI file held in memory and rewritten whole
// after every value written.
//
// The file is read once, at the first read or write of any kind; a failed
// reading is tried again at the next use. Section names and keys match without
// regard to letter case, the first occurrence winning. Every write replaces
// the file atomically (a new file beside it, then a rename), so the file on
// disk is always either the old or the new whole. Lines end with CR LF, each
// section is followed by one empty line, and the text is Windows-1252.
//
// A location may name a seed: while the file does not exist, the seed is
// read in its place, so the first write makes the file a copy of the seed
// with that write in it (SettingsLocation).
class IniFile
{
public:
    explicit IniFile(const QString &fileName);
    explicit IniFile(SettingsLocation location);

    QString FileName() const { return m_location.FileName; }
    // `fileName` with the extension of its last path component replaced by
    // `extension` (appended when it has none).
    static QString ChangeFileExt(const QString &fileName, const QString &extension);

    int ReadInteger(const QString &section, const QString &key, int defaultValue);
    void WriteInteger(const QString &section, const QString &key, int value);
    bool ReadBool(const QString &section, const QString &key, bool defaultValue);
    void WriteBool(const QString &section, const QString &key, bool value);
    double ReadFloat(const QString &section, const QString &key, double defaultValue);
    void WriteFloat(const QString &section, const QString &key, double value);
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue);
    void WriteString(const QString &section, const QString &key, const QString &value);
    bool ValueExists(const QString &section, const QString &key);

    // How many times the file has been written in this run.
    int WriteCount() const { return m_writeCount; }

    // Integer text rules shared with the settings stores: "0x" + hex, "$"/"x"/"X"
    // + hex, or signed decimal, within 32 bits.
    static bool TryParseInteger(const QString &text, int &value);
    // Float text in the user's decimal separator (fixed at program start).
    static bool TryParseFloat(const QString &text, double &value);
    static QString FormatFloat(double value);
    // The decimal separator the program uses for float settings.
    static QChar DecimalSeparator();
    // Replaces the separator taken from the user's locale (tests only).
    static void SetDecimalSeparator(QChar separator);

private:
    struct Section
    {
        QString name;
        QStringList lines;
    };

    void ensureLoaded();
    Section *findSection(const QString &name);
    static int findKeyLine(const Section &section, const QString &key);
    void load();
    static void parse(const QByteArray &bytes, std::vector<Section> &sections);
    void setValue(const QString &section, const QString &key, const QString &text);
    void writeFile();

    SettingsLocation m_location;
    bool m_loaded = false;
    int m_writeCount = 0;
    std::vector<Section> m_sections;
};
