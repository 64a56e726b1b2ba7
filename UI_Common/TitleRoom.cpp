#include "UI_Common/TitleRoom.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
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
    // A message box sizes itself from its layout when shown and ignores a minimum width; a
    // spacer across its grid is kept.
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0,
                          1, grid->columnCount());
            return;
        }
    }
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), wanted));
}
