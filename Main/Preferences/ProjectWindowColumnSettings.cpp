// The project window's column list in the preference table: stored as a Boost text archive of the
// vector, read back through an archive that refuses an element count the text cannot hold, so a
// damaged count gives the built-in list instead of a huge allocation.
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/ProjectRecords/ExtendedAttributeStore.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/vector.hpp>

#include <array>
#include <exception>
#include <sstream>
#include <string_view>

namespace {

// A text input archive that checks every collection count against the text it reads: each
// element takes at least two characters, so a larger count can only come from a damaged text.
class CountCheckedTextIArchive : public boost::archive::text_iarchive_impl<CountCheckedTextIArchive> {
public:
    CountCheckedTextIArchive(std::istream& input, std::size_t textLength)
        : text_iarchive_impl(input, 0), maximumCount_(textLength / 2)
    {
        init();
    }

private:
    friend class boost::archive::detail::interface_iarchive<CountCheckedTextIArchive>;
    friend class boost::archive::basic_text_iarchive<CountCheckedTextIArchive>;
    friend class boost::archive::load_access;

    template <class T>
    void load_override(T& value)
    {
        text_iarchive_impl::load_override(value);
    }
    void load_override(boost::serialization::collection_size_type& count)
    {
        text_iarchive_impl::load_override(count);
        if (std::size_t(count) > maximumCount_)
            boost::serialization::throw_exception(
                boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
    }

    std::size_t maximumCount_;
};

constexpr const char* kColumnSettingsKey = "ProjectWindowColumnSettings";
constexpr const char* kOlderColumnWidthsKey = "ProjectWindowColumnWidths";
// The older record: nine columns (no MID), each a big-endian width, a visible byte and a spare.
constexpr std::size_t kOlderColumnCount = 9;
constexpr std::size_t kOlderRecordSize = 4;
constexpr std::uint16_t kMIDWidth = 90;

} // namespace

template class boost::archive::basic_text_iarchive<CountCheckedTextIArchive>;
template class boost::archive::text_iarchive_impl<CountCheckedTextIArchive>;
template class boost::archive::detail::archive_serializer_map<CountCheckedTextIArchive>;

std::vector<ColumnSizeInfo> CentralizedPreferenceManager::DefaultProjectWindowColumnSettings() const
{
    const std::int32_t mode = GetBinningMode();
    return {{166, true}, {kMIDWidth, mode == 2}, {90, mode == 1}, {69, false}, {69, true},
            {111, true}, {79, true},             {85, true},      {165, true}, {200, true}};
}

std::vector<ColumnSizeInfo> CentralizedPreferenceManager::MigrateProjectWindowColumnWidths() const
{
    std::array<std::uint8_t, kOlderColumnCount * kOlderRecordSize> bytes{};
    for (std::size_t column = 0; column < kOlderColumnCount; ++column)
        bytes[column * kOlderRecordSize + 2] = 1;
    GetRecord(kOlderColumnWidthsKey, bytes.data(), bytes.size());
    auto old = [&](std::size_t column) {
        const std::uint8_t* record = bytes.data() + column * kOlderRecordSize;
        return ColumnSizeInfo{std::uint16_t(record[0] << 8 | record[1]), record[2] != 0};
    };
    const std::int32_t mode = GetBinningMode();
    std::vector<ColumnSizeInfo> columns{old(0), {kMIDWidth, mode == 2}, {old(1).width, mode == 1}};
    for (std::size_t column = 2; column < kOlderColumnCount; ++column)
        columns.push_back(old(column));
    return columns;
}

std::vector<ColumnSizeInfo> CentralizedPreferenceManager::GetProjectWindowColumnSettings() const
{
    if (!userStore || !userStore->Has(kColumnSettingsKey)) {
        if (userStore && userStore->Has(kOlderColumnWidthsKey))
            return MigrateProjectWindowColumnWidths();
        return DefaultProjectWindowColumnSettings();
    }
    const std::string text = userStore->GetString(kColumnSettingsKey);
    // Boost sizes the archive's signature from the number before it, ahead of reading it: a text
    // that does not begin with the signature Boost writes is not ours and is never handed over.
    constexpr std::string_view kSignature = "22 serialization::archive ";
    if (text.compare(0, kSignature.size(), kSignature) != 0)
        return DefaultProjectWindowColumnSettings();
    std::vector<ColumnSizeInfo> columns;
    try {
        std::istringstream input(text);
        CountCheckedTextIArchive archive(input, text.size());
        archive >> columns;
    } catch (const std::exception&) {
        // Archive errors, a refused count and a failed allocation alike: the next store
        // overwrites the text.
        return DefaultProjectWindowColumnSettings();
    }
    return columns;
}

void CentralizedPreferenceManager::SetProjectWindowColumnSettings(const std::vector<ColumnSizeInfo>& columns)
{
    if (!userStore)
        return;
    std::ostringstream output;
    {
        boost::archive::text_oarchive archive(output);
        archive << columns;
    }
    userStore->SetString(kColumnSettingsKey, output.str());
}
