// The project window's feature commands: the feature listing windows of the selected fragments
// (11555) and the feature editor of the first selected item (3600).
#include "Main/Application/ProjectCommands/ProjectWindowCommands.h"

#include "Main/Application/CProjectGelsDoc.h"
#include "Main/ContigModel/CDataToUIInterface.h"
#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/Dialogs/FeatureEditorDialog.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/UI/Quickdraw.h"

#include <string>

namespace ProjectWindowCommands {

std::int32_t CountFragments(const CAlignmentList& items)
{
    std::int32_t count = 0;
    for (const auto& item : items)
        if (item && item->GetData()->IsFragment())
            ++count;
    return count;
}

std::string FeatureListingQuestion(std::int32_t fragments)
{
    std::string text = "Do you want to open a feature listing window for each of the " + std::to_string(fragments) +
                       " selected sequences?";
    if (text.size() > 255)
        text.resize(255);
    return text;
}

bool ConfirmFeatureListingWindows(std::int32_t fragments)
{
    if (fragments < 6)
        return true;
    return StandardAlertFromString(kAlertCautionAlert, true, true, FeatureListingQuestion(fragments));
}

Point FeatureListingPosition(Point base, std::int32_t counter)
{
    const std::int32_t step = 40 * (counter / 2);
    Point where{};
    where.h = SInt16(base.h + step + (counter % 2 == 1 ? 275 : 0));
    where.v = SInt16(base.v + step);
    return where;
}

void OpenFeatureListings(CProjectGelsDoc& document)
{
    // Containers are not expanded: a contig's or refrigerator's fragments get no windows of their own.
    const CAlignmentList items = SelectedItems(document);
    if (!ConfirmFeatureListingWindows(CountFragments(items)))
        return;
    const Rect screen = Platform::ScreenBounds();
    const Point base{50, SInt16(screen.left + 7)};
    std::int32_t counter = 0;
    for (const auto& item : items) {
        if (item && item->GetData()->IsFragment())
            item->Windows().ShowFeatureListAt(FeatureListingPosition(base, counter));
        ++counter;
    }
}

void EditFeaturesOfSelection(CProjectGelsDoc& document)
{
    const CAlignmentList items = SelectedItems(document);
    if (items.GetCount() < 1 || !items.GetAt(1))
        return;
    // The editor refuses an item without bases and asks its own questions.
    OpenFeatureEditorDialog(items.GetAt(1), &document, nullptr);
}

} // namespace ProjectWindowCommands
