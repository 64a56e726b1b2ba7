// The ClustalW runner with the real clustalw: an alignment handed back, the user argument text,
// and a run whose tool fails.
#include "BridgeGateWay/Services/ClustalService.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "RunnerTestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

namespace fs = boost::filesystem;
using namespace RunnerTests;

namespace {

ClustalService::CharRange range(const std::string& text) { return { text.data(), text.data() + text.size() }; }

TEST(Clustal, AlignsAndHandsBackTheFastaAlignment)
{
    Scratch scratch;
    const std::string sequences = ">one\nACGTACGTTTGACCA\n>two\nACGTACGTGACCA\n>three\nACGAACGTTTGACCA\n";
    std::string aligned, key;
    {
        ClustalService service(scratch.path());
        service.run(range(sequences), range(""), [&](const char* begin, const char* end, const char* runKey) {
            aligned.assign(begin, end);
            key = runKey;
        });
    }
    EXPECT_EQ(key.rfind("Clustal/Run", 0), 0u);
    EXPECT_NE(aligned.find(">one"), std::string::npos);
    EXPECT_NE(aligned.find("-"), std::string::npos) << "the shorter sequence gets a gap";
    const fs::path results = scratch / "Clustal" / key.substr(8);
    EXPECT_EQ(readFile(results / "input.fasta"), sequences);
    EXPECT_TRUE(fs::exists(results / "SUCCESS"));
    EXPECT_NE(readFile(results / "Clustal.log").find("Using \"Clustal\" version \"(2."), std::string::npos);
}

// The bare form is the one the bridge header documents (" align quiet"); it must not run ClustalW
// with "-lign" and "-uiet".
TEST(Clustal, UserArgumentText)
{
    const struct {
        const char* text;
        const char* arguments;
    } cases[] = {
        { " -gapopen=10 /type=dna", "-gapopen=10|-type=dna|" },
        { " gapopen=10 type=dna", "-gapopen=10|-type=dna|" },
        { " align quiet", "-align|-quiet|" },
        { " -align quiet", "-align|-quiet|" },
        { "-gapopen=10 -type=dna", "" },
        { "align", "" },
        { "", "" },
    };
    for (const auto& row : cases)
        EXPECT_EQ(joined(ClustalService::userArgs(range(row.text))), row.arguments) << '"' << row.text << '"';
}

TEST(Clustal, NoAlignmentWrittenFailsTheRun)
{
    Scratch scratch;
    ClustalService service(scratch.path());
    // Not FASTA nor any format ClustalW reads: it writes no alignment.
    EXPECT_THROW(service.run(range("plain words\n"), range(""), [](const char*, const char*, const char*) {}),
        Services::ExternalProcessError);
}

} // namespace
