// The mtDNA profile import file for the national DNA index (CODISmp, syntax version 4.1): one
// validated profile of a mitochondrial comparison against the revised Cambridge reference, as the
// stretches of the reference it covers ("fragments") and, in each, the sites where it differs
// with its base there.
//
// A site belongs to the first fragment that holds its position; a difference outside every
// fragment is not exported. A profile with no differences gives fragments without sequences, and
// one that covers nothing gives no fragment at all.
#pragma once

#include "Main/FileFormats/Export/CMF41MetaData.h"
#include "Main/FileFormats/Export/DateTimeFields.h"
#include "Main/Variance/CDifference.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CAmbiguityMgr;

class MitoProfileExport {
public:
    struct Fragment {
        RangeList range; // one stretch
        std::vector<const CDifference*> sites;
    };

    // The profile is one compared item of the collection; the metadata is borrowed and must
    // outlive the export. referenceText is the rCRS text the validation compared against.
    MitoProfileExport(const CDifferenceCollection& collection, CPersistentAlignment* profile, const CMF41MetaData& metadata,
                      const DateTimeFields& timeStamp, bool rcrsValidated, std::string referenceText);
    ~MitoProfileExport();

    const std::vector<Fragment>& GetFragments() const { return fFragments; }
    void Write(std::ostream& out);
    // Written under a scratch name and renamed (see WriteReportFile).
    void WriteFile(const std::filesystem::path& path);

private:
    void BuildFragments(const CDifferenceCollection& collection, CPersistentAlignment* profile);
    char LetterFor(std::uint8_t code);

    std::unique_ptr<CAmbiguityMgr> fAmbiguities;
    std::vector<Fragment> fFragments;
    const CMF41MetaData& fMetadata;
    DateTimeFields fTimeStamp;
    bool fRcrsValidated;
    std::string fReferenceText;
};
