// The seven named, coloured labels users give project items (and an eighth, "OtherLabel", kept
// but never shown in a menu), as the settings group "SequenceLabelSettings". While the
// application has attached its label actions, each shows its label's name and colour swatch.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "Model/Color.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class RwQActions;
namespace HXModel {
class Sequence;
}

using LabelID = int; // 0 no label, 1 to 7 the user labels, 8 the other label

struct SequenceLabel {
    QString name;
    HXModel::Color color;

    SequenceLabel() = default;
    SequenceLabel(const QString& name, const HXModel::Color& color) : name(name), color(color) { }
    bool operator==(const SequenceLabel& other) const { return name == other.name && color == other.color; }
    bool operator!=(const SequenceLabel& other) const { return !(*this == other); }

    QStringList toStringList() const;
    // A list that is not exactly a name and a colour name is reported; with fewer than two
    // entries the result is empty (no name, NoColor).
    static SequenceLabel fromStringList(const QStringList& strings);
    void applyTo(HXModel::Sequence& sequence) const;
};

class SequenceLabelSettings : public SettingsGroup {
    Q_OBJECT

public:
    static constexpr int labelCount = 9;
    // The widest a label's name shows in a menu, in pixels of the application font.
    static constexpr int maximumMenuTextWidth = 500;

    static SequenceLabelSettings& instance();
    SequenceLabelSettings();

    const SequenceLabel& label(LabelID id) const;
    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    void setDefaults() override;

    void attachLabelActions(RwQActions& actions);
    void detachLabelActions();

public slots:
    // 0 and identifiers above 8 are ignored.
    void setLabel(LabelID id, const SequenceLabel& value);

private:
    void store(LabelID id, const SequenceLabel& value);
    void updateAction(LabelID id);
    std::array<SequenceLabel, labelCount> labels;
    std::array<QAction*, labelCount> actions {};
};

void registerSequenceLabelSettings(SettingsRegistry& registry);

// The label colours to choose from, each with its swatch; the item index is the colour's
// identifier. White has no item.
class StandardColorComboBox : public QComboBox {
public:
    explicit StandardColorComboBox(QWidget* parent);
    HXModel::Color currentColor() const;
    void setCurrentColor(const HXModel::Color& color);
};
