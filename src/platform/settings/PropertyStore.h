#pragma once

#include "platform/app/Exception.h"

#include <QString>
#include <functional>
#include <variant>
#include <vector>

class IniFile;

// "Invalid property element: %s" when a stored Boolean is neither True nor False.
PENWICK_DECLARE_EXCEPTION(EPropertyError, Exception)

// Keeps a fixed, ordered list of properties of named components in one section
// of the settings file, under keys "component.Property".
//
// Load applies each stored value through the property's own setter, in list
// order, so it raises whatever the control raises for that change; a missing
// key leaves the property alone. Save writes every property, one write each.
class PropertyStore
{
public:
    enum class Kind { Integer, Boolean, Float };
    using Value = std::variant<int, bool, double>;

    struct Item
    {
        QString component;
        QString property;
        Kind kind;
        std::function<Value()> get;
        std::function<void(const Value &)> set;
    };

    PropertyStore(IniFile &iniFile, const QString &section);

    QString Section() const { return m_section; }

    void AddInteger(const QString &component, const QString &property, std::function<int()> get,
        std::function<void(int)> set);
    void AddBool(const QString &component, const QString &property, std::function<bool()> get,
        std::function<void(bool)> set);
    void AddFloat(const QString &component, const QString &property, std::function<double()> get,
        std::function<void(double)> set);

    const std::vector<Item> &Items() const { return m_items; }

    // Throws EPropertyError on a stored Boolean other than True/False (any
    // case): the items before it have been applied, the ones after it not.
    void Load();
    // Each value is a separate write; a failed write propagates at once.
    void Save();

private:
    IniFile &m_iniFile;
    QString m_section;
    std::vector<Item> m_items;
};
