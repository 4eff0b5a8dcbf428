/*
 * Keeps a settings file in memory as an ordered list of named sections, each holding its trimmed
 * lines. The file, or a seed file when it is missing, is read on the first access. The whole file
 * is written again after every change. Reads find a section and then a key case-insensitively, and
 * the typed reads parse that text, falling back to the caller's default on any failure. Writes
 * refuse names and values that would change the file's structure, update or append the line, then
 * replace the file through a save file in Windows-1252. Floating-point text uses one decimal
 * separator shared by every instance, taken from the system locale unless set.
 */
#include "platform/settings/IniFile.h"

#include "platform/files/RegularFile.h"
#include "platform/settings/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A function-local static shared by all instances: empty until SetDecimalSeparator sets it or
// DecimalSeparator first reads the locale.
std::optional<QChar> &decimalSeparatorSlot()
{
    static std::optional<QChar> separator;
    return separator;
}

// Every code point up to and including space, plus DEL, counts as trimmable; all other characters
// are kept.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

// White space and control characters off both ends.
QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A byte order mark picks UTF-8 or UTF-16 and is dropped. Bytes without one are read as
// Windows-1252, the encoding writeFile uses, so a file written here reads back the same way.
QString decodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return Windows1252::decode(bytes);
}

// Splits at CR, LF or CR LF.
QStringList splitLines(const QString &text)
{
    // Example: "a\r\nb\n" gives "a" and "b", and no empty line after the last break; "a\n\nb"
    // gives "a", "", "b".
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// A name or value that would change the file's structure when written (a line
// break, or a key that would read back as another key, a comment or a section)
// is refused rather than written.
void checkWritable(const QString &section, const QString &key, const QString &text)
{
    if (hasLineBreak(section))
        throw EIniFileError(QStringLiteral("Invalid settings section name: %1").arg(section));
    // The trimmed comparison matters because parse trims keys on reading: " Left" would be stored
    // here but read back as "Left".
    if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u';')
        || key.startsWith(u'[') || trimmed(key) != key)
        throw EIniFileError(QStringLiteral("Invalid settings key: %1").arg(key));
    if (hasLineBreak(text))
        throw EIniFileError(QStringLiteral("Invalid settings value for key %1").arg(key));
}

bool parseHex(QStringView digits, int &value)
{
    // Up to 32 bits of hexadecimal digits; the bit pattern is the value, so
    // "FFFFFFFF" reads as -1.
    if (digits.isEmpty())
        return false;
    // The value is checked after each digit, so it never exceeds 0xFFFFFFFF * 16 + 15 and cannot
    // overflow 64 bits; leading zeros are allowed.
    quint64 result = 0;
    for (QChar c : digits) {
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        else
            return false;
        result = result * 16 + digit;
        if (result > 0xFFFFFFFFull)
            return false;
    }
    // Through quint32 so the top bit becomes the sign: 0xFFFFFFFF gives -1, 0x80000000 gives the
    // int minimum.
    value = static_cast<int>(static_cast<quint32>(result));
    return true;
}

// No spaces are allowed, and a sign with no digits fails.
bool parseDecimal(QStringView text, int &value)
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return false;
    qint64 result = 0;
    // The limit is one higher for a negative number, so "-2147483648" reads as the int minimum
    // while "2147483648" fails.
    const qint64 limit = negative ? qint64(std::numeric_limits<int>::max()) + 1
                                  : qint64(std::numeric_limits<int>::max());
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c.unicode() - u'0');
        if (result > limit)
            return false;
    }
    value = static_cast<int>(negative ? -result : result);
    return true;
}

// The whole file, or nothing when there is none. A FIFO or a device would
// block the open or never end; QFile refuses a folder; a read error after
// opening is caught by checking the amount read against the size.
std::optional<QByteArray> readFile(const QString &fileName)
{
    const RegularFile::Status status = RegularFile::Examine(fileName);
    if (status.kind == RegularFile::Kind::Missing)
        return std::nullopt;
    // The message names what the path is instead of a regular file.
    if (status.kind == RegularFile::Kind::Other) {
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". It %2.")
                .arg(QDir::toNativeSeparators(fileName), RegularFile::KindText(fileName)));
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return bytes;
}

// Makes the missing folders of `folder`, each owner-only; 0 or the errno.
int makeFolders(const QString &folder)
{
    // Parents are made first by recursion, which stops at an existing folder, an empty path or the
    // root. Example: for "a/b/c" with only "a" present, "a/b" and then "a/b/c" are made. Folders
    // that already exist keep their mode.
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir() || clean.isEmpty() || clean == QStringLiteral("/"))
        return 0;
    if (const int error = makeFolders(QFileInfo(clean).path()))
        return error;
    // EEXIST is accepted, so a folder made by someone else in the meantime is no error.
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

} // namespace

// A plain file name: no seed file, and no folders are made before writing.
IniFile::IniFile(const QString &fileName)
    : IniFile(SettingsLocation { fileName, QString(), false })
{
}

IniFile::IniFile(SettingsLocation location)
    : m_location(std::move(location))
{
}

// Only '/' counts as a separator, and `extension` brings its own dot. Example: "a.txt" with ".ini"
// gives "a.ini"; "dir.d/name" gives "dir.d/name.ini", because that dot lies before the slash.
QString IniFile::ChangeFileExt(const QString &fileName, const QString &extension)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const qsizetype slash = fileName.lastIndexOf(u'/');
    if (dot < 0 || dot < slash)
        return fileName + extension;
    return fileName.left(dot) + extension;
}

void IniFile::ensureLoaded()
{
    if (m_loaded)
        return;
    load();
    // Set only after load returns, so a load that throws is tried again on the next access.
    m_loaded = true;
}

void IniFile::load()
{
    // Only a missing main file falls back to the seed; a main file that exists but cannot be read
    // throws to the caller. Later writes always go to FileName, never to the seed.
    std::optional<QByteArray> bytes = readFile(m_location.FileName);
    if (!bytes && !m_location.SeedFileName.isEmpty()) {
        // A seed that cannot be read is no seed: the settings start empty.
        try {
            bytes = readFile(m_location.SeedFileName);
        } catch (const EFileError &) {
            bytes.reset();
        }
    }
    std::vector<Section> sections;
    if (bytes)
        parse(*bytes, sections);
    m_sections = std::move(sections);
}

void IniFile::parse(const QByteArray &bytes, std::vector<Section> &sections)
{
    // Blank lines, ';' comments and lines before the first section are dropped, so they are not
    // written back. Example: "  Left = 10 " is stored as "Left=10". Lines without '=' are kept but
    // never match a key. Repeated section names stay separate entries, and only the first is ever
    // found.
    for (const QString &raw : splitLines(decodeFile(bytes))) {
        const QString line = trimmed(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            sections.push_back({ trimmed(line.mid(1, line.size() - 2)), {} });
            continue;
        }
        if (sections.empty())
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            sections.back().lines.append(line);
        else
            sections.back().lines.append(
                trimmed(line.left(equals)) + u'=' + trimmed(line.mid(equals + 1)));
    }
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The first section whose name matches regardless of case; later duplicates are never reached.
    for (Section &section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

int IniFile::findKeyLine(const Section &section, const QString &key)
{
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        const QString &line = section.lines[i];
        const qsizetype equals = line.indexOf(u'=');
        // Only the text before the first '=' is the key, compared regardless of case; the first
        // matching line wins.
        if (equals >= 0 && QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue)
{
    ensureLoaded();
    const Section *found = findSection(section);
    if (!found)
        return defaultValue;
    const int index = findKeyLine(*found, key);
    if (index < 0)
        return defaultValue;
    const QString &line = found->lines[index];
    // Everything after the first '=' is the value, so a value may itself contain '='.
    return line.mid(line.indexOf(u'=') + 1);
}

bool IniFile::ValueExists(const QString &section, const QString &key)
{
    ensureLoaded();
    const Section *found = findSection(section);
    return found && findKeyLine(*found, key) >= 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &text)
{
    // Checked before loading or changing anything, so a refused write leaves memory and file
    // untouched.
    checkWritable(section, key, text);
    ensureLoaded();
    Section *found = findSection(section);
    if (!found) {
        // A new section goes at the end of the file, and a new key at the end of its section.
        m_sections.push_back({ section, {} });
        found = &m_sections.back();
    }
    const QString line = key + u'=' + text;
    const int index = findKeyLine(*found, key);
    if (index < 0)
        found->lines.append(line);
    else
        found->lines[index] = line;
    // A failure throws after the in-memory line has already changed, so later reads return the new
    // value even though the file kept the old one.
    writeFile();
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    setValue(section, key, value);
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue)
{
    int value = 0;
    // Parse failure and a missing key both give the default. Example: "$1F" gives 31, while "1.5"
    // gives the default.
    return TryParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue)
{
    // Any non-zero integer is true; text that is not an integer gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue)
{
    double value = 0;
    return TryParseFloat(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    setValue(section, key, FormatFloat(value));
}

void IniFile::writeFile()
{
    // Each section is written as "[name]", its lines, then an empty line, all ended with CR LF.
    QString text;
    for (const Section &section : m_sections) {
        text += u'[' + section.name + u']' + CrLf;
        for (const QString &line : section.lines)
            text += line + CrLf;
        text += CrLf;
    }
    const QByteArray bytes = Windows1252::encode(text);

    // The new text goes to a file beside the old one and is renamed over it,
    // so a failure or a crash mid-write leaves the old file whole. The data is
    // flushed and checked before commit(): Qt 6.4's commit() renames the new
    // file over the old one even when its own final flush fails.
    if (m_location.MakeFolders) {
        if (const int error = makeFolders(QFileInfo(m_location.FileName).path())) {
            throw EFileError(QStringLiteral("Cannot write the settings file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(m_location.FileName),
                                     QString::fromLocal8Bit(std::strerror(error))));
        }
    }
    QSaveFile file(m_location.FileName);
    // errno is cleared so a stale value is not reported; a set OS error is preferred over Qt's
    // error text.
    errno = 0;
    bool written
        = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    int osError = errno;
    if (written) {
        written = file.commit();
        osError = errno;
    }
    if (!written) {
        const QString reason
            = osError != 0 ? QString::fromLocal8Bit(std::strerror(osError)) : file.errorString();
        file.cancelWriting();
        throw EFileError(QStringLiteral("Cannot write the settings file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(m_location.FileName), reason));
    }
    // Counts only writes that reached commit successfully.
    ++m_writeCount;
}

bool IniFile::TryParseInteger(const QString &text, int &value)
{
    QStringView view(text);
    // "0x" needs at least one digit after it; on its own it reaches parseDecimal and fails on the
    // 'x'. A single "$", "x" or "X" prefix also means hexadecimal.
    if (view.size() > 2 && view[0] == u'0' && (view[1] == u'x' || view[1] == u'X'))
        return parseHex(view.mid(2), value);
    if (!view.isEmpty() && (view[0] == u'$' || view[0] == u'x' || view[0] == u'X'))
        return parseHex(view.mid(1), value);
    return parseDecimal(view, value);
}

bool IniFile::TryParseFloat(const QString &text, double &value)
{
    // Accepted form: [sign] digits [separator digits] [E [sign] digits], with
    // at least one digit in the mantissa; no thousands separators.
    const QString t = trimmed(text);
    const QChar separator = DecimalSeparator();
    QString normalized;
    qsizetype i = 0;
    auto takeDigits = [&] {
        const qsizetype start = i;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
            normalized += t[i++];
        return i - start;
    };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        normalized += t[i++];
    qsizetype mantissaDigits = takeDigits();
    if (i < t.size() && t[i] == separator) {
        normalized += u'.';
        ++i;
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        normalized += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            normalized += t[i++];
        if (takeDigits() == 0)
            return false;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(normalized, &ok);
    // Infinite results such as "1e999" fail, and the "NAN" and "INF" that FormatFloat writes never
    // parse, so they read back as the default.
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString IniFile::FormatFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits, rounded: "d.dddddddddddddde+X". Qt's own
    // formatting, not the C library's, whose decimal point follows the
    // LC_NUMERIC that Qt takes from the user's locale ("2,1e+03" in German).
    const QString scientific = QString::number(value, 'e', 14);
    const qsizetype ePos = scientific.indexOf(u'e');
    const bool negative = scientific.startsWith(u'-');
    QString digits = scientific.left(ePos).remove(u'-').remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    // Position of the decimal point after the first digit: the value is
    // 0.digits * 10^exponent.
    const int exponent = scientific.mid(ePos + 1).toInt() + 1;
    const QChar separator = DecimalSeparator();

    QString result = negative ? QStringLiteral("-") : QString();
    // Example: 1e20 has exponent 21 and is written "1E20"; 1.5e-5 has exponent -4 and is written
    // "1.5E-5", with the separator in place of the point.
    if (exponent > 15 || exponent < -3) {
        result += digits[0];
        if (digits.size() > 1)
            result += separator + digits.mid(1);
        result += u'E' + QString::number(exponent - 1);
    } else if (exponent <= 0) {
        // Example: 0.00123 has digits "123" and exponent -2, giving "0" + separator + "00" +
        // "123".
        result += u'0' + QString(separator) + QString(-exponent, u'0') + digits;
    } else {
        if (digits.size() <= exponent) {
            result += digits + QString(exponent - digits.size(), u'0');
        } else {
            result += digits.left(exponent) + separator + digits.mid(exponent);
        }
    }
    return result;
}

QChar IniFile::DecimalSeparator()
{
    std::optional<QChar> &slot = decimalSeparatorSlot();
    if (!slot) {
        const QString point = QLocale::system().decimalPoint();
        // Only the first character of the locale's decimal point is used; an empty one falls back
        // to '.'.
        slot = point.isEmpty() ? QChar(u'.') : point[0];
    }
    return *slot;
}

void IniFile::SetDecimalSeparator(QChar separator)
{
    // Affects every instance's later float reads and writes, and replaces any separator already
    // taken from the locale.
    decimalSeparatorSlot() = separator;
}
