/*
 * Moves the mappers' choices between three forms: the option objects a run is started with, the
 * text that describes the run, and the stored preferences. FromPreferences builds options from
 * stored values and leaves the reads and the reference paths empty, SaveAsDefaults writes the
 * storable part back, and Describe prints the values. The state they share is the preference
 * table, which each function fetches anew and tests for null, so options can also be built and
 * described without a store.
 */
#include "Main/ToolFrontEnds/Services/MappingOptions.h"

#include "Main/ToolFrontEnds/Services/BinnedOptions.h"

#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ToolFrontEnds/Services/detail/ToolPreferences.h"

#include <sstream>

namespace {

// Gives null for a code outside the table, such as 3 or 4. Describe tests for that before
// streaming, because inserting a null char pointer into an ostream is undefined.
const char* AnalysisText(std::int32_t code)
{
    switch (code) {
    case 0: return "Standard alignment";
    case 1: return "SNP-Tolerant alignment";
    case 2: return "Methylation stranded. 5'->3' both strands, no reverse complement";
    case 5: return "Methylation non-stranded. 5'->3' both strands, with reverse complement";
    case 6: return "RNA-Tolerant stranded. 5'->3' both strands, no reverse complement";
    case 7: return "RNA-Tolerant non-stranded. 5'->3' both strands, with reverse complement";
    default: return nullptr;
    }
}

// Codes 1 and 2 have no text and give null. Code 4 is also the value for which GsnapService
// returns no result items, so the two places must agree on the numbers.
const char* UnalignedText(std::int32_t code)
{
    switch (code) {
    case 0: return "No unaligned reads";
    case 3: return "Aligned reads as SAM, unaligned reads as FASTA/FASTQ";
    case 4: return "Unaligned reads only as FASTA/FASTQ";
    default: return nullptr;
    }
}

} // namespace

// Lets `save` store a whole set of options while the viewer choice stays as it was. If the table
// holds viewer 2 and the options being saved carry 0, the table ends at 2 again.
void SaveKeepingViewerPreference(const std::function<void()>& save)
{
    CentralizedPreferenceManager* table = ServicePreferenceTable();
    if (!table) {
        save();
        return;
    }
    // Must be read before save() runs, since afterwards the table may already hold the viewer of
    // the saved options.
    const std::int32_t viewer = table->GetViewGsnapResultsUsing();
    save();
    table->SetViewGsnapResultsUsing(viewer);
}

GsnapOptions::GsnapOptions(const Path& inputFolder, const Path& databasePath, const ReadsInput& reads, const Path& snpFile,
                           std::int32_t viewer, std::int32_t qualityEncoding, std::int32_t analysisType,
                           std::int32_t unalignedReadsOption, std::uint32_t insertThreshold, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fDatabasePath(databasePath), fReads(reads), fSnpFile(snpFile),
      fInsertThreshold(insertThreshold), fViewer(viewer), fQualityEncoding(qualityEncoding), fAnalysisType(analysisType),
      fUnalignedReadsOption(unalignedReadsOption)
{
}

// The reads, database path and SNP file belong to one run and are not stored. The braced values
// are matched by position, so swapping two of the neighbouring integers would still compile.
void GsnapOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetGsnapOptions(
            {InputFolder(), fViewer, fQualityEncoding, fAnalysisType, fUnalignedReadsOption, std::int32_t(fInsertThreshold)});
}

// The last line has no newline because RunDescription adds one behind it. The viewer and the
// database path are left out; the service names the database or reference on a line ahead of this
// text.
std::string GsnapOptions::Describe() const
{
    std::ostringstream text;
    text << fReads.FilesDescription() << '\n';
    // Every value other than 2 prints as Illumina, even one no dialog offers.
    text << "Quality encoding: " << (fQualityEncoding == 2 ? "Sanger Standard" : "Illumina") << '\n';
    text << "Additional analysis: ";
    if (const char* analysis = AnalysisText(fAnalysisType))
        text << analysis << '\n';
    if (!fSnpFile.empty())
        text << "SNP file: " << fSnpFile.utf8() << '\n';
    text << "Unaligned reads option: ";
    if (const char* unaligned = UnalignedText(fUnalignedReadsOption))
        text << unaligned << '\n';
    text << "Insert threshold: " << fInsertThreshold;
    return text.str();
}

void GsnapOptions::ResetPreferencesToDefaults(bool viewerToo)
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetGsnapOptions(viewerToo);
}

GsnapOptions GsnapOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    // Without a table the input folder becomes the sample data folder, and the other fields keep
    // whatever GsnapOptionValues initialises them to.
    const GsnapOptionValues values = table ? table->GetGsnapOptions() : GsnapOptionValues{SampleDataFolderPath()};
    return GsnapOptions(values.inputFolder, Path(), ReadsInput{}, Path(), values.viewer, values.qualityEncoding,
                        values.analysisType, values.unalignedReadsOption, std::uint32_t(values.insertThreshold),
                        ServiceSettings("GSNAP", rootFolder));
}

BwaMemOptions::BwaMemOptions(const Path& inputFolder, const Path& indexPath, const ReadsInput& reads, std::int32_t matchScore,
                             std::int32_t mismatchPenalty, std::int32_t gapOpenPenalty, std::int32_t gapExtensionPenalty,
                             std::int32_t insertFilter, std::int32_t viewResultsUsing, const ServiceSettings& settings)
    : ServiceOptions(settings, inputFolder), fIndexPath(indexPath), fReads(reads), fMatchScore(matchScore),
      fMismatchPenalty(mismatchPenalty), fGapOpenPenalty(gapOpenPenalty), fGapExtensionPenalty(gapExtensionPenalty),
      fInsertFilter(insertFilter), fViewResultsUsing(viewResultsUsing)
{
}

// Stores the scores, filter and viewer by position, in the same order as the member list; the
// index path and the reads are not stored.
void BwaMemOptions::SaveAsDefaults()
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->SetBwaMemOptions({InputFolder(), fMatchScore, fMismatchPenalty, fGapOpenPenalty, fGapExtensionPenalty,
                                      fInsertFilter, fViewResultsUsing});
}

std::string BwaMemOptions::Describe() const
{
    std::ostringstream text;
    text << fReads.FilesDescription() << '\n'
         << "Match score: " << fMatchScore << '\n'
         << "Mismatch penalty: " << fMismatchPenalty << '\n'
         << "Gap open penalty: " << fGapOpenPenalty << '\n'
         << "Gap extension penalty: " << fGapExtensionPenalty << '\n'
         << "Insert filter: " << fInsertFilter;
    return text.str();
}

void BwaMemOptions::ResetPreferences(bool viewerToo)
{
    if (CentralizedPreferenceManager* table = ServicePreferenceTable())
        table->ResetBwaMemOptions(viewerToo);
}

// The stored insertThreshold becomes the insert filter here. It stays signed in the options, and
// BwaMemService raises a negative one to 0 when it is asked for its threshold.
BwaMemOptions BwaMemOptions::FromPreferences(const Path& rootFolder)
{
    const CentralizedPreferenceManager* table = ServicePreferenceTable();
    const BwaMemOptionValues values = table ? table->GetBwaMemOptions() : BwaMemOptionValues{SampleDataFolderPath()};
    return BwaMemOptions(values.inputFolder, Path(), ReadsInput{}, values.matchScore, values.mismatchPenalty,
                         values.gapOpenPenalty, values.gapExtensionPenalty, values.insertThreshold, values.viewer,
                         ServiceSettings(DefaultName(), rootFolder));
}
