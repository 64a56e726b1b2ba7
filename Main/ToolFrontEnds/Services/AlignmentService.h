// The bridge-road multiple alignment: the selected items written as FASTA under their table
// names, sent to ClustalW or MUSCLE through the bridge, the aligned FASTA applied to the items
// (strand, gaps, output order) and, after a finished run, the items gathered into one new contig
// of the project, named by the project's contig counter, tagged with the run's key and noted.
//
// One alignment service exists at a time (CurrentAlignmentService): the bridge's plain result
// callback finds it there. The aligned text is applied when the callback comes, which the
// monitor delivers on the main thread (ServiceMonitorDialog.h).
//
// A failed or cancelled run makes no contig; what the result callback already applied to the
// items stays (the items are the user's selection, edited in place).
#pragma once

#include "Main/ToolFrontEnds/Services/AlignmentNameTable.h"
#include "Main/ToolFrontEnds/Services/BasicService.h"
#include "Main/ToolFrontEnds/ServiceOptions.h"

#include <string>
#include <vector>

class AlignmentService : public BasicDataService {
public:
    AlignmentService(const std::vector<CPersistentAlignment*>& items, const std::string& argumentText);
    ~AlignmentService() override;
    AlignmentService(const AlignmentService&) = delete;
    AlignmentService& operator=(const AlignmentService&) = delete;

    ResultItemList ResultItems() const override { return {}; }
    void CheckForFailure() override;

    virtual std::string ExternalDataLocationText() const = 0;
    virtual void SetExternalDataKey(const std::string& runKey) = 0;
    virtual void StoreExternalDataKey(CPersistentAlignment& item) const = 0;

    // A new contig of the items in output order, in the project of the items' database, named
    // "Contig[nnnn]" by the project's counter, with the run key and notes; one reference is the
    // caller's. Raises a pending bridge failure first; CException -108 when no contig can be made.
    HXCounted<CPersistentAlignment> BuildContig(const std::vector<CPersistentAlignment*>& items);
    // ToolName + " generated: " + date + ", " + ExternalDataLocationText().
    std::string NotesText(const std::string& date) const;

    const std::string& FastaText() const { return fFastaText; }
    const std::string& ArgumentText() const { return fArgumentText; }
    const AlignmentNameTable& NameTable() const { return fNameTable; }

    // The bridge's result callback: sets the run key and applies the aligned text.
    static void OnAlignmentReady(const char* begin, const char* end, const char* runKey);

private:
    AlignmentNameTable fNameTable;
    std::string fFastaText;
    std::string fArgumentText;
};

// The live alignment service, or null.
AlignmentService* CurrentAlignmentService();

template <class Options>
class OptionsAlignmentService : public AlignmentService {
public:
    OptionsAlignmentService(const Options& options, const std::vector<CPersistentAlignment*>& items, const std::string& argumentText)
        : AlignmentService(items, argumentText), fOptions(options)
    {
    }
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    std::string ExternalDataLocationText() const override { return fOptions.ExternalDataKey().locationText(); }
    void SetExternalDataKey(const std::string& runKey) override { fOptions.SetExternalDataKey(::ExternalDataKey::Parse(runKey)); }
    void StoreExternalDataKey(CPersistentAlignment& item) const override { item.SetExternalDataKey(fOptions.ExternalDataKey()); }
    const Options& GetOptions() const { return fOptions; }

protected:
    Options fOptions;
};

class ClustalService : public OptionsAlignmentService<ClustalOptions> {
public:
    using OptionsAlignmentService::OptionsAlignmentService;
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    std::string ToolName() const override { return "Clustal"; }
};

class MuscleService : public OptionsAlignmentService<MuscleOptions> {
public:
    using OptionsAlignmentService::OptionsAlignmentService;
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    std::string ToolName() const override { return "MUSCLE"; }
};

// The argument text of the MUSCLE command; the library's MUSCLE runner does not read it.
inline const char* kMuscleArgumentText = "Muscle Command Line needs to be filled in.";

// Raise the exception of a missing or unsupported tool before anything is shown.
void VerifyClustalAvailable();
void VerifyMuscleAvailable();
