// The bridge items: the requests libVXRBridge sends CorvantServer over the companion link, one
// self-contained text archive per item, and nothing ever comes back.
//
// Wire format of one item (every program that reads or writes items must agree byte for byte):
//   - the header "22 serialization::archive 9", then the item written through a BridgeItem
//     pointer, then one line feed; the next item's header follows at once;
//   - before the item, both ends register nine classes with the archive, which fixes class ids
//     0-8 (see registerBridgeItemClasses); BridgeItem itself becomes id 9 as the pointer's static
//     type, and a class outside the nine (ExternalDataBrowserAsCompanionBridgeItem) arrives as
//     id 10 with its export key written out;
//   - every class is at version 0; items and BridgeItem are tracked, the string list is not.
// Changing the registration order, a class name or a field order breaks every peer.
#pragma once

#include "Model/Contig.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// The tools with an advanced-option editor in CorvantServer, written as their integer value.
// A fixed underlying type: a value read from a damaged archive may name no tool and must still be
// representable.
enum ServiceType : int { BwaMem = 0, Cuffdiff = 1, Cufflinks = 2, Cuffquant = 3, Cuffnorm = 4, Gsnap = 5, Velvet = 6 };

class BridgeItem {
public:
    // While readBridgeItem runs on this thread, every item built is recorded as begun: a read cut
    // off inside the base part's class information never reaches serialize below.
    BridgeItem();
    virtual ~BridgeItem() = default;
    // Whether another item follows on the connection.
    virtual bool more() const { return true; }

    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }

    // For the reader only: every item that a read constructs is recorded, since the serialization
    // library does not delete an item whose read fails after its construction.
    static void recordStartedRead(BridgeItem* item);
};

class OpenAmbiguityHelperBridgeItem : public BridgeItem {
public:
    template <class Archive>
    void serialize(Archive& archive, unsigned);
};

class ExitServerBridgeItem : public BridgeItem {
public:
    bool more() const override { return false; }
    template <class Archive>
    void serialize(Archive& archive, unsigned);
};

class AdvancedOptionsEditorBridgeItem : public BridgeItem {
public:
    // 7 names no tool: what an item read from a damaged archive would otherwise open.
    AdvancedOptionsEditorBridgeItem() = default;
    explicit AdvancedOptionsEditorBridgeItem(ServiceType type) : serviceType(type) { }
    ServiceType type() const { return serviceType; }
    template <class Archive>
    void serialize(Archive& archive, unsigned);

private:
    ServiceType serviceType = ServiceType(7);
};

class ExternalDataBrowserBridgeItem : public BridgeItem {
public:
    ExternalDataBrowserBridgeItem() = default;
    explicit ExternalDataBrowserBridgeItem(const std::string& path) : path(path) { }
    const std::string& folder() const { return path; }
    template <class Archive>
    void serialize(Archive& archive, unsigned);

private:
    std::string path;
};

class ExternalDataBrowserAsCompanionBridgeItem : public BridgeItem {
public:
    ExternalDataBrowserAsCompanionBridgeItem() = default;
    ExternalDataBrowserAsCompanionBridgeItem(const std::string& path, unsigned delay) : path(path), delay(delay) { }
    const std::string& folder() const { return path; }
    unsigned delayMilliseconds() const { return delay; }
    template <class Archive>
    void serialize(Archive& archive, unsigned);

private:
    std::string path;
    unsigned delay = 0;
};

class FastQcResultsViewerBridgeItem : public BridgeItem {
public:
    FastQcResultsViewerBridgeItem() = default;
    FastQcResultsViewerBridgeItem(bool verifyFlag, const std::vector<std::string>& paths) : verifyFlag(verifyFlag), paths(paths) { }
    bool verifyLargeSelection() const { return verifyFlag; }
    std::vector<boost::filesystem::path> resultsPaths() const;
    // Written paths first, then the flag, although the flag comes first in the object.
    template <class Archive>
    void serialize(Archive& archive, unsigned);

private:
    bool verifyFlag = false;
    std::vector<std::string> paths;
};

class ContigInsertBridgeItem : public BridgeItem {
public:
    ContigInsertBridgeItem();
    // Takes the contig over; the caller's pointer is left empty.
    explicit ContigInsertBridgeItem(std::unique_ptr<HXModel::Contig>& contig);
    ~ContigInsertBridgeItem() override;
    bool empty() const { return !contig; }
    // Hands the contig over to the receiver.
    std::unique_ptr<HXModel::Contig> takeContig() { return std::move(contig); }
    const HXModel::Contig* peekContig() const { return contig.get(); }
    template <class Archive>
    void serialize(Archive& archive, unsigned);

private:
    std::unique_ptr<HXModel::Contig> contig;
};

class ContigTrimEndsBridgeItem : public ContigInsertBridgeItem {
public:
    ContigTrimEndsBridgeItem() = default;
    explicit ContigTrimEndsBridgeItem(std::unique_ptr<HXModel::Contig>& contig) : ContigInsertBridgeItem(contig) { }
    template <class Archive>
    void serialize(Archive& archive, unsigned);
};

// Writes one item as one archive and its closing line feed. Throws what the stream or the archive
// throws (boost::archive::archive_exception once the stream has failed).
void writeBridgeItem(std::ostream& stream, const BridgeItem& item);
std::string bridgeItemText(const BridgeItem& item);

// The largest item a reader accepts by default: far above any request (a few dozen bytes plus
// their paths), and small enough that a damaged count cannot claim much memory.
inline constexpr std::size_t defaultBridgeItemLimit = 4u << 20;

// Reads the next item from the stream. Nothing beyond the item's own archive is consumed except
// the white space before its header. No string length or element count may exceed byteLimit, and
// no more than byteLimit bytes are read: a longer archive fails as truncated. Throws
// HXUtilities::TextArchiveHeaderError for a wrong header or version, and
// boost::archive::archive_exception for an unknown class, malformed content or a short stream;
// nothing read before the failure is leaked.
// countLimit, when given, bounds every element count and string length further (a reader with a
// large byteLimit sets it, see HXModel::ModelTextIArchive::limitCounts).
std::unique_ptr<BridgeItem> readBridgeItem(std::istream& stream, std::size_t byteLimit = defaultBridgeItemLimit,
                                           std::size_t countLimit = static_cast<std::size_t>(-1));
