#include "UI_Common/TitleRoom.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include <algorithm>

namespace {

// The frame's icon and buttons, and the title font being larger and bolder than the body's.
constexpr int frameAllowance = 160;
constexpr double titleFontScale = 1.25;

} // namespace

void makeRoomForTitle(QDialog& dialog)
{
    const int titleWidth = QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle());
    const int wanted = int(titleWidth * titleFontScale) + frameAllowance;
    // Some dialogs make their layout only when first measured, and then size themselves from it
    // when shown, ignoring a minimum width set on them: the width goes into the layout.
    (void)dialog.sizeHint();
    if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout());
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)) {
        box->addStrut(wanted);
        return;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
        return;
    }
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), wanted));
}
