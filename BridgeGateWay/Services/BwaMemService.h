// A BWA-MEM alignment run: against a temporary index of a reference that Readweaver hands over
// (then a Calltally consensus goes back through the consensus-ready function), or against a
// persistent index built earlier. Both end with "sorted_alignment.bam" and its index in the
// results folder <root>/BWA/Run<id>, beside "BWA.log" and "Notes.txt".
//
// The run log is marked completed only after every step of the run has succeeded; a cancel at any
// point leaves it cancelled (no closing header, results folder removed).
#pragma once

#include "BridgeGateWay/Services/BwaTools.h"
#include "BridgeGateWay/Services/ExeArgs.h"
#include "BridgeGateWay/Services/RunnerFiles.h"
#include "BridgeGateWay/Services/SamtoolsService.h"
#include "BridgeGateWay/Services/RunnerStep.h"
#include "Utilities/Log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct BwaScores {
    std::uint32_t match = 1;
    std::uint32_t mismatch = 4;
    std::uint32_t gapOpen = 6;
    std::uint32_t gapExtension = 1;
};

class BwaMemService {
public:
    using ConsensusReady = std::function<void()>;

    BwaMemService(const std::string& referenceName, const Services::BaseCodes& referenceBases, const std::string& runId,
        const std::string& description, const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, BwaScores scores, ExeArgs arguments, ConsensusReady consensusReady);
    BwaMemService(const boost::filesystem::path& indexPath, const std::string& runId, const std::string& description,
        const boost::filesystem::path& firstReads, const boost::filesystem::path& secondReads,
        const boost::filesystem::path& root, BwaScores scores, ExeArgs arguments);
    BwaMemService(const BwaMemService&) = delete;
    BwaMemService& operator=(const BwaMemService&) = delete;

    void runWithCreateIndex();
    void runWithPersistentIndex();

    static void cancel();
    static void verifyAvailable();
    // Alignment (sorted BAM, else the SAM), then reference (the persistent index's, else the
    // run's own reference.fasta).
    static std::vector<boost::filesystem::path> tabletArgs(const boost::filesystem::path& resultsFolder);
    static Services::Terminator& terminator();

    void writeNotes(const std::string& text);
    void writeReferenceFile();
    void indexReference();
    void runAlignment();
    Services::process::args memAlignmentArgs() const;
    void invokeCallback(std::uint32_t referenceLength, ConsensusReady function);
    void consensusFromSam(std::uint32_t referenceLength) const;
    void bamifyResultingSamFile(const boost::filesystem::path& sam);

    const BwaPaths& paths() const { return runPaths; }

private:
    void finishWithBam();

    Services::TerminatorEnrollment enrollment;
    BwaCommand command;
    BwaPaths runPaths;
    mutable HXUtilities::Log log;
    std::string referenceName;
    Services::BaseCodes referenceBases;
    ConsensusReady consensusReady;
    BwaScores scores;
    ExeArgs arguments;
    std::string persistentIndex;
    std::string indexName;
    Services::SamtoolsService samtools;
};
