// Settings groups: small process-wide objects with a fixed name, fixed keys and factory values,
// registered in one SettingsRegistry that loads them from a QSettings store, saves them to one
// and resets them, group by group in registration order.
//
// Store layout: one section per group (its groupName), one key per stored value; enumerations are
// stored by enumerator name. A missing, unreadable or foreign file reads as empty, so every group
// keeps its values. Writing never removes keys: a file keeps what the groups no longer write.
//
// Nothing here is locked: groups, the registry and the stores belong to the GUI thread.
#pragma once

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include <vector>

class QSettings;

using SettingsMap = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(SettingsMap)

class SettingsGroup : public QObject {
    Q_OBJECT

public:
    SettingsGroup() = default;

    virtual QString groupName() const = 0;
    // Takes the entries it knows and can use; absent or unusable entries leave values alone.
    virtual void loadValues(const SettingsMap& values) = 0;
    // Writes every stored key (insert or replace).
    virtual void storeValues(SettingsMap& values) const = 0;
    virtual void setDefaults() = 0;

signals:
    void valuesChanged();
};

class SettingsRegistry {
public:
    static SettingsRegistry& instance();

    // Appends; a group registered twice is visited twice. The registry does not own groups.
    void registerGroup(SettingsGroup* group);
    const std::vector<SettingsGroup*>& groups() const { return registered; }

    // An INI file, each group a top-level section.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path);
    void restoreDefaults();

    // The application's default store, inside the group named by prefix.
    void load(const QString& prefix);
    void save();

    void loadAll(QSettings& settings);
    void saveAll(QSettings& settings);

private:
    QString prefix;
    std::vector<SettingsGroup*> registered;
};

void readSettingsGroup(QSettings& settings, const QString& name, SettingsMap& out);
void writeSettingsGroup(QSettings& settings, const QString& name, const SettingsMap& values);

// False, and out unchanged, when the key is absent or its value does not convert to T.
template <class T>
bool readSetting(const SettingsMap& values, const QString& key, T& out)
{
    const auto entry = values.find(key);
    if (entry == values.end() || !entry->canConvert<T>())
        return false;
    out = entry->value<T>();
    return true;
}

// The value of the enumerator named by the entry's text; -1 for a text that names none.
bool readEnumSetting(const SettingsMap& values, const QMetaObject& owner, const char* enumName, const char* key,
                     int& out);
// The enumerator's name, or an empty text for a value without one.
void writeEnumSetting(SettingsMap& values, const QMetaObject& owner, const char* enumName, const char* key,
                      int value);
