// Item classes with their own layouts, registered with plain Boost archives under the export keys
// the protocol fixes.
#include "PlainBoostItems.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace plain {

struct BridgeItem {
    virtual ~BridgeItem() = default;
    virtual bool more() const { return true; }
    virtual std::string describe() const { return "BridgeItem"; }
    template <class A>
    void serialize(A&, unsigned) { }
};

struct OpenAmbiguityHelper : BridgeItem {
    std::string describe() const override { return "OpenAmbiguityHelper"; }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this); }
};

struct ExitServer : BridgeItem {
    bool more() const override { return false; }
    std::string describe() const override { return "ExitServer"; }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this); }
};

struct AdvancedOptionsEditor : BridgeItem {
    int tool = -1;
    std::string describe() const override { return "AdvancedOptionsEditor " + std::to_string(tool); }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this) & tool; }
};

struct ExternalDataBrowser : BridgeItem {
    std::string folder;
    std::string describe() const override { return "ExternalDataBrowser [" + folder + "]"; }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this) & folder; }
};

struct ExternalDataBrowserAsCompanion : BridgeItem {
    std::string folder;
    unsigned delay = 0;
    std::string describe() const override
    {
        return "ExternalDataBrowserAsCompanion [" + folder + "] " + std::to_string(delay);
    }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this) & folder & delay; }
};

struct FastQcResultsViewer : BridgeItem {
    std::vector<std::string> reports;
    bool verify = false;
    std::string describe() const override
    {
        std::string text = "FastQcResultsViewer " + std::to_string(verify);
        for (const std::string& report : reports)
            text += " [" + report + "]";
        return text;
    }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this) & reports & verify; }
};

// The model classes only hold their registration places: no item the library sends carries one.
struct ModelPlaceholder {
    virtual ~ModelPlaceholder() = default;
    template <class A>
    void serialize(A&, unsigned) { throw std::runtime_error("model objects are not read here"); }
};
struct Contig : ModelPlaceholder {
    template <class A>
    void serialize(A& a, unsigned v) { ModelPlaceholder::serialize(a, v); }
};
struct Fragment : ModelPlaceholder {
    template <class A>
    void serialize(A& a, unsigned v) { ModelPlaceholder::serialize(a, v); }
};

struct ContigInsert : BridgeItem {
    Contig* contig = nullptr;
    std::string describe() const override { return contig ? "ContigInsert with contig" : "ContigInsert empty"; }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<BridgeItem>(*this) & contig; }
};

struct ContigTrimEnds : ContigInsert {
    std::string describe() const override { return contig ? "ContigTrimEnds with contig" : "ContigTrimEnds empty"; }
    template <class A>
    void serialize(A& a, unsigned) { a & boost::serialization::base_object<ContigInsert>(*this); }
};

} // namespace plain

BOOST_CLASS_EXPORT_GUID(plain::BridgeItem, "BridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::OpenAmbiguityHelper, "OpenAmbiguityHelperBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::ExitServer, "ExitServerBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::AdvancedOptionsEditor, "AdvancedOptionsEditorBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::ExternalDataBrowser, "ExternalDataBrowserBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::ExternalDataBrowserAsCompanion, "ExternalDataBrowserAsCompanionBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::FastQcResultsViewer, "FastQcResultsViewerBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::ContigInsert, "ContigInsertBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::ContigTrimEnds, "ContigTrimEndsBridgeItem")
BOOST_CLASS_EXPORT_GUID(plain::Contig, "HXModelContig")
BOOST_CLASS_EXPORT_GUID(plain::Fragment, "HXModelFragment")

namespace plain {

bool readItems(std::istream& stream, std::string& report)
{
    try {
        for (;;) {
            stream >> std::ws;
            if (stream.peek() == std::char_traits<char>::eof())
                return true;
            boost::archive::text_iarchive archive(stream);
            archive.register_type<AdvancedOptionsEditor>();
            archive.register_type<ContigInsert>();
            archive.register_type<ContigTrimEnds>();
            archive.register_type<ExitServer>();
            archive.register_type<ExternalDataBrowser>();
            archive.register_type<Contig>();
            archive.register_type<Fragment>();
            archive.register_type<OpenAmbiguityHelper>();
            archive.register_type<FastQcResultsViewer>();
            BridgeItem* item = nullptr;
            archive >> item;
            std::unique_ptr<BridgeItem> owned(item);
            report += owned->describe() + "\n";
            if (!owned->more())
                return true;
        }
    } catch (const std::exception& error) {
        report += std::string("error: ") + error.what() + "\n";
        return false;
    }
}

} // namespace plain
