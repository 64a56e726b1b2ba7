/*
 * Moves values between the registered groups and a QSettings store, with a SettingsMap per group
 * as the go-between. Loading reads a section into a map and hands it to the group; saving lets the
 * group fill a map and writes that out. The file and default-store entry points share loadAll and
 * saveAll and differ only in the store they open. Two helpers translate enumeration values to
 * names and back.
 */
#include "ApplicationModel/Settings/SettingsGroup.h"

#include <QMetaEnum>
#include <QSettings>

SettingsRegistry& SettingsRegistry::instance()
{
    static SettingsRegistry registry;
    return registry;
}

void SettingsRegistry::registerGroup(SettingsGroup* group)
{
    registered.push_back(group);
}

void SettingsRegistry::loadFromFile(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    loadAll(settings);
}

void SettingsRegistry::saveToFile(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    saveAll(settings);
    settings.sync();
}

void SettingsRegistry::restoreDefaults()
{
    for (SettingsGroup* group : registered)
        group->setDefaults();
}

void SettingsRegistry::load(const QString& groupPrefix)
{
    // Remembered because save takes no argument and writes to the group named here.
    prefix = groupPrefix;
    QSettings settings;
    settings.beginGroup(prefix);
    loadAll(settings);
    settings.endGroup();
}

void SettingsRegistry::save()
{
    QSettings settings;
    settings.beginGroup(prefix);
    saveAll(settings);
    settings.endGroup();
}

void SettingsRegistry::loadAll(QSettings& settings)
{
    for (SettingsGroup* group : registered) {
        // A new map for each group, so keys of one group cannot reach the next.
        SettingsMap values;
        readSettingsGroup(settings, group->groupName(), values);
        group->loadValues(values);
    }
}

void SettingsRegistry::saveAll(QSettings& settings)
{
    for (SettingsGroup* group : registered) {
        SettingsMap values;
        group->storeValues(values);
        writeSettingsGroup(settings, group->groupName(), values);
    }
}

void readSettingsGroup(QSettings& settings, const QString& name, SettingsMap& out)
{
    settings.beginGroup(name);
    for (const QString& key : settings.childKeys())
        out[key] = settings.value(key);
    // Subsections become nested maps stored as values, to any depth; writeSettingsGroup recognises
    // them by their type and turns them back into subsections.
    for (const QString& child : settings.childGroups()) {
        SettingsMap nested;
        readSettingsGroup(settings, child, nested);
        out[child] = QVariant::fromValue(nested);
    }
    // Has to balance the beginGroup above, or the caller's next read would start inside this
    // section.
    settings.endGroup();
}

void writeSettingsGroup(QSettings& settings, const QString& name, const SettingsMap& values)
{
    settings.beginGroup(name);
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        if (entry->userType() == qMetaTypeId<SettingsMap>())
            writeSettingsGroup(settings, entry.key(), entry->value<SettingsMap>());
        else
            settings.setValue(entry.key(), entry.value());
    }
    settings.endGroup();
}

bool readEnumSetting(const SettingsMap& values, const QMetaObject& owner, const char* enumName, const char* key,
                     int& out)
{
    QString text;
    // An absent key returns before out is touched, whereas a present but unknown name does
    // overwrite it, with -1.
    if (!readSetting(values, QString::fromLatin1(key), text))
        return false;
    const int index = owner.indexOfEnumerator(enumName);
    // An enumeration name the class does not declare gives an invalid QMetaEnum, which ends as -1
    // too.
    const QMetaEnum enumeration = index >= 0 ? owner.enumerator(index) : QMetaEnum();
    bool found = false;
    const int value = enumeration.isValid() ? enumeration.keyToValue(text.toLatin1().constData(), &found) : -1;
    out = found ? value : -1;
    return true;
}

void writeEnumSetting(SettingsMap& values, const QMetaObject& owner, const char* enumName, const char* key,
                      int value)
{
    const int index = owner.indexOfEnumerator(enumName);
    const char* name = index >= 0 ? owner.enumerator(index).valueToKey(value) : nullptr;
    values[QString::fromLatin1(key)] = QString::fromLatin1(name ? name : "");
}
