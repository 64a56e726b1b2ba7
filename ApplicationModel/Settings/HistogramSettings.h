// Whether the contig views show a confidence histogram, and on which scale.
#pragma once

#include "ApplicationModel/Settings/SettingsGroup.h"

class HistogramSettings : public SettingsGroup {
    Q_OBJECT

public:
    enum HistogramMode { None = 0, Confidence60 = 1, Confidence100 = 2 };
    Q_ENUM(HistogramMode)

    static HistogramSettings& instance();
    HistogramSettings() = default;
    explicit HistogramSettings(HistogramMode mode) : histogramMode(mode) { }

    QString groupName() const override;
    void loadValues(const SettingsMap& values) override;
    void storeValues(SettingsMap& values) const override;
    // Emits only when the mode was not None.
    void setDefaults() override;

    // Emits only when the mode changes.
    void setHistogramMode(HistogramMode mode);
    // None when the mode equals the argument, else the argument; always emits.
    void toggleHistogramMode(HistogramMode mode);
    // 60, 100, or 0 without a histogram.
    int histogramMaximum() const;

    int histogramMode = None; // -1 when a file named no enumerator
};
