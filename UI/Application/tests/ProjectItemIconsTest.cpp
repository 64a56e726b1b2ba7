/*
 * Checks the icons by rendering them to 16 by 16 images and comparing pixels, since icon objects
 * themselves say nothing about what they draw. Label swatches are compared with exact colours, and
 * item icons with the image resources they should come from or with each other. Everything is
 * asked of the one shared instance.
 */
#include "UI/Application/ProjectItemIcons.h"

#include "Model/Fragment.h"
#include "UI_Common/tests/QtTestEnvironment.h"

#include <QImage>

namespace {

QImage swatch(HXModel::Color::Id id)
{
    return ProjectItemIcons::instance().labelColorIcon(HXModel::Color(id)).pixmap(16, 16).toImage();
}

TEST(ProjectItemIconsTest, SwatchesAreABandOfTheLabelColour)
{
    struct Row {
        HXModel::Color::Id id;
        QRgb colour;
    };
    // NoColor is expected to look the same as Black, not to be blank.
    for (const Row& row : {Row {HXModel::Color::NoColor, qRgb(0, 0, 0)}, Row {HXModel::Color::Black, qRgb(0, 0, 0)},
                           Row {HXModel::Color::White, qRgb(255, 255, 255)}, Row {HXModel::Color::Blue, qRgb(51, 0, 212)},
                           Row {HXModel::Color::Yellow, qRgb(253, 208, 28)}}) {
        const QImage image = swatch(row.id);
        ASSERT_EQ(image.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb pixel = image.pixel(x, y);
                // The band is the middle eight rows at full width. qRgb sets alpha to 255, so
                // equality also requires opaque pixels there.
                if (y >= 4 && y <= 11)
                    EXPECT_EQ(pixel, row.colour) << row.id << " at " << x << "," << y;
                else
                    EXPECT_EQ(qAlpha(pixel), 0) << row.id << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(&ProjectItemIcons::instance(), &ProjectItemIcons::instance());
}

TEST(ProjectItemIconsTest, ItemIconBySequenceKindAndStrand)
{
    const ProjectItemIcons& icons = ProjectItemIcons::instance();
    // A null item gets the contig icon.
    const QImage contig = icons.pixmapFor(nullptr).toImage();
    EXPECT_FALSE(contig.isNull());
    EXPECT_EQ(contig, QIcon(":/images/contig.png").pixmap(16, 16).toImage());
    EXPECT_FALSE(icons.projectPixmap().isNull());

    HXModel::Fragment fragment;
    const QImage fragmentIcon = icons.pixmapFor(&fragment).toImage();
    // The same fragment is changed and asked again, so the icon must follow its current state.
    fragment.setIsReferenceSequence(true);
    const QImage referenceIcon = icons.pixmapFor(&fragment).toImage();
    EXPECT_FALSE(fragmentIcon.isNull());
    EXPECT_NE(fragmentIcon, referenceIcon);
    EXPECT_NE(fragmentIcon, contig);
    // The expected arrow follows the strand the fragment reports, so only that one direction is
    // checked.
    EXPECT_EQ(referenceIcon, QIcon(fragment.isSequencedStrand() ? ":/images/icon_ref_down.png"
                                                                 : ":/images/icon_ref_up.png")
                                 .pixmap(16, 16)
                                 .toImage());
}

} // namespace
