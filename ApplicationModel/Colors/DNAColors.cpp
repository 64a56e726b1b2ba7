#include "ApplicationModel/Colors/DNAColors.h"

#include "Utilities/Assert.h"

QColor DNAColors::labelColor(const HXModel::Color& color)
{
    switch (color.id()) {
    case HXModel::Color::Blue:
        return QColor(51, 0, 212);
    case HXModel::Color::Cyan:
        return QColor(2, 171, 234);
    case HXModel::Color::Green:
        return QColor(0, 153, 51);
    case HXModel::Color::Magenta:
        return QColor(249, 53, 156);
    case HXModel::Color::Red:
        return QColor(235, 10, 6);
    case HXModel::Color::Yellow:
        return QColor(253, 208, 28);
    case HXModel::Color::White:
        return QColor(Qt::white);
    case HXModel::Color::NoColor:
    case HXModel::Color::Black:
        return QColor(Qt::black);
    }
    HXASSERT(false, "Unexpected HXModel::Color");
    return QColor();
}
