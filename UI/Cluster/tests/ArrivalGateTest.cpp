#include "UI/Cluster/ArrivalGate.h"

#include "BridgeGateWay/BridgeItems.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "UI/Cluster/BridgeEvents.h"
#include "UI/Cluster/tests/LocalListener.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

#include <istream>
#include <memory>
#include <streambuf>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string itemsFolder = RW_BRIDGE_ITEMS_DIR;

std::string goldenItem(const std::string& name)
{
    return readWholeFile(itemsFolder + "/" + name);
}

// Runs the gate against a peer that sends the bytes and closes; returns the posted events.
class GateRun {
public:
    explicit GateRun(const std::string& bytes, bool closeAfterSending = true)
    {
        LocalListener peer;
        auto link = std::make_shared<ArrivalGateLink>([this](QEvent* event) {
            std::lock_guard<std::mutex> lock(mutex);
            events.emplace_back(event);
        });
        std::thread gate(runArrivalGate, AddressAndPort::make("127.0.0.1", peer.port), link);
        if (peer.accept()) {
            peer.send(bytes);
            if (closeAfterSending)
                peer.closeConnection();
        }
        if (!closeAfterSending)
            link->stop();
        gate.join();
    }

    // The text of a final reading error, for failure messages.
    std::string failure() const
    {
        for (const auto& event : events)
            if (auto* failed = dynamic_cast<const ArrivalGateExceptionBridgeEvent*>(event.get()))
                return failed->what();
        return {};
    }

    template <class Event>
    const Event* at(std::size_t index) const
    {
        return index < events.size() ? dynamic_cast<const Event*>(events[index].get()) : nullptr;
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<QEvent>> events;
};

TEST(ArrivalGateTest, EveryGoldenItemBecomesItsEventWithItsFields)
{
    const std::string exitItem = goldenItem("exit_server.txt");
    {
        GateRun run(goldenItem("advanced_options_gsnap.txt") + goldenItem("external_data_browser.txt")
                    + goldenItem("external_data_browser_as_companion.txt") + goldenItem("open_ambiguity_helper.txt")
                    + goldenItem("fastqc_two_paths.txt") + goldenItem("external_data_browser_odd_path.txt")
                    + goldenItem("contig_trim_ends_with_contig.txt") + goldenItem("contig_insert_empty.txt") + exitItem
                    + "anything after the exit item is never read");
        ASSERT_EQ(run.events.size(), 9u) << run.failure();
        ASSERT_TRUE(run.at<AdvancedOptionsEditorBridgeEvent>(0));
        EXPECT_EQ(run.at<AdvancedOptionsEditorBridgeEvent>(0)->type(), 5);
        ASSERT_TRUE(run.at<ExternalDataBrowserBridgeEvent>(1));
        EXPECT_EQ(run.at<ExternalDataBrowserBridgeEvent>(1)->folder(), "/tmp/Run 7");
        ASSERT_TRUE(run.at<ExternalDataBrowserAsCompanionBridgeEvent>(2));
        EXPECT_EQ(run.at<ExternalDataBrowserAsCompanionBridgeEvent>(2)->folder(), "/tmp/Run 7");
        EXPECT_EQ(run.at<ExternalDataBrowserAsCompanionBridgeEvent>(2)->delay(), 2000u);
        EXPECT_TRUE(run.at<OpenAmbiguityHelperBridgeEvent>(3));
        ASSERT_TRUE(run.at<FastQcResultsViewerBridgeEvent>(4));
        EXPECT_TRUE(run.at<FastQcResultsViewerBridgeEvent>(4)->verify());
        EXPECT_EQ(run.at<FastQcResultsViewerBridgeEvent>(4)->paths(),
                  (std::vector<std::string> {"/tmp/a_fastqc", "/tmp/b_fastqc"}));
        ASSERT_TRUE(run.at<ExternalDataBrowserBridgeEvent>(5));
        EXPECT_EQ(run.at<ExternalDataBrowserBridgeEvent>(5)->folder(), "/tmp/J\xc3\xb6ns\nrun 2");
        ASSERT_TRUE(run.at<ContigInsertBridgeEvent>(6)) << "a trim-ends item inserts its contig";
        ASSERT_FALSE(run.at<ContigInsertBridgeEvent>(6)->empty());
        EXPECT_EQ(run.at<ContigInsertBridgeEvent>(6)->peekContig()->name(), "Contig 1");
        ASSERT_TRUE(run.at<ContigInsertBridgeEvent>(7));
        EXPECT_TRUE(run.at<ContigInsertBridgeEvent>(7)->empty());
        EXPECT_TRUE(run.at<ExitServerBridgeEvent>(8));
    }
}

struct EndCase {
    const char* name;
    std::string bytes;
    bool endsWithException; // else with ExitServerBridgeEvent
};

class ArrivalGateEndTest : public ::testing::TestWithParam<EndCase> { };

TEST_P(ArrivalGateEndTest, EndsWithExactlyOneFinalEvent)
{
    GateRun run(GetParam().bytes);
    ASSERT_FALSE(run.events.empty());
    const std::size_t last = run.events.size() - 1;
    if (GetParam().endsWithException)
        EXPECT_TRUE(run.at<ArrivalGateExceptionBridgeEvent>(last));
    else
        EXPECT_TRUE(run.at<ExitServerBridgeEvent>(last));
    for (std::size_t i = 0; i < last; ++i) {
        EXPECT_FALSE(run.at<ArrivalGateExceptionBridgeEvent>(i));
        EXPECT_FALSE(run.at<ExitServerBridgeEvent>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ArrivalGateEndTest,
    ::testing::Values(EndCase {"exitItem", goldenItem("exit_server.txt"), false},
                      EndCase {"closedWithoutExit", goldenItem("open_ambiguity_helper.txt"), true},
                      EndCase {"closedAtOnce", "", true},
                      EndCase {"garbage", "GET / HTTP/1.1\r\n\r\n", true},
                      EndCase {"otherArchiveVersion", "22 serialization::archive 18 3 1 0\n0 1 0\n1\n", true},
                      EndCase {"unknownClassNumber", "22 serialization::archive 9 11 1 0\n0 1 0\n1\n", true},
                      EndCase {"hugeStringLength", "22 serialization::archive 9 4 1 0\n0 1 0\n1 99999999999 x\n", true},
                      EndCase {"hugePathCount", "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 4000000000 0 1 x 1\n",
                               true},
                      // Within the size a large contig item may have, beyond any count or length one holds.
                      EndCase {"stringLengthOverTheCountLimit",
                               "22 serialization::archive 9 4 1 0\n0 1 0\n1 16777217 x\n", true},
                      EndCase {"pathCountOverTheCountLimit",
                               "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 500000000 0 1 x 1\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A contig of 10^4 reads of 100 bases (an item of about 8 MB) arrives whole, and the link goes on.
TEST(ArrivalGateTest, ALargeContigArrives)
{
    constexpr int reads = 10000;
    auto contig = std::make_unique<HXModel::Contig>();
    contig->setName("large", true);
    for (int index = 0; index < reads; ++index) {
        std::string letters(100, 'A');
        for (std::size_t position = 0; position < letters.size(); ++position)
            letters[position] = "ACGT"[(index * 7 + position * 3 + position / 5) % 4];
        auto* fragment = new HXModel::Fragment(letters, index % 2 == 0, index * 2, false);
        fragment->setName("read" + std::to_string(index), true);
        contig->push_back(*fragment, index * 2);
    }
    contig->calculateConsensus();
    std::unique_ptr<HXModel::Contig> sent(std::move(contig));
    const std::string item = bridgeItemText(ContigInsertBridgeItem(sent));
    ASSERT_GT(item.size(), defaultBridgeItemLimit);

    GateRun run(item + goldenItem("exit_server.txt"));
    ASSERT_EQ(run.events.size(), 2u) << run.failure();
    ASSERT_TRUE(run.at<ContigInsertBridgeEvent>(0));
    const HXModel::Contig* arrived = run.at<ContigInsertBridgeEvent>(0)->peekContig();
    ASSERT_TRUE(arrived);
    ASSERT_EQ(arrived->fragmentCount(), std::size_t(reads));
    EXPECT_EQ(arrived->fragments().back()->name(), "read9999");
    EXPECT_EQ(arrived->fragments().back()->contigOffset(), 2 * (reads - 1));
    EXPECT_TRUE(run.at<ExitServerBridgeEvent>(1));
}

// The bytes the allocator has handed out and not taken back, as far as it tells.
std::size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The first bytes of an item and then the wait for the rest: when the reader asks for bytes that
// have not come, the memory it holds is noted and the stream ends.
class ArrivedSoFar : public std::streambuf {
public:
    explicit ArrivedSoFar(std::string bytes) : bytes(std::move(bytes))
    {
        setg(this->bytes.data(), this->bytes.data(), this->bytes.data() + this->bytes.size());
    }
    std::size_t heldWhileWaiting = 0;
    bool waited = false;

protected:
    int_type underflow() override
    {
        if (!waited)
            heldWhileWaiting = allocatedBytes();
        waited = true;
        return traits_type::eof();
    }

private:
    std::string bytes;
};

// Items of a few dozen bytes whose counts are as large as the gate accepts, cut off where the
// elements would begin: the reader holds no more than a little while it waits for them. The
// library's loader would make every announced element first (512 MB of empty strings for the
// paths, 16 MB for the string) before a byte of them had arrived.
TEST(ArrivalGateTest, AnnouncedCountsAllocateOnlyAsTheElementsArrive)
{
    const std::string largest = std::to_string(arrivalItemCountLimit - 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"paths", "22 serialization::archive 9 8 1 0\n0 1 0\n1 0 0 " + largest + " 0 13 /tmp/a_fastqc "},
        {"string", "22 serialization::archive 9 4 1 0\n0 1 0\n1 " + largest + " /tmp"},
    };
    for (const auto& row : cases) {
        ArrivedSoFar arrived(row.bytes);
        std::istream stream(&arrived);
        const std::size_t before = allocatedBytes();
        EXPECT_ANY_THROW(readBridgeItem(stream, arrivalItemByteLimit, arrivalItemCountLimit)) << row.name;
        ASSERT_TRUE(arrived.waited) << row.name;
        EXPECT_LT(arrived.heldWhileWaiting, before + (std::size_t(1) << 20))
            << row.name << ": " << row.bytes.size() << " bytes of item held " << arrived.heldWhileWaiting - before
            << " bytes while waiting for the rest";
    }
}

// Every prefix of every golden item, cut at each byte: the gate never crashes, and ends with its
// one final event.
TEST(ArrivalGateTest, TruncationAtEveryByteEndsTheGateCleanly)
{
    for (const char* name : {"advanced_options_gsnap.txt", "contig_trim_ends_with_contig.txt",
                             "external_data_browser_as_companion.txt", "fastqc_two_paths.txt", "exit_server.txt"}) {
        const std::string item = goldenItem(name);
        for (std::size_t cut = 0; cut < item.size(); ++cut) {
            GateRun run(item.substr(0, cut));
            ASSERT_FALSE(run.events.empty()) << name << " cut at " << cut;
            const std::size_t last = run.events.size() - 1;
            EXPECT_TRUE(run.at<ArrivalGateExceptionBridgeEvent>(last) || run.at<ExitServerBridgeEvent>(last))
                << name << " cut at " << cut;
        }
    }
}

TEST(ArrivalGateTest, NothingListeningOrANameEndsTheGate)
{
    for (const AddressAndPort& address : {AddressAndPort::make("127.0.0.1", unusedLocalPort()),
                                         AddressAndPort::make("localhost", unusedLocalPort()),
                                         AddressAndPort::make("127.0.0.1", -1)}) {
        std::vector<std::unique_ptr<QEvent>> events;
        auto link = std::make_shared<ArrivalGateLink>([&events](QEvent* event) { events.emplace_back(event); });
        runArrivalGate(address, link);
        ASSERT_EQ(events.size(), 1u) << address.string();
        EXPECT_TRUE(dynamic_cast<ExitServerBridgeEvent*>(events[0].get())
                    || dynamic_cast<ArrivalGateExceptionBridgeEvent*>(events[0].get()));
    }
}

// Regression: a cluster destroyed while the bridge still holds the connection open must wake the
// gate and receive nothing afterwards.
TEST(ArrivalGateTest, StoppingWakesABlockedReadAndPostsNothing)
{
    GateRun run(goldenItem("open_ambiguity_helper.txt"), false);
    for (const auto& event : run.events)
        EXPECT_FALSE(dynamic_cast<ArrivalGateExceptionBridgeEvent*>(event.get()));
}

} // namespace
