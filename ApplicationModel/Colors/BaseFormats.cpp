/*
 * Turns the display switches into an ordered list of small formats, which then style one base cell
 * at a time on a painter. The settings-backed properties look a switch up on each query, while
 * makeCompositeBaseFormat asks once and fixes the list of formats. To draw a base, format() runs a
 * style, a text colour and a background step, and the composite hands each step to its members in
 * the order they were appended. A colour step answers true once it has set a colour, which ends
 * the search, so the order of appending decides which display wins.
 */
#include "ApplicationModel/Colors/BaseFormats.h"

#include "ApplicationModel/Colors/DNAColors.h"
#include "ApplicationModel/Settings/ApplicationSettings.h"
#include "ApplicationModel/Settings/ConfidenceSettings.h"
#include "ApplicationModel/Settings/HighliterSettings.h"
#include "Model/ProjectSettings.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <boost/make_shared.hpp>

namespace {

// Used as text colour by the edit formats that colour the letter and as background by those that
// colour the cell.
const QColor editColor(249, 53, 156);

// The toolkit's flag that lays text out without printing it.
constexpr int dontPrint = 0x4000;

} // namespace

// The font is measured at once, so the cell sizes are valid as soon as the object exists.
BaseDisplayProperties::BaseDisplayProperties(const QFont& font, int parameter)
    : extra(parameter)
{
    setFont(font);
}

// Font and measurements change together here, so the cell size cannot belong to an earlier font.
void BaseDisplayProperties::setFont(const QFont& font)
{
    baseFont = font;
    const QFontMetricsF metrics(font);
    // The cell is as wide as a capital W, a wide letter, and the cast drops the fraction: an
    // advance of 11.7 gives 11.
    width = int(metrics.horizontalAdvance(QLatin1Char('W')));
    height = int(metrics.height());
    fontDescent = QFontMetrics(font).descent();
}

RealBaseDisplayProperties::RealBaseDisplayProperties(const ApplicationSettings& application,
                                                     const HXModel::ProjectSettings& project,
                                                     const HighliterSettings& highliter,
                                                     const ConfidenceSettings& confidence, const QFont& font,
                                                     int parameter)
    : BaseDisplayProperties(font, parameter)
    , application(application)
    , project(project)
    , highliterSettings(highliter)
    , confidence(confidence)
{
}

// Edits are highlighted for every setting but 1. Setting 3 therefore answers true here and in
// invertEditCase(), and makeCompositeBaseFormat settles which of the two applies.
bool RealBaseDisplayProperties::highlightEdits() const
{
    return project.displayBaseEditsAs() != 1;
}

bool RealBaseDisplayProperties::invertEditCase() const
{
    return project.displayBaseEditsAs() == 3;
}

bool RealBaseDisplayProperties::showConfidenceColors() const
{
    return application.displayConfidenceColors();
}

bool RealBaseDisplayProperties::colorsAsBackgrounds() const
{
    return application.displayColorsAsBackgrounds();
}

bool RealBaseDisplayProperties::showColorBases() const
{
    return application.displayColorBases();
}

bool RealBaseDisplayProperties::underlineAmbiguities() const
{
    return project.displayBaseAmbiguitiesAs();
}

bool RealBaseDisplayProperties::showFeatures() const
{
    return application.displayFeatures();
}

// An active highlighter either defers or overrides, never both, and an inactive one does neither,
// so the composite gets at most one highlighter format from these settings.
bool RealBaseDisplayProperties::highlighterDefers() const
{
    return highliterSettings.isActive() && !highliterSettings.overridesOtherDisplays;
}

bool RealBaseDisplayProperties::highlighterOverrides() const
{
    return highliterSettings.isActive() && highliterSettings.overridesOtherDisplays;
}

namespace dna {

// The four bases are single bits, so a code with several bits set, such as 5 (1 and 4), is
// ambiguous. The gap, code 0, is not.
bool isAmbiguous(const HXModel::Base& base)
{
    switch (base.code().value()) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
        return false;
    default:
        return true;
    }
}

// Only the background's answer is returned. A base that got a text colour but no background gives
// false.
bool BaseFormat::format(const HXModel::Base& base, BasePainterInterface& painter) const
{
    applyStyle(base, painter);
    applyForeColor(base, painter);
    return applyBackColor(base, painter);
}

// The painter is left untouched when there is no colour, and the false answer lets a composite go
// on to its next member.
bool BaseFormat::applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    if (!hasForeColor(base))
        return false;
    painter.setForeColor(foreColor(base));
    return true;
}

bool BaseFormat::applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    if (!hasBackColor(base))
        return false;
    painter.setBackColor(backColor(base));
    return true;
}

QColor ForeColorBaseFormat::foreColor(const HXModel::Base& base) const
{
    return DNAColors::baseColor(base);
}

QColor BackColorBaseFormat::backColor(const HXModel::Base& base) const
{
    return DNAColors::baseColor(base);
}

// Unedited bases get no call at all, so a bold set by another member stays.
void EditBoldFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    if (base.edited())
        painter.setBold();
}

QColor ForeColorEditBoldFormat::foreColor(const HXModel::Base&) const
{
    return editColor;
}

QColor BackColorEditBoldFormat::backColor(const HXModel::Base&) const
{
    return editColor;
}

namespace {

// Shared by the text and background variants, which have different base classes for their colours
// but need the same style.
void boldLowerWhenEdited(const HXModel::Base& base, BasePainterInterface& painter)
{
    if (base.edited()) {
        painter.setBold();
        painter.setLowerCase();
    }
}

} // namespace

void ForeColorEditLwrBoldFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    boldLowerWhenEdited(base, painter);
}

void BackColorEditLwrBoldFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    boldLowerWhenEdited(base, painter);
}

void AmbiguousUnderlineFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    if (isAmbiguous(base))
        painter.setUnderline();
}

void AmbiguousBoldFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    if (isAmbiguous(base))
        painter.setBold();
}

void DontDrawTextFormat::applyStyle(const HXModel::Base&, BasePainterInterface& painter) const
{
    // The painter still receives the base, and only its text flags keep the letter from showing.
    painter.setTextFlags(dontPrint);
}

// Overrides the step itself, because one lookup decides both whether there is a colour and which
// one. Indexes 0 and 1 have light backgrounds and take black text, index 2 is dark and takes
// white.
bool ForeColorConfidenceBaseFormat::applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    switch (base.confidenceColor(classifier)) {
    case 0:
    case 1:
        painter.setForeColor(QColor(Qt::black));
        return true;
    case 2:
        painter.setForeColor(QColor(Qt::white));
        return true;
    default:
        return false;
    }
}

bool BackColorConfidenceBaseFormat::applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    const int index = base.confidenceColor(classifier);
    // Index 3 has a white entry in the colour table, but it must not count as an answer: it would
    // paint over the painter's own background and stop later members of a composite. The check
    // also keeps values outside the table from failing its assertion.
    if (index < 0 || index > 2)
        return false;
    painter.setBackColor(ConfidenceColors::color(index));
    return true;
}

// The text colour is computed from the highlight colour, which must be initialised first. With red
// 255, green 255 and blue 0 the text is black.
HighliterBaseFormat::HighliterBaseFormat(const HighliterSettings& settings)
    : test(settings.highlightTest())
    , highlightColor(settings.colorRed, settings.colorGreen, settings.colorBlue)
    , textColor(contrastingTextColor(highlightColor))
{
}

// Styles add up, unlike colours: an edited ambiguous base can end up both bold and underlined.
void CompositeBaseFormat::applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const
{
    for (const auto& member : members)
        member->applyStyle(base, painter);
}

bool CompositeBaseFormat::applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    // Stops at the first member that sets a colour, since a later call would replace it on the
    // painter. The background search is separate, so the two colours may come from different
    // members.
    for (const auto& member : members)
        if (member->applyForeColor(base, painter))
            return true;
    return false;
}

bool CompositeBaseFormat::applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const
{
    for (const auto& member : members)
        if (member->applyBackColor(base, painter))
            return true;
    return false;
}

} // namespace dna

boost::shared_ptr<dna::CompositeBaseFormat> makeCompositeBaseFormat(const BaseDisplayProperties& p)
{
    auto composite = boost::make_shared<dna::CompositeBaseFormat>();
    const HXModel::ConfidenceClassifier classifier = ConfidenceSettings::instance().classifier();
    const bool caseChange = p.invertEditCase();
    // With setting 3 both switches are true, and the case change wins, so only one edit format is
    // added.
    const bool boldEdits = !caseChange && p.highlightEdits();
    // Properties without a highlighter fall back to the shared settings instance.
    const HighliterSettings& highliter = p.highliter() ? *p.highliter() : HighliterSettings::instance();
    const bool backgrounds = p.colorsAsBackgrounds();

    // Placed first, so its colours win on the bases it matches. Styles of later members, such as
    // bold for edits, still apply there.
    if (p.highlighterOverrides())
        composite->append(boost::make_shared<dna::HighliterBaseFormat>(highliter));
    // One branch is converted to the base pointer type, because the conditional operator needs a
    // common type for two unrelated shared pointers.
    if (boldEdits)
        composite->append(backgrounds ? boost::shared_ptr<dna::BaseFormat>(boost::make_shared<dna::BackColorEditBoldFormat>())
                                      : boost::make_shared<dna::ForeColorEditBoldFormat>());
    if (caseChange)
        composite->append(backgrounds
                              ? boost::shared_ptr<dna::BaseFormat>(boost::make_shared<dna::BackColorEditLwrBoldFormat>())
                              : boost::make_shared<dna::ForeColorEditLwrBoldFormat>());
    // These formats answer for every base, so they cut off whatever follows. As text colour they
    // hide only later text colours; as backgrounds they answer both steps, and no later colour
    // shows. Edited bases are coloured before the search gets here.
    if (p.showColorBases())
        composite->append(backgrounds ? boost::shared_ptr<dna::BaseFormat>(boost::make_shared<dna::BackColorBaseFormat>())
                                      : boost::make_shared<dna::ForeColorBaseFormat>());
    if (p.showConfidenceColors()) {
        composite->append(boost::make_shared<dna::BackColorConfidenceBaseFormat>(classifier));
        composite->append(boost::make_shared<dna::ForeColorConfidenceBaseFormat>(classifier));
    }
    // Sets a style only, so its place in the order has no effect on the colours.
    if (p.underlineAmbiguities())
        composite->append(boost::make_shared<dna::AmbiguousUnderlineFormat>());
    // Placed last, it supplies a colour only where no earlier member set one.
    if (p.highlighterDefers())
        composite->append(boost::make_shared<dna::HighliterBaseFormat>(highliter));
    // With all switches off the list is empty, and format() then makes no painter call and answers
    // false.
    return composite;
}
