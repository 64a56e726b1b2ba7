// The end trimming of newly imported fragments: which fragments qualify under the four
// trim-on-import preferences, and their trimming, at once with the trim history file or handed to
// the trim window for a preview.
//
// A fragment the phases would empty is left untrimmed and named in the report, so that the import
// can tell the user rather than leave a zero-length read behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPersistentAlignment;
class TrimEndsLog;

// Bytes 1389 to 1392 of the legacy preference record: trim every imported fragment, those shorter
// than 1500 bases, those with revertible original data, those holding an N. All off by default.
struct ImportTrimConditions {
    bool trimAll = false;
    bool trimShort = false;
    bool trimWithOriginal = false;
    bool trimWithN = false;
};
inline constexpr std::size_t kImportTrimAllOffset = 1389;

// The conditions as the legacy record's bytes hold them (the record's bytes from offset 0).
ImportTrimConditions ReadImportTrimConditions(const std::uint8_t* legacyRecord, std::size_t size);
// The process's conditions: the preference manager stores them when it loads or the user changes
// them; the import reads them.
ImportTrimConditions& CurrentImportTrimConditions();

bool QualifiesForImportTrim(CPersistentAlignment& item, const ImportTrimConditions& conditions);

struct ImportTrimReport {
    std::int32_t trimmed = 0;               // fragments trimmed at once
    std::vector<std::string> emptied;       // fragments the phases would have emptied, left as they were
    std::vector<CPersistentAlignment*> forPreview; // handed to the trim window
};

// Where previewed fragments go: the trim window's add operation when the application has one.
using TrimPreviewSink = std::function<void(const std::vector<CPersistentAlignment*>&)>;
TrimPreviewSink& ImportTrimPreviewSink();

// Trims the qualifying fragments among the items: with `withPreview`, hands them to the preview
// sink (none set: they are left untrimmed, for the user to trim with a preview later); otherwise
// runs the stored phases on each and writes every trim to the log.
ImportTrimReport TrimImportedItems(const std::vector<CPersistentAlignment*>& items, const ImportTrimConditions& conditions,
                                   bool withPreview, TrimEndsLog& log);

// The import's one call after a batch of files: the current conditions, the preference
// "AutoTrimWithPreview" and a trim log from the preferences. Returns the report.
ImportTrimReport AutoTrimImportedItems(const std::vector<CPersistentAlignment*>& items);
