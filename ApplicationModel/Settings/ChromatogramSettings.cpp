/*
 * Keeps the drawing options for chromatograms, converts them to and from a SettingsMap, and
 * derives a row height in pixels and an SCF compression factor from them. The setters share the
 * store helper, which stays silent when nothing changes; the scale factor has its own setter
 * because of NaN. Enumerated options are held as plain int but go through the enum helpers with
 * their meta object when loaded and stored. The two derived values are computed on each call from
 * the current members, so they need no refresh after a change.
 */
#include "ApplicationModel/Settings/ChromatogramSettings.h"

#include "Utilities/Assert.h"

#include <QMetaEnum>

#include <cmath>

namespace {

// Both arguments must deduce the same T, which is why the int setters for height, lane
// identification and orientation work on int members rather than enum ones. The member is assigned
// before the signal, so a directly connected slot reads the new value. Setting a width of 700 over
// 700 returns false without a signal; 800 over 700 is stored, announced and returns true.
template <class T>
bool store(ChromatogramSettings& settings, T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    emit settings.valuesChanged();
    return true;
}

} // namespace

ChromatogramSettings& ChromatogramSettings::instance()
{
    static ChromatogramSettings settings;
    return settings;
}

ChromatogramSettings::ChromatogramSettings()
{
    setDefaults();
}

QString ChromatogramSettings::groupName() const
{
    return tr("Chromatogram Settings");
}

void ChromatogramSettings::loadValues(const SettingsMap& values)
{
    readSetting(values, "VerticalWindowSize", verticalWindowSize);
    readSetting(values, "HorizontalScaleFactor", horizontalScaleFactor);
    readSetting(values, "HorizontalWindowWidth", horizontalWindowWidth);
    readSetting(values, "ContigChromatogramColumnCount", contigChromatogramColumnCount);
    readSetting(values, "colorMatchCurrentBases", colorMatchCurrentBases);
    readSetting(values, "hideOriginialBaseCalls", hideOriginalBaseCalls);
    readSetting(values, "printScaleFactor", printScaleFactor);
    readSetting(values, "RevAndCompDisplayedAsLowerCase", revAndCompDisplayedAsLowerCase);
    readSetting(values, "compressSCF", compressSCF);
    readSetting(values, "AlwaysScrollToSelected", alwaysScrollToSelected);
    // An unknown name leaves -1 in the member rather than failing the load, so code that switches
    // on these values needs a branch for it.
    readEnumSetting(values, staticMetaObject, "ChromatogramHeight", "ChromatogramHeight", chromatogramHeight);
    readEnumSetting(values, staticMetaObject, "LaneIdentification", "LaneIdentification", laneIdentification);
    // Qt::Orientation belongs to the Qt namespace, not to this class, so staticMetaObject does not
    // describe it and its own enclosing meta object has to be looked up.
    readEnumSetting(values, *QMetaEnum::fromType<Qt::Orientation>().enclosingMetaObject(), "Orientation", "Orientation", orientation);
}

void ChromatogramSettings::storeValues(SettingsMap& values) const
{
    values["VerticalWindowSize"] = verticalWindowSize;
    values["HorizontalScaleFactor"] = horizontalScaleFactor;
    values["HorizontalWindowWidth"] = horizontalWindowWidth;
    values["ContigChromatogramColumnCount"] = contigChromatogramColumnCount;
    values["colorMatchCurrentBases"] = colorMatchCurrentBases;
    // The key's spelling is what existing preference files hold.
    values["hideOriginialBaseCalls"] = hideOriginalBaseCalls;
    values["printScaleFactor"] = printScaleFactor;
    values["RevAndCompDisplayedAsLowerCase"] = revAndCompDisplayedAsLowerCase;
    values["compressSCF"] = compressSCF;
    values["AlwaysScrollToSelected"] = alwaysScrollToSelected;
    writeEnumSetting(values, staticMetaObject, "ChromatogramHeight", "ChromatogramHeight", chromatogramHeight);
    writeEnumSetting(values, staticMetaObject, "LaneIdentification", "LaneIdentification", laneIdentification);
    writeEnumSetting(values, *QMetaEnum::fromType<Qt::Orientation>().enclosingMetaObject(), "Orientation", "Orientation", orientation);
}

// Assigns the members directly instead of calling the setters, so a reset gives one signal for the
// whole group, even if every value was already at its default. The constructor relies on this too.
void ChromatogramSettings::setDefaults()
{
    verticalWindowSize = QSize(700, 300);
    horizontalScaleFactor = 2.0f;
    horizontalWindowWidth = 700;
    contigChromatogramColumnCount = 1;
    colorMatchCurrentBases = true;
    hideOriginalBaseCalls = false;
    printScaleFactor = false;
    revAndCompDisplayedAsLowerCase = false;
    compressSCF = false;
    alwaysScrollToSelected = true;
    chromatogramHeight = Standard;
    laneIdentification = Color;
    orientation = Qt::Vertical;
    emit valuesChanged();
}

void ChromatogramSettings::setChromatogramHeight(int height) { store(*this, chromatogramHeight, height); }
void ChromatogramSettings::setLaneIdentification(int identification) { store(*this, laneIdentification, identification); }
void ChromatogramSettings::setColorMatchCurrentBases(bool on) { store(*this, colorMatchCurrentBases, on); }
void ChromatogramSettings::setHideOriginalBaseCalls(bool on) { store(*this, hideOriginalBaseCalls, on); }
void ChromatogramSettings::setPrintScaleFactor(bool on) { store(*this, printScaleFactor, on); }
void ChromatogramSettings::setRevAndCompDisplayedAsLowerCase(bool on) { store(*this, revAndCompDisplayedAsLowerCase, on); }
void ChromatogramSettings::setCompressSCF(bool on) { store(*this, compressSCF, on); }
void ChromatogramSettings::setVerticalWindowSize(const QSize& size) { store(*this, verticalWindowSize, size); }
void ChromatogramSettings::setOrientation(int value) { store(*this, orientation, value); }
void ChromatogramSettings::setHorizontalWindowWidth(int width) { store(*this, horizontalWindowWidth, width); }
void ChromatogramSettings::setContigChromatogramColumnCount(int count) { store(*this, contigChromatogramColumnCount, count); }
void ChromatogramSettings::setAlwaysScrollToSelected(bool on) { store(*this, alwaysScrollToSelected, on); }

void ChromatogramSettings::setHorizontalScaleFactor(float factor)
{
    // The comparison is exact, with no tolerance: 2.0 over 2.0 returns here, while 2.01 is stored.
    // NaN is unequal to everything, itself included, so setting NaN twice emits twice.
    if (factor == horizontalScaleFactor && !std::isnan(factor))
        return;
    horizontalScaleFactor = factor;
    emit valuesChanged();
}

int ChromatogramSettings::chromatogramHeightInPixels() const
{
    switch (chromatogramHeight) {
    case Tiny: return 25;
    case Short: return 43;
    case Standard: return 72;
    case Tall: return 122;
    // Reachable in practice, because setChromatogramHeight takes any int and a load can leave -1.
    // The fallback equals the Standard height, so rows still get a usable size.
    default:
        HXASSERT(false, "invalid ChromatogramSettings::ChromatogramHeight");
        return 72;
    }
}

double ChromatogramSettings::scfCompressionFactor(bool scfTrace) const
{
    // The condition groups as (compressSCF && scfTrace), so both must hold for 0.57. With
    // compression on, a trace that is not SCF still gets 1.0, which leaves a multiplied width
    // unchanged.
    return compressSCF && scfTrace ? 0.57 : 1.0;
}
