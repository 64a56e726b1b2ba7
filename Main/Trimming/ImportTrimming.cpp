// The trimming of imported fragments (see the header).
#include "Main/Trimming/ImportTrimming.h"

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/Trimming/MultiPhaseTrim.h"
#include "Main/Trimming/TrimEndsLog.h"

#include <algorithm>

// Picks the newly imported fragments that are due for trimming and either trims them at once or
// hands them on for a preview. The conditions live in one process-wide object, which has to be
// filled before AutoTrimImportedItems reads it; until then no fragment qualifies.
// AutoTrimImportedItems adds the preview preference and a log, and TrimImportedItems filters the
// whole batch through QualifiesForImportTrim before it changes an item.
ImportTrimConditions ReadImportTrimConditions(const std::uint8_t* legacyRecord, std::size_t size)
{
    ImportTrimConditions conditions;
    // The four flags are read together or not at all: the record must have at least 1393 bytes, so
    // one of 1392 leaves them all false.
    if (!legacyRecord || size < kImportTrimAllOffset + 4)
        return conditions;
    conditions.trimAll = legacyRecord[kImportTrimAllOffset] != 0;
    conditions.trimShort = legacyRecord[kImportTrimAllOffset + 1] != 0;
    conditions.trimWithOriginal = legacyRecord[kImportTrimAllOffset + 2] != 0;
    conditions.trimWithN = legacyRecord[kImportTrimAllOffset + 3] != 0;
    return conditions;
}

ImportTrimConditions& CurrentImportTrimConditions()
{
    static ImportTrimConditions conditions;
    return conditions;
}

TrimPreviewSink& ImportTrimPreviewSink()
{
    static TrimPreviewSink sink;
    return sink;
}

bool QualifiesForImportTrim(CPersistentAlignment& item, const ImportTrimConditions& conditions)
{
    CPersistentAlignmentData& data = *item.GetData();
    if (!data.IsFragment())
        return false;
    if (conditions.trimAll)
        return true;
    if (conditions.trimWithOriginal && data.CanRevert())
        return true;
    if (conditions.trimShort && data.GetLength(false) < 1500)
        return true;
    // Tested last because it alone has to copy out the bases. An empty item or a failed read
    // counts as holding no N.
    if (conditions.trimWithN) {
        const std::int32_t length = data.GetStoredLength(true);
        std::vector<std::uint8_t> codes(std::size_t(std::max(0, length)));
        if (length > 0 && data.ReadBases(codes.data(), 0, length, true) &&
            std::find(codes.begin(), codes.end(), std::uint8_t(15)) != codes.end())
            return true;
    }
    return false;
}

ImportTrimReport TrimImportedItems(const std::vector<CPersistentAlignment*>& items, const ImportTrimConditions& conditions,
                                   bool withPreview, TrimEndsLog& log)
{
    ImportTrimReport report;
    std::vector<CPersistentAlignment*> qualifying;
    for (CPersistentAlignment* item : items)
        if (item && QualifiesForImportTrim(*item, conditions))
            qualifying.push_back(item);
    if (qualifying.empty())
        return report;
    if (withPreview) {
        // Filled even when no sink is set, so the caller still learns which fragments were left
        // for a preview.
        report.forPreview = qualifying;
        if (ImportTrimPreviewSink())
            ImportTrimPreviewSink()(qualifying);
        return report;
    }
    const TrimPhaseSet phases = LoadTrimPhaseSet();
    for (CPersistentAlignment* item : qualifying) {
        const TrimTotals totals = RunTrimPhases(phases, *item);
        // A fragment can be named here and also counted below: the phase that would empty it ends
        // the run, but the trims of earlier phases stay applied and are logged.
        if (totals.emptied)
            report.emptied.push_back(item->GetData()->GetNameString());
        if (totals.fivePrime > 0 || totals.threePrime > 0) {
            ++report.trimmed;
            log.Add(item->GetData()->GetNameString(), totals.fivePrime, totals.threePrime);
        }
    }
    return report;
}

ImportTrimReport AutoTrimImportedItems(const std::vector<CPersistentAlignment*>& items)
{
    TrimEndsLog log = TrimEndsLog::FromPreferences();
    // "AutoTrimWithPreview" is on unless the preferences say otherwise.
    const bool withPreview = ThePreferenceTable().GetAutoTrimWithPreview();
    return TrimImportedItems(items, CurrentImportTrimConditions(), withPreview, log);
}
