// How one base cell is drawn: its letter's style, text colour and background. Each format decides
// one aspect for a given base; a composite applies every member's style, then the first member's
// text colour and the first member's background, so its member order is the precedence of the
// displays. makeCompositeBaseFormat builds that order from the user's display switches.
#pragma once

#include "Model/Base.h"
#include "Model/ConfidenceClassifier.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

// Declarations are enough here, since this header uses these types only by pointer or reference.
class QPainter;
class ApplicationSettings;
class ConfidenceSettings;
class HighliterSettings;
namespace HXModel {
class ProjectSettings;
}

// The drawing target of the formats; the base painter implements it.
class BasePainterInterface {
public:
    virtual ~BasePainterInterface() = default;
    virtual void save() = 0;
    virtual void restore() = 0;
    // The style calls take no argument and have no opposite, so a format can add a style but
    // cannot take back one that another member set.
    virtual void setBold() = 0;
    virtual void setUnderline() = 0;
    virtual void setLowerCase() = 0;
    virtual void setShowTAsU() = 0;
    // Formats call this only when they have a colour. Without a call the painter's own default
    // stands.
    virtual void setForeColor(const QColor& color) = 0;
    virtual void setBackColor(const QColor& color) = 0;
    virtual void setTextFlags(int flags) = 0;
    virtual void eraseCell(const QRectF& cell) = 0;
    virtual void drawBase(const QRectF& cell, const HXModel::Base& base) = 0;
    virtual void drawUnderline(const QRectF& cell) = 0;
    virtual int textFlags() const = 0;
    virtual QPainter* painter() = 0;
};

// The display switches of the user, application and project, as one object the items hand to the
// views. This base answers false to every query.
class BaseDisplayProperties {
public:
    // Measures the font, which in Qt needs a running QGuiApplication.
    BaseDisplayProperties(const QFont& font, int parameter);
    virtual ~BaseDisplayProperties() = default;
    BaseDisplayProperties(const BaseDisplayProperties&) = default;

    // Replaces the font and measures the cell again, so sizes a caller read earlier no longer
    // apply.
    void setFont(const QFont& font);
    const QFont& font() const { return baseFont; }
    int cellWidth() const { return width; }
    int cellHeight() const { return height; }
    int descent() const { return fontDescent; }
    int parameter() const { return extra; }

    virtual bool highlightEdits() const { return false; }
    // Takes precedence over highlightEdits() in the composite when both are true.
    virtual bool invertEditCase() const { return false; }
    virtual bool showConfidenceColors() const { return false; }
    // Moves the edit and base colours from the letter to the cell. The confidence and highlighter
    // formats ignore it.
    virtual bool colorsAsBackgrounds() const { return false; }
    virtual bool showColorBases() const { return false; }
    virtual bool underlineAmbiguities() const { return false; }
    virtual bool showFeatures() const { return false; }
    // Puts the highlighter at the end of the composite, where it fills in colours nobody else set;
    // highlighterOverrides() puts it at the front.
    virtual bool highlighterDefers() const { return false; }
    virtual bool highlighterOverrides() const { return false; }
    // The highlighter whose formats the composite uses; null when there is none.
    virtual const HighliterSettings* highliter() const { return nullptr; }

private:
    QFont baseFont;
    // Whole pixels, with the fraction cut off, as are the height and the descent.
    int width = 0;
    int height = 0;
    int fontDescent = 0;
    // Kept for the caller and handed back by parameter(); the measurements do not depend on it.
    int extra = 0;
};

// The switches as the settings hold them now; the settings outlive the properties.
class RealBaseDisplayProperties : public BaseDisplayProperties {
public:
    RealBaseDisplayProperties(const ApplicationSettings& application, const HXModel::ProjectSettings& project,
                              const HighliterSettings& highliter, const ConfidenceSettings& confidence,
                              const QFont& font, int parameter);

    bool highlightEdits() const override;
    bool invertEditCase() const override;
    bool showConfidenceColors() const override;
    bool colorsAsBackgrounds() const override;
    bool showColorBases() const override;
    bool underlineAmbiguities() const override;
    bool showFeatures() const override;
    bool highlighterDefers() const override;
    bool highlighterOverrides() const override;
    // Never null here, so the composite uses this object's highlighter and not the shared
    // instance.
    const HighliterSettings* highliter() const override { return &highliterSettings; }

private:
    // References, not copies: a changed setting shows in the next query, and copies of this object
    // read the same settings. A composite built earlier keeps its formats and must be built again.
    const ApplicationSettings& application;
    const HXModel::ProjectSettings& project;
    const HighliterSettings& highliterSettings;
    const ConfidenceSettings& confidence;
};

namespace dna {

// A code that is neither the gap nor one of A, C, G and T.
bool isAmbiguous(const HXModel::Base& base);

// A format takes part by overriding what it needs. Those with a plain colour supply the has and
// colour pair, which the default apply steps use, while others replace a whole step. What is not
// overridden sets nothing, so a style-only format leaves both colours to others.
class BaseFormat {
public:
    virtual ~BaseFormat() = default;
    virtual bool hasForeColor(const HXModel::Base&) const { return false; }
    virtual bool hasBackColor(const HXModel::Base&) const { return false; }
    // The invalid colour does not reach the painter through the default step, since hasForeColor()
    // is asked first.
    virtual QColor foreColor(const HXModel::Base&) const { return QColor(); }
    virtual QColor backColor(const HXModel::Base&) const { return QColor(); }
    // Style, then text colour, then background; answers what the background step answered.
    virtual bool format(const HXModel::Base& base, BasePainterInterface& painter) const;
    virtual void applyStyle(const HXModel::Base&, BasePainterInterface&) const { }
    // The answer must be true exactly when a colour was set, because a composite stops its search
    // on it.
    virtual bool applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const;
    virtual bool applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const;
};

// Leaves the background open, so a confidence background can still show behind the coloured
// letter.
class ForeColorBaseFormat : public BaseFormat {
public:
    bool hasForeColor(const HXModel::Base&) const override { return true; }
    QColor foreColor(const HXModel::Base& base) const override;
};

// Answers both colours for every base, so nothing placed after it in a composite can add a colour.
class BackColorBaseFormat : public BaseFormat {
public:
    bool hasForeColor(const HXModel::Base&) const override { return true; }
    QColor foreColor(const HXModel::Base&) const override { return QColor(Qt::white); }
    bool hasBackColor(const HXModel::Base&) const override { return true; }
    QColor backColor(const HXModel::Base& base) const override;
};

// Holds the bold style that the text and background variants share, and sets no colour itself.
class EditBoldFormat : public BaseFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

class ForeColorEditBoldFormat : public EditBoldFormat {
public:
    // Answering only for edited bases lets the others fall through to the next member of a
    // composite.
    bool hasForeColor(const HXModel::Base& base) const override { return base.edited(); }
    QColor foreColor(const HXModel::Base&) const override;
};

// Both colours depend on the same condition, so the white letter comes only together with its
// coloured cell.
class BackColorEditBoldFormat : public EditBoldFormat {
public:
    bool hasForeColor(const HXModel::Base& base) const override { return base.edited(); }
    QColor foreColor(const HXModel::Base&) const override { return QColor(Qt::white); }
    bool hasBackColor(const HXModel::Base& base) const override { return base.edited(); }
    QColor backColor(const HXModel::Base&) const override;
};

// Inherits the edit colour and replaces the style step, which must set bold again because the
// inherited one no longer runs.
class ForeColorEditLwrBoldFormat : public ForeColorEditBoldFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

class BackColorEditLwrBoldFormat : public BackColorEditBoldFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

class AmbiguousUnderlineFormat : public BaseFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

class AmbiguousBoldFormat : public BaseFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

// Lays the letter out without printing it.
class DontDrawTextFormat : public BaseFormat {
public:
    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
};

// Meant to go with the background format of the same classifier: its black or white is chosen to
// read on that format's colours.
class ForeColorConfidenceBaseFormat : public BaseFormat {
public:
    explicit ForeColorConfidenceBaseFormat(const HXModel::ConfidenceClassifier& classifier) : classifier(classifier) { }
    bool applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const override;

private:
    // A copy, because makeCompositeBaseFormat passes a local variable that is gone when the format
    // is used.
    HXModel::ConfidenceClassifier classifier;
};

class BackColorConfidenceBaseFormat : public BaseFormat {
public:
    explicit BackColorConfidenceBaseFormat(const HXModel::ConfidenceClassifier& classifier) : classifier(classifier) { }
    bool applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const override;

private:
    HXModel::ConfidenceClassifier classifier;
};

// The colours are taken from the settings once, so a changed highlight colour needs a new format.
// A base that fails the test gets neither colour.
class HighliterBaseFormat : public BaseFormat {
public:
    explicit HighliterBaseFormat(const HighliterSettings& settings);
    bool hasForeColor(const HXModel::Base& base) const override { return test(base); }
    bool hasBackColor(const HXModel::Base& base) const override { return test(base); }
    QColor foreColor(const HXModel::Base&) const override { return textColor; }
    QColor backColor(const HXModel::Base&) const override { return highlightColor; }

private:
    // Asked once for the text colour and once for the background, so it has to give the same
    // answer for the same base.
    boost::function<bool(const HXModel::Base&)> test;
    // Must stay declared before textColor. Members are initialised in declaration order, and
    // textColor is computed from this one.
    QColor highlightColor;
    QColor textColor;
};

// A composite is a format itself, so the inherited format() runs it like a single one and a
// composite can be a member of another.
class CompositeBaseFormat : public BaseFormat {
public:
    // The new member gets the lowest precedence so far. It must not be null, since each step calls
    // it without a check.
    void append(const boost::shared_ptr<BaseFormat>& member) { members.push_back(member); }
    // Refers to the composite's own list, so it must not be used after the composite is gone.
    const std::vector<boost::shared_ptr<BaseFormat>>& formats() const { return members; }

    void applyStyle(const HXModel::Base& base, BasePainterInterface& painter) const override;
    bool applyForeColor(const HXModel::Base& base, BasePainterInterface& painter) const override;
    bool applyBackColor(const HXModel::Base& base, BasePainterInterface& painter) const override;

private:
    std::vector<boost::shared_ptr<BaseFormat>> members;
};

} // namespace dna

// Takes the switches as they are at the call and keeps no reference to the properties, so a
// temporary will do.
boost::shared_ptr<dna::CompositeBaseFormat> makeCompositeBaseFormat(const BaseDisplayProperties& properties);
