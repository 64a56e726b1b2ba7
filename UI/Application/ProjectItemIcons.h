// The small icons of project items (fragment and reference sequences in either orientation,
// contigs, the project) and a swatch for each label colour. One process-wide set, built on first
// use from the program's image resources.
#pragma once

#include "Model/Color.h"

#include <QIcon>
#include <QPixmap>

#include <array>

namespace HXModel {
class Sequence;
}

class ProjectItemIcons {
public:
    static ProjectItemIcons& instance();

    // The contig icon for an identifier outside the nine label colours.
    const QIcon& labelColorIcon(const HXModel::Color& color) const;
    // By the item's sequence: null (a contig, or no item) gives the contig icon.
    const QIcon& iconFor(const HXModel::Sequence* sequence) const;
    QPixmap pixmapFor(const HXModel::Sequence* sequence) const;
    const QIcon& projectIcon() const { return icons[project]; }
    QPixmap projectPixmap() const;

private:
    enum { fragmentUp, fragmentDown, referenceUp, referenceDown, contig, project, firstSwatch, iconCount = 15 };
    ProjectItemIcons();
    std::array<QIcon, iconCount> icons;
};

// Registers the program's image resources (":/images/..."). They live in a static library, whose
// registration the linker would otherwise drop; repeating it is harmless. Returns true.
bool registerProgramImages();
