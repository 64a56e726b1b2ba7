// The confidence class boundaries: low up to lowConfidenceBoundary, high from
// highConfidenceBoundary, medium between; 255 marks a base without a confidence and is none.
// Boundaries are stored as given, even when low exceeds high.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"
#include "Model/ConfidenceClassifier.h"

class ConfidenceSettings : public SettingsGroup {
public:
    static ConfidenceSettings& instance();
    ConfidenceSettings();

    QString groupName() const override { return QStringLiteral("ConfidenceColors"); }
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    void setDefaults() override;

    void setBoundaries(int low, int high);
    HXModel::ConfidenceClassifier classifier() const { return {lowConfidenceBoundary, highConfidenceBoundary}; }

    int lowConfidenceBoundary = 20;
    int highConfidenceBoundary = 40;
};

// The processor count the tools are offered; written directly by the preference panel.
class ProcessorSettings : public SettingsGroup {
public:
    static ProcessorSettings& instance();
    ProcessorSettings();

    QString groupName() const override { return QStringLiteral("Processor"); }
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // No signal.
    void setDefaults() override;

    int processorCount = 1;
};

// Registers the six display groups in their fixed order: highlighter, chromatogram, histogram,
// application, confidence, processor. Explicit rather than at static initialisation, where the
// order across files is unspecified and a static library's unreferenced registrars are dropped.
void registerDisplaySettings(SettingsRegistry& registry);
