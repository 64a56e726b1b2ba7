// libFuzzer target over what CorvantServer does with the bytes of its bridge connection: items
// read with the arrival gate's limits and turned into the events it posts. Every item the reader
// accepts must become an event carrying the item's own values; the server would otherwise end
// the link on an item the bridge is allowed to send.
#include "UI/Cluster/ArrivalGate.h"
#include "UI/Cluster/BridgeEvents.h"

#include "BridgeGateWay/BridgeItems.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The values an event must carry over from its item, read before the event takes the item's
// contents.
void checkEvent(BridgeItem& item, const BridgeEvent& event)
{
    if (auto* editor = dynamic_cast<AdvancedOptionsEditorBridgeItem*>(&item)) {
        auto* made = dynamic_cast<const AdvancedOptionsEditorBridgeEvent*>(&event);
        check(made && made->type() == static_cast<std::int32_t>(editor->type()));
    } else if (auto* companion = dynamic_cast<ExternalDataBrowserAsCompanionBridgeItem*>(&item)) {
        auto* made = dynamic_cast<const ExternalDataBrowserAsCompanionBridgeEvent*>(&event);
        check(made && made->folder() == companion->folder() && made->delay() == companion->delayMilliseconds());
    } else if (auto* browser = dynamic_cast<ExternalDataBrowserBridgeItem*>(&item)) {
        auto* made = dynamic_cast<const ExternalDataBrowserBridgeEvent*>(&event);
        check(made && made->folder() == browser->folder());
    } else if (auto* fastQc = dynamic_cast<FastQcResultsViewerBridgeItem*>(&item)) {
        auto* made = dynamic_cast<const FastQcResultsViewerBridgeEvent*>(&event);
        check(made && made->verify() == fastQc->verifyLargeSelection() &&
              made->paths().size() == fastQc->resultsPaths().size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    for (int items = 0; items < 16 && stream; ++items) {
        std::unique_ptr<BridgeItem> item;
        try {
            item = readBridgeItem(stream);
        } catch (const std::exception&) {
            break;
        }
        // A null object is a well-formed archive the arrival gate refuses, ending the link.
        if (!item)
            break;
        const bool more = item->more();
        // The contig moves into its event, so the other values are compared on a second read of
        // the same item text.
        const std::string text = bridgeItemText(*item);
        std::istringstream again(text);
        std::unique_ptr<BridgeItem> copy = readBridgeItem(again);
        std::unique_ptr<BridgeEvent> event(makeBridgeEvent(*item));
        // The bare base class reads as an item of no kind, which the arrival gate refuses.
        if (!event) {
            const BridgeItem& read = *item;
            check(typeid(read) == typeid(BridgeItem));
            break;
        }
        checkEvent(*copy, *event);
        if (!more)
            break;
    }
    return 0;
}
