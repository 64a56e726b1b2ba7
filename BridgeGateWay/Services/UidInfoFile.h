// The identity file of a persistent reference database and the consumer file of a run that used
// one, both named "uid_info": they tie a run's results to the exact build of the database.
//
// Layout, as the property-tree XML writer makes it (UTF-8, no byte-order mark):
//   <?xml version="1.0" encoding="utf-8"?>\n
//   <uid_version>1</uid_version><uid_db>16 hex digits</uid_db><reference_file>name</reference_file>
// (the consumer file has <path_db>relative folder</path_db> in place of reference_file), with no
// root element, no indentation and no final line feed; an empty value is an empty-element tag.
#pragma once

#include <boost/filesystem/path.hpp>

#include <fstream>
#include <memory>
#include <string>

class UidInfoFile {
public:
    // A failed open leaves the stream failed rather than throwing.
    static std::shared_ptr<std::wifstream> makeImbuedUidInfoInputStream(const boost::filesystem::path& folder);
    static std::shared_ptr<std::wofstream> makeImbuedUidInfoOutputStream(const boost::filesystem::path& folder);
    // A new identity file with a fresh identifier; the property tree's writer error when the folder
    // cannot be written.
    static void writeToDir(const boost::filesystem::path& databaseFolder, const std::wstring& referenceFileName);
    // Copies the database's identifier into consumerFolder, with the database folder relative to
    // dataHome. Writes nothing when the database has no identifier; a missing or malformed
    // identity file raises the property tree's reader error.
    static void createConsumerFile(const boost::filesystem::path& databaseFolder, const boost::filesystem::path& consumerFolder,
        const boost::filesystem::path& dataHome);
    // The reference FASTA of the database the consumer file names, when that database is still the
    // same build; the empty path in every other case. Never throws for bad or missing files.
    static boost::filesystem::path getReferenceDatabaseFromConsumer(const boost::filesystem::path& consumerFolder,
        const boost::filesystem::path& dataHome);
};
