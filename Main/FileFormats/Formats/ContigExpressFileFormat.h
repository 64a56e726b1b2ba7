// ContigExpress project import (".cep", import only): the registry's format and the data holder
// that turns what the grammar (Main/FileFormats/Exchange/ContigExpressGrammar.h) delivers into
// project items: a fragment for each completed fragment record, with its edit history undone for
// the original data (called bases, confidences, trace) and kept for the current data; a contig for
// each contig record that places at least two known fragments, holding copies of them.
//
// Problems of single fragments and contigs never stop the import: they are collected and written
// to the user notices after it. A file whose structure breaks off is refused whole, with the line
// of the break, rather than imported up to the break without a word; an edit that
// points outside its fragment's bases or confidences is refused the same way, one outside the
// trace costs the fragment its trace.
#pragma once

#include "Main/FileFormats/Exchange/ContigExpressGrammar.h"
#include "Main/FileFormats/Formats/FeatureImport.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FormatItems.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAlignmentDataList;
class CAmbiguityMgr;
class CHXNeoDatabase;

class ContigExpressData {
public:
    // Parses the text at once, building items as their records complete. fileName is the file's
    // name without its extension; path names the file in error messages.
    ContigExpressData(CHXNeoDatabase* database, std::string fileName, std::string path, std::string_view text);
    ~ContigExpressData();
    ContigExpressData(const ContigExpressData&) = delete;
    ContigExpressData& operator=(const ContigExpressData&) = delete;

    // The loose fragments in ascending id order, then the contigs in file order; empties the holder.
    std::vector<ItemData> TakeItems();
    // Writes the problem blocks to the user notices; nothing when there were none.
    void ReportProblems() const;

    const std::vector<std::string>& InvalidFragments() const { return fInvalidFragments; }
    const std::vector<std::string>& InvalidChromatograms() const { return fInvalidChromatograms; }
    const std::vector<std::string>& InconsistentChromatograms() const { return fInconsistentChromatograms; }
    const std::vector<ContigExpress::Contig>& ProblemContigs() const { return fProblemContigs; }

private:
    struct FragmentEntry {
        ItemData item;
        bool placed = false;
    };

    void BeginFragment(const ContigExpress::IdNameAndComment& identity);
    void SetSequenceText(const std::string& text);
    void SetQualityValues(const std::vector<std::uint8_t>& values);
    void SetChromatogram(const ContigExpress::ChromatogramValues& values);
    void AddFeature(const ContigExpress::Feature& feature);
    void EndFragment();
    void AddContig(const ContigExpress::Contig& contig);
    void ResetFragment();
    void StoreBases(CPersistentAlignmentData& item);
    void StoreOriginalData(CPersistentAlignmentData& item, bool usableTrace);
    void StoreTrace(CPersistentAlignmentData& item);
    void ReportContig(const ContigExpress::Contig& contig) const;

    CHXNeoDatabase* fDatabase;
    std::unique_ptr<CAmbiguityMgr> fCodes;
    std::string fFileName;
    std::string fPath;

    std::vector<ItemData> fContigs;
    std::map<std::uint32_t, FragmentEntry> fFragments;

    bool fOpen = false;
    ContigExpress::IdNameAndComment fIdentity;
    std::string fBases, fOriginalBases;
    std::vector<std::uint8_t> fConfidences, fOriginalConfidences;
    ContigExpress::ChromatogramValues fTrace;
    std::vector<ContigExpress::Feature> fFeatures;
    std::vector<std::shared_ptr<const ContigExpress::FragmentOperation>> fOperations;
    ContigExpress::Topology fTopology = ContigExpress::kLinear;

    std::vector<std::string> fInvalidFragments, fInvalidChromatograms, fInconsistentChromatograms;
    std::vector<ContigExpress::Contig> fProblemContigs;
};

// One feature as a feature import record: its key by code ("Unknown" for none), location,
// qualifiers and, when there is one, the note.
FeatureImportRecord MakeFeatureImportRecord(const ContigExpress::Feature& feature);

// Moves the features (given on the bases before the edits) along with the operations, in order:
// an insertion shifts what lies after it and widens what spans it, a deletion shifts what follows
// and shortens what it cuts; a feature deleted whole is dropped.
void FollowEdits(const std::vector<std::shared_ptr<const ContigExpress::FragmentOperation>>& operations,
                 std::vector<ImportedFeature>& features);
