// Outside input never crashes the attribute store or the records: arbitrary and damaged bytes give
// empty answers or a clear error.
#include "Main/ProjectRecords/Base64.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/EnzymeSelection.h"
#include "Main/ProjectRecords/ExtendedAttributeStore.h"
#include "Main/ProjectRecords/OriginalDataFlatForm.h"
#include "Main/ProjectRecords/tests/ProjectFileFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string RandomBytes(std::mt19937& random, std::size_t length, const std::string& alphabet = {})
{
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i)
        bytes.push_back(alphabet.empty() ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabet.size()]);
    return bytes;
}

TEST(RecordRobustness, ArbitraryTextThroughTheAttributeStoreAndTheDecoders)
{
    std::mt19937 random(4);
    const std::string xmlish = "<>/=\"' &;#xelmntkeyHXExtendedAttributes[]!-CDATA\n\r\t0aZ";
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomBytes(random, random() % 300, round % 2 ? xmlish : std::string());
        auto store = ExtendedAttributeStore::FromText(text);
        (void)store->GetXml();
        (void)store->GetString("k");
        (void)store->GetFloatPair("k");
        store->SetString("k", text);
        EXPECT_EQ(ExtendedAttributeStore::FromText(store->GetXml())->GetString("k"),
                  std::string(text.c_str())) // a value keeps its text up to a NUL byte
            << round;
        (void)MimeBase64DecodeText(text);
        try {
            (void)DecodeEnzymeSelection(text);
        } catch (const CException&) {
        }
        OriginalDataContent content;
        try {
            ReadFlat(content, text.data(), std::int32_t(text.size()));
        } catch (const CException&) {
        }
    }
}

// A damaged blob reference in a stored record is refused with the store's error, not followed.
TEST(RecordRobustness, DamagedStoredFeatureIsRefused)
{
    ProjectFileFixture file(3);
    CNeoDBFeature feature;
    feature.SetName("a name");
    file.Write(*feature.GetRecord());
    const NeoMark mark = feature.GetRecord()->GetMark();
    // The name's blob reference follows the 6-byte header and 15 bytes of fields.
    const std::uint8_t hugeLength[4] = {0x7F, 0xFF, 0xFF, 0xFF};
    file.fDatabase.GetStream()->WriteChunkAt(hugeLength, mark + 6 + 15 + 4, 4);
    auto damaged = TNeoRef<CNeoFeature>::Adopt(new CNeoFeature);
    damaged->fMark = mark;
    EXPECT_THROW(damaged->ReadObject(*file.fDatabase.GetStream(), NeoFourCC("obj ")), CException);
}

} // namespace
