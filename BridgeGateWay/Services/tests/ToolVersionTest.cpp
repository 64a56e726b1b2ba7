// Labelled tool versions: the grammar, the comparison with its suffix rule, and the real samtools
// and bwa probes.
#include "BridgeGateWay/Services/BwaTools.h"
#include "BridgeGateWay/Services/Exceptions.h"
#include "BridgeGateWay/Services/ToolProbe.h"
#include "BridgeGateWay/Services/ToolVersion.h"

#include <gtest/gtest.h>

#include <chrono>

using Services::ToolVersion;

namespace {

// Checks version handling in two stages: tables first, real programs after. The tables pass text
// to parseLabelledVersion and ready-made versions to BwaCommand::validate, so they need nothing
// installed. The later tests construct SamtoolsCommand and BwaCommand on programs under /usr/bin,
// where construction itself runs the probe and throws on failure. The last one calls
// readToolOutput directly with a short time limit.
struct VersionParseCase {
    const char* name;
    const char* text;
    const char* label;
    ToolVersion expected;
};

class LabelledVersionParse : public testing::TestWithParam<VersionParseCase> { };

TEST_P(LabelledVersionParse, Reads)
{
    // Numbers and suffix are compared together. An expected {} is a default ToolVersion, which is
    // the answer for text without a usable version; parsing does not throw for it.
    EXPECT_EQ(Services::parseLabelledVersion(GetParam().text, GetParam().label), GetParam().expected);
}

// The suffix is everything after the third number up to the line end: "1.16.1 (using htslib
// 1.16)\r\n" gives 1, 16, 1 and " (using htslib 1.16)", leading space kept and carriage return
// dropped. 4294967296 is one more than 32 unsigned bits hold, and the whole version is then
// rejected instead of wrapping to 0.
INSTANTIATE_TEST_SUITE_P(Texts, LabelledVersionParse,
    testing::Values(VersionParseCase { "CufflinksPlain", "cufflinks v2.2.1\nlinked against Boost\n", "cufflinks v", { 2, 2, 1, "" } },
        VersionParseCase { "SamtoolsSuffix", "Program: samtools\nVersion: 0.1.19-44428cd\n", "Version: ", { 0, 1, 19, "-44428cd" } },
        VersionParseCase { "SuffixKeepsSpaces", "Version: 1.16.1 (using htslib 1.16)\r\nUsage", "Version: ", { 1, 16, 1, " (using htslib 1.16)" } },
        VersionParseCase { "BwaRevision", "Version: 0.7.12-r1039\r", "Version: ", { 0, 7, 12, "-r1039" } },
        VersionParseCase { "TwoNumbersOnly", "Version: 1.2 (htslib)\n", "Version: ", {} },
        VersionParseCase { "LabelCaseMatters", "Cufflinks v2.2.1\n", "cufflinks v", {} },
        VersionParseCase { "NoLabel", "usage: tool [options]\n", "Version: ", {} },
        VersionParseCase { "TooLargeNumber", "Version: 4294967296.1.1\n", "Version: ", {} },
        VersionParseCase { "OnlyFirstLabelTried", "Version: x\nVersion: 1.2.3\n", "Version: ", {} },
        VersionParseCase { "EndsAfterPatch", "Version: 0.7.17", "Version: ", { 0, 7, 17, "" } }),
    [](const testing::TestParamInfo<VersionParseCase>& info) { return std::string(info.param.name); });

struct CompareCase {
    const char* name;
    ToolVersion detected;
    bool passesBwaMinimum;
};

class BwaMinimum : public testing::TestWithParam<CompareCase> { };

TEST_P(BwaMinimum, Compares)
{
    // validate has no result to inspect: acceptance is a plain return and refusal is
    // UnsupportedVersion.
    if (GetParam().passesBwaMinimum)
        EXPECT_NO_THROW(BwaCommand::validate(BwaCommand::supportedVersion(), GetParam().detected));
    else
        EXPECT_THROW(BwaCommand::validate(BwaCommand::supportedVersion(), GetParam().detected), Services::UnsupportedVersion);
}

// Patch numbers compare as numbers: 12 passes although "12" sorts before "5" as text. The suffix
// decides only when the numbers tie, so 0.7.6 without one passes while 0.7.5 without one fails.
INSTANTIATE_TEST_SUITE_P(Versions, BwaMinimum,
    testing::Values(CompareCase { "SuffixSortsAfter", { 0, 7, 5, "a-r405" }, true },
        CompareCase { "HigherPatch", { 0, 7, 12, "-r1039" }, true }, CompareCase { "NoSuffixIsBelow", { 0, 7, 5, "" }, false },
        CompareCase { "LowerPatch", { 0, 7, 4, "-r385" }, false }, CompareCase { "Unreadable", {}, false },
        CompareCase { "NewerWithoutSuffix", { 0, 7, 6, "" }, true }),
    [](const testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

TEST(RealToolVersions, InstalledSamtoolsAndBwaPass)
{
    const Services::SamtoolsCommand samtools("/usr/bin/samtools", Services::SamtoolsCommand::supportedVersion());
    EXPECT_GE(samtools.detected().major, 1u);
    EXPECT_TRUE(samtools.sortNeedsOutputOption());
    const BwaCommand bwa("/usr/bin/bwa", BwaCommand::supportedVersion());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(bwa.detectedVersionString().rfind("0.7.", 0), 0u) << bwa.detectedVersionString();
}

TEST(RealToolVersions, MissingOrSilentTools)
{
    // Samtools failures have their own exception types, while bwa reports a missing program with
    // the general ExternalProcessNotFound.
    EXPECT_THROW(Services::SamtoolsCommand("/nonexistent/samtools", Services::SamtoolsCommand::supportedVersion()),
        Services::SamToolsExternalProcessNotFound);
    // A program that prints nothing on its standard error reads as an unsupported version.
    EXPECT_THROW(Services::SamtoolsCommand("/usr/bin/true", Services::SamtoolsCommand::supportedVersion()),
        Services::SamToolsUnsupportedVersion);
    EXPECT_THROW(BwaCommand("/nonexistent/bwa", BwaCommand::supportedVersion()), Services::ExternalProcessNotFound);
}

TEST(RealToolVersions, ProbeOfAToolThatNeverEndsIsTimeLimited)
{
    // "sleep" keeps its standard error open and never prints a version; the probe must give up.
    const auto started = std::chrono::steady_clock::now();
    // The limit is 300 ms and the child would run for 60 s. The 10 s bound below leaves room for a
    // slow machine yet still shows that the probe did not wait for the child to end.
    const std::string output = Services::readToolOutput("/usr/bin/sleep", { "60" }, Services::ProbedStream::StandardError,
        std::chrono::milliseconds(300));
    // Running out of time yields empty output, not an exception.
    EXPECT_EQ(output, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

} // namespace
