/*
 * Stores the labels in an array indexed by label id and keeps a parallel array of menu actions.
 * Loading, resetting and editing all write through store, which also refreshes the action attached
 * to that id, if there is one. The valuesChanged signal follows once the writing is done, so a
 * load or reset emits it once for all labels. The colour box at the end offers the colours a label
 * can be given.
 */
#include "UI/UserPreferences/SequenceLabelSettings.h"

#include "Model/Sequence.h"
#include "UI/Application/ProjectItemIcons.h"
#include "UI/Application/RwQActions.h"
#include "Utilities/Assert.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

// Indexed by label id. Entry 0 is null because "no label" is not saved, so loops that use these
// keys must start at 1.
const char* const keys[SequenceLabelSettings::labelCount] = {nullptr,  "Label1", "Label2", "Label3",    "Label4",
                                                             "Label5", "Label6", "Label7", "OtherLabel"};

} // namespace

QStringList SequenceLabel::toStringList() const
{
    return {name, QString::fromStdString(color.name())};
}

SequenceLabel SequenceLabel::fromStringList(const QStringList& strings)
{
    if (strings.size() != 2)
        HXASSERT(false, "Wrong number of strings");
    // A list of three or more strings is reported too, but its first two are still used.
    if (strings.size() < 2)
        return SequenceLabel();
    return SequenceLabel(strings[0], HXModel::Color(strings[1].toStdString()));
}

void SequenceLabel::applyTo(HXModel::Sequence& sequence) const
{
    sequence.setLabel(name.toStdString());
    sequence.setColor(color);
}

SequenceLabelSettings& SequenceLabelSettings::instance()
{
    static SequenceLabelSettings settings;
    return settings;
}

SequenceLabelSettings::SequenceLabelSettings()
{
    // No action is attached yet, so this fills the labels without touching a menu.
    setDefaults();
}

const SequenceLabel& SequenceLabelSettings::label(LabelID id) const
{
    // at() throws std::out_of_range for ids outside 0 to 8; a negative id becomes a huge index and
    // throws as well.
    return labels.at(std::size_t(id));
}

QString SequenceLabelSettings::groupName() const
{
    return QStringLiteral("SequenceLabelSettings");
}

void SequenceLabelSettings::loadValues(const SettingsMap& values)
{
    for (LabelID id = 1; id < labelCount; ++id) {
        // A label whose key is absent keeps its present value instead of going back to the
        // default.
        const auto entry = values.find(QString::fromLatin1(keys[id]));
        if (entry != values.end())
            store(id, SequenceLabel::fromStringList(entry->toStringList()));
    }
    emit valuesChanged();
}

void SequenceLabelSettings::storeValues(SettingsMap& values) const
{
    for (LabelID id = 1; id < labelCount; ++id)
        values.insert(QString::fromLatin1(keys[id]), labels[std::size_t(id)].toStringList());
}

void SequenceLabelSettings::setDefaults()
{
    using HXModel::Color;
    // Indexed by label id: 1 is blue, 6 is yellow, while 0, 7 and 8 have no colour. The names run
    // from "Label 1" to "Label 7"; 0 and 8 get an empty one.
    const Color::Id colours[labelCount] = {Color::NoColor, Color::Blue, Color::Cyan,    Color::Green,  Color::Magenta,
                                           Color::Red,     Color::Yellow, Color::NoColor, Color::NoColor};
    for (LabelID id = 0; id < labelCount; ++id) {
        const QString name = id >= 1 && id <= 7 ? QStringLiteral("Label %1").arg(id) : QString();
        store(id, SequenceLabel(name, Color(colours[id])));
    }
    emit valuesChanged();
}

void SequenceLabelSettings::setLabel(LabelID id, const SequenceLabel& value)
{
    if (id <= 0 || id >= labelCount)
        return;
    // An unchanged value is stored and signalled too, so a slot on valuesChanged that calls
    // setLabel without a check of its own would recurse.
    store(id, value);
    emit valuesChanged();
}

void SequenceLabelSettings::store(LabelID id, const SequenceLabel& value)
{
    labels[std::size_t(id)] = value;
    updateAction(id);
}

void SequenceLabelSettings::updateAction(LabelID id)
{
    QAction* action = actions[std::size_t(id)];
    if (!action)
        return;
    const SequenceLabel& shown = labels[std::size_t(id)];
    action->setIcon(ProjectItemIcons::instance().labelColorIcon(shown.color));
    QString text = shown.name;
    // Font metrics need an application object; without one the name is set at full length. Only
    // the menu text is shortened, the stored name stays whole.
    if (QCoreApplication::instance())
        text = QFontMetrics(QApplication::font()).elidedText(text, Qt::ElideRight, maximumMenuTextWidth);
    action->setText(text);
}

void SequenceLabelSettings::attachLabelActions(RwQActions& table)
{
    // Entries 0 and 8 stay null, so updateAction skips those ids. The pointers are borrowed from
    // the table: detachLabelActions must run before the table is destroyed, or the next store
    // would use dead actions.
    actions.fill(nullptr);
    RwQAction* const labelActions[] = {&table.Label1, &table.Label2, &table.Label3, &table.Label4,
                                       &table.Label5, &table.Label6, &table.Label7};
    for (LabelID id = 1; id <= 7; ++id) {
        // The local array starts at 0 and the ids at 1, so id 1 takes Label1 from index 0.
        actions[std::size_t(id)] = labelActions[id - 1];
        updateAction(id);
    }
}

void SequenceLabelSettings::detachLabelActions()
{
    actions.fill(nullptr);
}

void registerSequenceLabelSettings(SettingsRegistry& registry)
{
    registry.registerGroup(&SequenceLabelSettings::instance());
}

StandardColorComboBox::StandardColorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Indexed by colour identifier, so the names must keep the order of HXModel::Color from no
    // colour to yellow.
    const char* const names[] = {QT_TRANSLATE_NOOP("QComboBox", "None"),    QT_TRANSLATE_NOOP("QComboBox", "Blue"),
                                 QT_TRANSLATE_NOOP("QComboBox", "Cyan"),    QT_TRANSLATE_NOOP("QComboBox", "Green"),
                                 QT_TRANSLATE_NOOP("QComboBox", "Magenta"), QT_TRANSLATE_NOOP("QComboBox", "Red"),
                                 QT_TRANSLATE_NOOP("QComboBox", "Yellow")};
    addItem(QCoreApplication::translate("QComboBox", names[0]));
    for (int id = HXModel::Color::Blue; id <= HXModel::Color::Yellow; ++id)
        addItem(ProjectItemIcons::instance().labelColorIcon(HXModel::Color(HXModel::Color::Id(id))),
                QCoreApplication::translate("QComboBox", names[id]));
}

HXModel::Color StandardColorComboBox::currentColor() const
{
    const int index = currentIndex();
    if (index >= HXModel::Color::Blue && index <= HXModel::Color::Yellow)
        return HXModel::Color(HXModel::Color::Id(index));
    // Reached for "None" at index 0 and for -1, when no item is current.
    return HXModel::Color();
}

void StandardColorComboBox::setCurrentColor(const HXModel::Color& color)
{
    // White has no item: nothing is current then.
    setCurrentIndex(int(color.id()) < count() ? int(color.id()) : -1);
}
