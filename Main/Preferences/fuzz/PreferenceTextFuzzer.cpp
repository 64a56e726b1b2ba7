// Arbitrary bytes through the preference readers of outside text: the user store's XML as the
// preference file holds it (first byte odd) and the project window's column archive (first byte
// even). Bad input must end in the built-in columns or an empty store, never a crash, a hang or a
// huge allocation; a column list that was read back is written and read again unchanged.
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CentralizedPreferenceManager& table = ThePreferenceTable();
    auto store = ExtendedAttributeStore::FromText(data[0] & 1 ? text : std::string());
    if (!store)
        return 0;
    if (!(data[0] & 1))
        store->SetString("ProjectWindowColumnSettings", text);
    table.SetUserStore(store.get());
    const std::vector<ColumnSizeInfo> columns = table.GetProjectWindowColumnSettings();
    // A list longer than the text could describe came from nowhere.
    if (columns.size() > 10 && columns.size() > text.size())
        std::abort();
    table.SetProjectWindowColumnSettings(columns);
    if (table.GetProjectWindowColumnSettings() != columns)
        std::abort();
    (void)table.GetBinningMode();
    (void)table.GetCurrentFeatureKeys();
    table.SetUserStore(nullptr);
    return 0;
}
