// One aligned segment (HSP) of a BLAST database hit, as the hit schematic draws it, and the result of a
// web BLAST job, which reads the job's ".xml", ".txt" and ".rid" files on every call.
#pragma once

#include "DeroraraduvGUI/Sessions/AnalysisHitRange.h"
#include "DeroraraduvGUI/Sessions/ServiceResult.h"
#include "Utilities/Intervals.h"

#include <string>

class HitStats {
public:
    void setBitScore(double value) { bitScoreValue = value; }
    void setEValue(double value) { eValueValue = value; }
    void setAlignmentLength(int value) { alignmentLengthValue = value; }
    // The inclusive range from..to. A minus-strand HSP (blastx/tblastx on a minus frame) gives from above
    // to; its range is the same positions in ascending order.
    void setQueryRange(int from, int to);
    void setHspNumber(int value) { hspNumberValue = value; }

    double bitScore() const { return bitScoreValue; }
    double eValue() const { return eValueValue; }
    int alignmentLength() const { return alignmentLengthValue; }
    const HXUtilities::Intervals::Interval& queryRange() const { return range; }
    int hspNumber() const { return hspNumberValue; }
    friend bool operator==(const HitStats& a, const HitStats& b);

private:
    double bitScoreValue = 0.0;
    double eValueValue = 0.0;
    int alignmentLengthValue = 0;
    HXUtilities::Intervals::Interval range;
    int hspNumberValue = 0;
};

class BlastHit : public AnalysisHitRange {
public:
    BlastHit() = default;
    BlastHit(int number, std::string id, std::string accession, std::string definition)
        : hitNumber(number), hitId(std::move(id)), hitAccession(std::move(accession)), hitDefinition(std::move(definition))
    {
    }

    void setNumber(int value) { hitNumber = value; }
    void setId(const std::string& value) { hitId = value; }
    void setAccession(const std::string& value) { hitAccession = value; }
    void setDefinition(const std::string& value) { hitDefinition = value; }
    void setStats(const HitStats& value) { stats = value; }
    // Which query of the file the hit belongs to (1 for the first); files of several queries keep
    // their hits apart by it.
    void setQueryNumber(int value) { query = value; }
    const std::string& id() const { return hitId; }
    const std::string& definition() const { return hitDefinition; }
    const HitStats& statistics() const { return stats; }
    int queryNumber() const { return query; }

    bool isValid() const override;
    bool hasExtent() const override { return !stats.queryRange().empty(); }
    int start() const override { return stats.queryRange().indexFirst(); }
    int end() const override { return stats.queryRange().indexLast(); }
    std::string label() const override { return std::to_string(hitNumber) + "-" + std::to_string(stats.hspNumber()); }
    std::string htmlDescription() const override;
    int number() const override { return hitNumber; }
    std::string accession() const override { return hitAccession; }

    // Numbers, accessions, definitions and statistics equal; the id is not compared.
    friend bool operator==(const BlastHit& a, const BlastHit& b);

private:
    int hitNumber = 0;
    std::string hitId;
    std::string hitAccession;
    std::string hitDefinition;
    HitStats stats;
    int query = 1;
};

class BlastResult : public ServiceResult {
public:
    BlastResult(std::string rid, std::string resultPath) : ServiceResult(std::move(resultPath)), requestId(std::move(rid)) {}

    std::wstring resultUrl() const override;
    std::string xmlText() const override;
    std::string plainText() const override;
    const std::string& rid() const { return requestId; }

private:
    std::string requestId;
};

// The text of a result file, or notFound when no file is there.
std::string resultFileOr(const std::string& path, const std::string& notFound);
