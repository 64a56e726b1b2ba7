// Reading and writing the uid_info files through the property tree's XML parser and writer.
#include "BridgeGateWay/Services/UidInfoFile.h"

#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <codecvt>
#include <locale>

namespace fs = boost::filesystem;
namespace pt = boost::property_tree;

namespace {

const char* const uidInfofileName = "uid_info";
const wchar_t* const uidInfoVersion = L"uid_version";
const wchar_t* const uidInfoDbId = L"uid_db";
const wchar_t* const uidInfoReferenceFile = L"reference_file";
const wchar_t* const uidInfoDbPath = L"path_db";

std::locale utf8Locale()
{
    // The locale owns the facet and deletes it with its last copy, so the bare new needs no
    // matching delete.
    return std::locale(std::wstringstream().getloc(), new std::codecvt_utf8<wchar_t>);
}

void writeTree(const fs::path& folder, const pt::wptree& tree)
{
    std::shared_ptr<std::wofstream> stream = UidInfoFile::makeImbuedUidInfoOutputStream(folder);
    // The encoding name here only fills the XML declaration; the bytes are converted by the facet
    // in the stream, so the two must agree.
    pt::write_xml(*stream, tree, pt::xml_writer_make_settings<std::wstring>(wchar_t(0), 0, L"utf-8"));
}

pt::wptree readTree(const fs::path& folder)
{
    std::shared_ptr<std::wifstream> stream = UidInfoFile::makeImbuedUidInfoInputStream(folder);
    pt::wptree tree;
    // A stream that failed to open makes read_xml throw its parser error. createConsumerFile lets
    // that through, getReferenceDatabaseFromConsumer turns it into an empty path.
    pt::read_xml(*stream, tree);
    return tree;
}

} // namespace

std::shared_ptr<std::wifstream> UidInfoFile::makeImbuedUidInfoInputStream(const fs::path& folder)
{
    auto stream = std::make_shared<std::wifstream>();
    // The facet is set before the file is opened, so the conversion is in place for the first
    // character.
    stream->imbue(utf8Locale());
    stream->open((folder / uidInfofileName).string());
    return stream;
}

std::shared_ptr<std::wofstream> UidInfoFile::makeImbuedUidInfoOutputStream(const fs::path& folder)
{
    auto stream = std::make_shared<std::wofstream>();
    stream->imbue(utf8Locale());
    stream->open((folder / uidInfofileName).string(), std::ios::out | std::ios::trunc);
    return stream;
}

void UidInfoFile::writeToDir(const fs::path& databaseFolder, const std::wstring& referenceFileName)
{
    // Each % becomes a random hex digit. Rebuilding a database therefore changes its identifier,
    // and consumer files written for the earlier build stop matching.
    const std::wstring identifier = fs::unique_path("%%%%%%%%%%%%%%%%").wstring();
    pt::wptree tree;
    tree.put(uidInfoVersion, L"1");
    tree.put(uidInfoDbId, identifier);
    tree.put(uidInfoReferenceFile, referenceFileName);
    writeTree(databaseFolder, tree);
}

void UidInfoFile::createConsumerFile(const fs::path& databaseFolder, const fs::path& consumerFolder, const fs::path& dataHome)
{
    // The database is read before anything is written, so a reader error leaves the consumer
    // folder untouched.
    const pt::wptree database = readTree(databaseFolder);
    const std::wstring identifier = database.get<std::wstring>(uidInfoDbId, L"");
    if (identifier.empty())
        return;

    const std::wstring folder = databaseFolder.wstring();
    const std::wstring home = dataHome.wstring();
    std::wstring relative;
    if (folder.find(home) != std::wstring::npos) {
        // Skips the separator when home lacks a final one: home "/data" and folder "/data/db/x"
        // give start 5 + 1 = 6 and "db/x"; home "/data/" gives 6 + 0 and the same result. When
        // folder equals home, start is not below its size and relative stays empty, which a later
        // lookup answers with an empty path.
        const std::size_t start = home.size() + ((home.empty() || home.back() != L'/') ? 1 : 0);
        if (start < folder.size())
            relative = folder.substr(folder.find(home) + start);
    }

    pt::wptree consumer;
    consumer.put(uidInfoVersion, L"1");
    consumer.put(uidInfoDbId, identifier);
    consumer.put(uidInfoDbPath, relative);
    writeTree(consumerFolder, consumer);
}

fs::path UidInfoFile::getReferenceDatabaseFromConsumer(const fs::path& consumerFolder, const fs::path& dataHome)
{
    try {
        const pt::wptree consumer = readTree(consumerFolder);
        const std::wstring identifier = consumer.get<std::wstring>(uidInfoDbId, L"");
        const std::wstring relative = consumer.get<std::wstring>(uidInfoDbPath, L"");
        if (identifier.empty() || relative.empty())
            return {};
        const fs::path databaseFolder = dataHome / fs::path(relative);
        const pt::wptree database = readTree(databaseFolder);
        const std::wstring databaseIdentifier = database.get<std::wstring>(uidInfoDbId, L"");
        const std::wstring referenceFile = database.get<std::wstring>(uidInfoReferenceFile, L"");
        // The identifiers differ once the database has been rebuilt in the same folder; its
        // reference is then withheld, since the run's results belong to the earlier build.
        if (databaseIdentifier.empty() || referenceFile.empty() || databaseIdentifier != identifier)
            return {};
        return databaseFolder / fs::path(referenceFile);
    } catch (const std::runtime_error&) {
        return {};
    }
}
