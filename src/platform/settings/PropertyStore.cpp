/*
 * Registers typed accessors for component properties and moves their values between those
 * accessors and one section of the IniFile. Each Add call wraps the typed getter and setter into
 * functions over the shared Value variant, so Load and Save can walk one list whatever each item's
 * kind. Load reads each present key as text and converts it by the item's kind before calling the
 * setter. Save calls each getter and writes the result, one file write per item.
 */
#include "platform/settings/PropertyStore.h"

#include "platform/settings/IniFile.h"

namespace {

// The key joins component and property with a dot: component "Main" and property "Width" give
// "Main.Width".
QString keyOf(const PropertyStore::Item &item)
{
    return item.component + u'.' + item.property;
}

// An item without an accessor stands for a property the component lacks; it
// stays empty so Load and Save pass over it.
template <typename T> std::function<PropertyStore::Value()> wrapGetter(std::function<T()> get)
{
    if (!get)
        return {};
    return [get = std::move(get)]() -> PropertyStore::Value { return get(); };
}

template <typename T>
std::function<void(const PropertyStore::Value &)> wrapSetter(std::function<void(T)> set)
{
    if (!set)
        return {};
    // std::get<T> throws std::bad_variant_access on a different alternative. Load builds each
    // Value from the same Kind the item was added with, so T matches.
    return [set = std::move(set)](const PropertyStore::Value &v) { set(std::get<T>(v)); };
}

} // namespace

PropertyStore::PropertyStore(IniFile &iniFile, const QString &section)
    : m_iniFile(iniFile)
    , m_section(section)
{
}

void PropertyStore::AddInteger(const QString &component, const QString &property,
    std::function<int()> get, std::function<void(int)> set)
{
    m_items.push_back({ component, property, Kind::Integer, wrapGetter(std::move(get)),
        wrapSetter(std::move(set)) });
}

void PropertyStore::AddBool(const QString &component, const QString &property,
    std::function<bool()> get, std::function<void(bool)> set)
{
    m_items.push_back({ component, property, Kind::Boolean, wrapGetter(std::move(get)),
        wrapSetter(std::move(set)) });
}

void PropertyStore::AddFloat(const QString &component, const QString &property,
    std::function<double()> get, std::function<void(double)> set)
{
    m_items.push_back({ component, property, Kind::Float, wrapGetter(std::move(get)),
        wrapSetter(std::move(set)) });
}

void PropertyStore::Load()
{
    for (const Item &item : m_items) {
        const QString key = keyOf(item);
        // With an empty default, ReadString alone could not tell an absent key from an empty
        // value, so ValueExists is asked first.
        if (!item.set || !m_iniFile.ValueExists(m_section, key))
            continue;
        const QString text = m_iniFile.ReadString(m_section, key, QString());
        switch (item.kind) {
        case Kind::Integer: {
            int value = 0;
            // Unparseable integer text, such as "abc", is applied as 0 rather than skipped.
            if (!IniFile::TryParseInteger(text, value))
                value = 0;
            item.set(value);
            break;
        }
        case Kind::Boolean:
            // Unlike numbers, a Boolean that is neither word has no fallback value.
            if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                item.set(true);
            else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                item.set(false);
            else
                throw EPropertyError(QStringLiteral("Invalid property element: %1").arg(text));
            break;
        case Kind::Float: {
            double value = 0;
            // Parsed with the program's decimal separator; text that does not parse is applied as
            // 0.
            if (!IniFile::TryParseFloat(text, value))
                value = 0;
            item.set(value);
            break;
        }
        }
    }
}

void PropertyStore::Save()
{
    for (const Item &item : m_items) {
        // Items without a getter are not written, so their keys keep whatever the file already
        // holds.
        if (!item.get)
            continue;
        const QString key = keyOf(item);
        const Value value = item.get();
        switch (item.kind) {
        case Kind::Integer:
            m_iniFile.WriteInteger(m_section, key, std::get<int>(value));
            break;
        case Kind::Boolean:
            // Booleans are written as exactly the words Load accepts.
            m_iniFile.WriteString(m_section, key,
                std::get<bool>(value) ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case Kind::Float:
            // FormatFloat writes the same decimal separator that TryParseFloat reads back in Load.
            m_iniFile.WriteString(m_section, key, IniFile::FormatFloat(std::get<double>(value)));
            break;
        }
    }
}
