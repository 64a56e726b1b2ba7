#include "Main/Chromatograms/TraceDisplaySettings.h"

#include "Main/ContigModel/CPersistentAlignment.h"

#include <map>
#include <memory>

namespace {

// One entry per item, watching it so that an item's address reused after its deletion never
// finds the settings of the item that went.
class SettingsEntry : public CDeleteWatcher {
public:
    void SubjectDeleted() override;
    CPersistentAlignment* item = nullptr;
    TraceDisplaySettings settings;
};

std::map<CPersistentAlignment*, std::unique_ptr<SettingsEntry>>& Entries()
{
    // Never destroyed: items still loaded at exit would otherwise be told of entries already gone.
    static auto* entries = new std::map<CPersistentAlignment*, std::unique_ptr<SettingsEntry>>;
    return *entries;
}

void SettingsEntry::SubjectDeleted()
{
    // Erasing deletes this entry: nothing of it is touched afterwards.
    Entries().erase(item);
}

} // namespace

TraceDisplaySettings& TraceSettingsOf(CPersistentAlignment& item)
{
    auto& entries = Entries();
    auto found = entries.find(&item);
    if (found == entries.end()) {
        auto entry = std::make_unique<SettingsEntry>();
        entry->item = &item;
        item.AddWatcher(entry.get());
        found = entries.emplace(&item, std::move(entry)).first;
    }
    return found->second->settings;
}

std::size_t CountItemsWithTraceSettings() { return Entries().size(); }
