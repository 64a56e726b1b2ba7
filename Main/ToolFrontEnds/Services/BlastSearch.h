// A web BLAST query: the bases of a project item (or a stretch of it, at most 7800 bases) and a
// job title made of the item's name, carried in the URL that the user's browser opens at NCBI's
// BLAST service. Nothing is sent from here: the caller hands the URL to the system's launcher.
//
// The URL holds only letters, digits, "-" and the query's fixed punctuation: the bases become
// IUPAC letters ("-" for a gap) and every other character of the name becomes "-".
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"

#include <cstdint>
#include <string>

class BlastSearch {
public:
    static constexpr std::int32_t kMaximumQueryBases = 7800;
    // The service's address, ending with "/"; a setting whose default is NCBI's.
    static std::string& ServiceAddress();

    explicit BlastSearch(const CPersistentAlignment& item);
    // [first, end) of the item's kept bases.
    BlastSearch(const CPersistentAlignment& item, std::int32_t first, std::int32_t end);
    virtual ~BlastSearch() = default;

    virtual std::string QueryUrl() const;
    const std::string& QueryLetters() const { return fQuery; }
    const std::string& JobTitle() const { return fTitle; }

private:
    void SetQueryBases(const CPersistentAlignment& item, std::int32_t first, std::int32_t end);

    std::string fQuery;
    std::string fTitle;
};
