// Serialization, export keys and class registration of the bridge items.
//
// ModelTextIArchive.h comes before the export macros so that the items' loaders are instantiated
// for the bounded reader too; the plain text archives come from the export header itself.
#include "BridgeGateWay/BridgeItems.h"

#include "Model/ModelArchive.h"
#include "Model/ModelTextIArchive.h"
#include "Utilities/Paths.h"
#include "Utilities/TextArchive.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <sstream>
#include <streambuf>

BOOST_CLASS_EXPORT_KEY(BridgeItem)
BOOST_CLASS_EXPORT_KEY(OpenAmbiguityHelperBridgeItem)
BOOST_CLASS_EXPORT_KEY(ExitServerBridgeItem)
BOOST_CLASS_EXPORT_KEY(AdvancedOptionsEditorBridgeItem)
BOOST_CLASS_EXPORT_KEY(ExternalDataBrowserBridgeItem)
BOOST_CLASS_EXPORT_KEY(ExternalDataBrowserAsCompanionBridgeItem)
BOOST_CLASS_EXPORT_KEY(FastQcResultsViewerBridgeItem)
BOOST_CLASS_EXPORT_KEY(ContigInsertBridgeItem)
BOOST_CLASS_EXPORT_KEY(ContigTrimEndsBridgeItem)

// Reading constructs each item here (found by argument-dependent lookup), so that an item whose
// read fails at any later point is known and freed.
#define RW_BRIDGE_ITEM_CONSTRUCTION(Class)                                                         \
    template <class Archive>                                                                       \
    void load_construct_data(Archive&, Class* item, unsigned)                                      \
    {                                                                                              \
        ::new (item) Class();                                                                      \
        BridgeItem::recordStartedRead(item);                                                       \
    }
RW_BRIDGE_ITEM_CONSTRUCTION(BridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(OpenAmbiguityHelperBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(ExitServerBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(AdvancedOptionsEditorBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(ExternalDataBrowserBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(ExternalDataBrowserAsCompanionBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(FastQcResultsViewerBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(ContigInsertBridgeItem)
RW_BRIDGE_ITEM_CONSTRUCTION(ContigTrimEndsBridgeItem)

BOOST_CLASS_EXPORT_IMPLEMENT(BridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(OpenAmbiguityHelperBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(ExitServerBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(AdvancedOptionsEditorBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(ExternalDataBrowserBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(ExternalDataBrowserAsCompanionBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(FastQcResultsViewerBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(ContigInsertBridgeItem)
BOOST_CLASS_EXPORT_IMPLEMENT(ContigTrimEndsBridgeItem)

template <class Archive>
void OpenAmbiguityHelperBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
}

template <class Archive>
void ExitServerBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
}

template <class Archive>
void AdvancedOptionsEditorBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
    int value = serviceType;
    archive & value;
    serviceType = ServiceType(value);
}

template <class Archive>
void ExternalDataBrowserBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
    archive & path;
}

template <class Archive>
void ExternalDataBrowserAsCompanionBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
    archive & path & delay;
}

template <class Archive>
void FastQcResultsViewerBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
    archive & paths & verifyFlag;
}

template <class Archive>
void ContigInsertBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<BridgeItem>(*this);
    // The contig travels as a plain pointer record (-1 when there is none), not wrapped as the
    // serialization library wraps an owning pointer.
    HXModel::Contig* raw = contig.get();
    archive & raw;
    if constexpr (Archive::is_loading::value)
        contig.reset(raw);
}

template <class Archive>
void ContigTrimEndsBridgeItem::serialize(Archive& archive, unsigned)
{
    archive & boost::serialization::base_object<ContigInsertBridgeItem>(*this);
}

namespace {

std::vector<BridgeItem*>& startedItemReads()
{
    thread_local std::vector<BridgeItem*> started;
    return started;
}

// Deletes every item whose read began, except `kept`.
void discardStartedItemsExcept(const BridgeItem* kept)
{
    std::vector<BridgeItem*> started;
    started.swap(startedItemReads());
    std::sort(started.begin(), started.end());
    started.erase(std::unique(started.begin(), started.end()), started.end());
    for (BridgeItem* item : started) {
        if (item == kept)
            continue;
        // A contig read into a discarded item was itself loaded by this read, so it goes with the
        // read's other model objects (discardModelObjectsNotIn); the item must not free it again.
        if (auto* insert = dynamic_cast<ContigInsertBridgeItem*>(item))
            (void)insert->takeContig().release();
        delete item;
    }
}

} // namespace

namespace {

thread_local bool itemReadInProgress = false;

} // namespace

BridgeItem::BridgeItem()
{
    if (itemReadInProgress)
        recordStartedRead(this);
}

void BridgeItem::recordStartedRead(BridgeItem* item)
{
    startedItemReads().push_back(item);
}

ContigInsertBridgeItem::ContigInsertBridgeItem() = default;
ContigInsertBridgeItem::ContigInsertBridgeItem(std::unique_ptr<HXModel::Contig>& taken) : contig(std::move(taken)) { }
ContigInsertBridgeItem::~ContigInsertBridgeItem() = default;

namespace {

boost::filesystem::path generateWideCharPathFromString(const std::string& text)
{
    return HXUtilities::Paths::pathFromUtf8(text);
}

// The nine classes whose registration order gives the class ids 0 to 8.
template <class Archive>
void registerBridgeItemClasses(Archive& archive)
{
    archive.template register_type<AdvancedOptionsEditorBridgeItem>();
    archive.template register_type<ContigInsertBridgeItem>();
    archive.template register_type<ContigTrimEndsBridgeItem>();
    archive.template register_type<ExitServerBridgeItem>();
    archive.template register_type<ExternalDataBrowserBridgeItem>();
    archive.template register_type<HXModel::Contig>();
    archive.template register_type<HXModel::Fragment>();
    archive.template register_type<OpenAmbiguityHelperBridgeItem>();
    archive.template register_type<FastQcResultsViewerBridgeItem>();
}

// A window onto the caller's stream that ends after `limit` characters, so that one archive
// cannot make its reader consume (or wait for) more than an item may hold. Reads one character at
// a time from the underlying buffer, so nothing after the item is taken from the stream.
class BoundedReadBuffer : public std::streambuf {
public:
    BoundedReadBuffer(std::streambuf* source, std::size_t limit) : source(source), remaining(limit) { }

protected:
    int_type underflow() override
    {
        if (remaining == 0 || !source)
            return traits_type::eof();
        const int_type next = source->sbumpc();
        if (traits_type::eq_int_type(next, traits_type::eof()))
            return next;
        --remaining;
        current = traits_type::to_char_type(next);
        setg(&current, &current, &current + 1);
        return next;
    }

private:
    std::streambuf* source;
    std::size_t remaining;
    char current = 0;
};

} // namespace

std::vector<boost::filesystem::path> FastQcResultsViewerBridgeItem::resultsPaths() const
{
    std::vector<boost::filesystem::path> converted;
    for (const std::string& path : paths)
        converted.push_back(generateWideCharPathFromString(path));
    return converted;
}

void writeBridgeItem(std::ostream& stream, const BridgeItem& item)
{
    HXUtilities::TextOutputArchive archive(stream);
    registerBridgeItemClasses(archive.archive());
    const BridgeItem* pointer = &item;
    archive << pointer;
}

std::string bridgeItemText(const BridgeItem& item)
{
    std::ostringstream stream;
    writeBridgeItem(stream, item);
    return stream.str();
}

std::unique_ptr<BridgeItem> readBridgeItem(std::istream& stream, std::size_t byteLimit, std::size_t countLimit)
{
    BoundedReadBuffer bounded(stream.rdbuf(), byteLimit);
    std::istream window(&bounded);
    HXModel::beginReadingModelObjects();
    startedItemReads().clear();
    BridgeItem* pointer = nullptr;
    struct ReadInProgress {
        ReadInProgress() { itemReadInProgress = true; }
        ~ReadInProgress() { itemReadInProgress = false; }
    } readInProgress;
    try {
        HXModel::ModelTextIArchive archive(window, byteLimit);
        registerBridgeItemClasses(archive);
        // The nine, BridgeItem (9) and one class that travels with its key (10): no item holds more.
        archive.limitClassIds(10);
        archive.limitCounts(countLimit);
        archive >> pointer;
    } catch (...) {
        HXModel::discardModelObjectsNotIn({});
        discardStartedItemsExcept(nullptr);
        if (window.eof() || window.fail())
            stream.setstate(std::ios::failbit);
        throw;
    }
    discardStartedItemsExcept(pointer);
    std::unique_ptr<BridgeItem> item(pointer);
    const auto* insert = dynamic_cast<const ContigInsertBridgeItem*>(item.get());
    HXModel::discardModelObjectsNotIn({ insert ? insert->peekContig() : nullptr });
    return item;
}
