/*
 * Builds the icons once in the constructor and afterwards only looks them up by slot: first the
 * six image icons, then one slot per label colour. Since it creates pixmaps, the first call of
 * instance must come after the GUI application object exists.
 */
#include "UI/Application/ProjectItemIcons.h"

#include "ApplicationModel/Colors/DNAColors.h"
#include "Model/Sequence.h"

#include <QBitmap>
#include <QPainter>

ProjectItemIcons& ProjectItemIcons::instance()
{
    static ProjectItemIcons set;
    return set;
}

bool registerProgramImages()
{
    Q_INIT_RESOURCE(corvant);
    return true;
}

ProjectItemIcons::ProjectItemIcons()
{
    registerProgramImages();
    // The order must match the enum from fragmentUp to project, as the loop index is the slot.
    const char* const images[] = {":/images/icon_frag_up.png", ":/images/icon_frag_down.png",
                                  ":/images/icon_ref_up.png",  ":/images/icon_ref_down.png",
                                  ":/images/contig.png",       ":/images/project.png"};
    for (int i = 0; i < firstSwatch; ++i)
        icons[std::size_t(i)] = QIcon(QString::fromLatin1(images[i]));

    // A band across the middle of each swatch; the rest is transparent.
    QBitmap mask(16, 16);
    mask.fill(Qt::color0);
    {
        // The inner scope ends painting before the mask is applied to a swatch. Rows 4 to 11 of
        // the 16 become opaque.
        QPainter painter(&mask);
        painter.fillRect(0, 4, 16, 8, QBrush(Qt::color1));
    }
    for (int id = HXModel::Color::NoColor; id <= HXModel::Color::Black; ++id) {
        const HXModel::Color color(HXModel::Color::namefromId(HXModel::Color::Id(id)));
        QPixmap swatch(16, 16);
        swatch.fill(DNAColors::labelColor(color));
        swatch.setMask(mask);
        // Six image slots plus nine colours give the iconCount of 15, so a further colour needs a
        // larger array.
        icons[std::size_t(firstSwatch + id)] = QIcon(swatch);
    }
}

const QIcon& ProjectItemIcons::labelColorIcon(const HXModel::Color& color) const
{
    const int id = int(color.id());
    // Checked before indexing, because an identifier outside the range would reach another slot or
    // leave the array.
    if (id < HXModel::Color::NoColor || id > HXModel::Color::Black)
        return icons[contig];
    return icons[std::size_t(firstSwatch + id)];
}

const QIcon& ProjectItemIcons::iconFor(const HXModel::Sequence* sequence) const
{
    if (!sequence)
        return icons[contig];
    const bool down = sequence->isSequencedStrand();
    if (sequence->isReferenceSequence())
        return icons[down ? referenceDown : referenceUp];
    return icons[down ? fragmentDown : fragmentUp];
}

QPixmap ProjectItemIcons::pixmapFor(const HXModel::Sequence* sequence) const
{
    return iconFor(sequence).pixmap(16, 16, QIcon::Normal, QIcon::Off);
}

QPixmap ProjectItemIcons::projectPixmap() const
{
    return icons[project].pixmap(16, 16, QIcon::Normal, QIcon::Off);
}
