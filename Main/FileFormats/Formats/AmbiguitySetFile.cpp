/*
 * Moves an ambiguity set between memory and a single named resource in a resource file, by way of
 * a fixed-size byte image. Saving builds the image from the set and replaces the old resource;
 * loading copies the image and the resource name out, closes the file and only then changes the
 * set. The inner functions throw on failure, and the two functions at the end turn those
 * exceptions into error reports for the user. While a file is open it is the current resource
 * file, and the caller's is put back afterwards.
 */
#include "Main/FileFormats/Formats/AmbiguitySetFile.h"

#include "Main/ContigModel/BaseCodes.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/FileFormats/AmbiguitySets/BuiltInAmbiguitySets.h"
#include "Main/FileFormats/Formats/StdFile.h"
#include "Main/ObjectStore/CException.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/MacMemory.h"
#include "Platform/Resources.h"

#include <algorithm>
#include <cstring>

using namespace AmbiguityEntry;

namespace AmbiguitySetFile {
namespace {

constexpr std::size_t kFlagOffset = 8;
constexpr std::size_t kFirstEntryOffset = 42;
// Eight of the ten bytes carry a column; bytes 6 and 9 are written as zero and ignored on reading.
// Column 6 of code 3 sits at 42 + 30 + 7 = 79.
constexpr std::size_t kEntrySize = 10;
// Where each column of a set entry sits in the image's ten bytes.
constexpr std::size_t kImageColumn[8] = {0, 1, 2, 3, 4, 5, 7, 8};

// Error reports ("context  Error = n") name the operation's own code; the message names the file.
constexpr std::int16_t kContextList = 4003, kReadContextIndex = 20, kWriteContextIndex = 13;

[[noreturn]] void Fail(OSErr code, const std::string& what, const std::string& path)
{
    // A failure can arrive with a result code of noErr; it becomes -1, so that the exception does
    // not carry the code for success.
    CException error(code == noErr ? -1 : code);
    std::snprintf(error.message, sizeof error.message, "%s: %s", what.c_str(), path.c_str());
    throw error;
}

// Keeps one resource file open for the lifetime of a load or store and puts the caller's current
// resource file back afterwards, whichever way the operation ends.
class OpenResourceFile {
public:
    OpenResourceFile(const FSSpec& spec, SInt8 permission, const std::string& path) : fSaved(CurResFile())
    {
        fRefNum = FSpOpenResFile(&spec, permission);
        if (fRefNum == -1) {
            // The error is read before UseResFile, which sets a result of its own. The caller's
            // file is restored by hand because the destructor does not run when a constructor
            // throws.
            const OSErr error = ResError();
            UseResFile(fSaved);
            Fail(error, "The ambiguity set file could not be opened", path);
        }
    }
    ~OpenResourceFile()
    {
        CloseResFile(fRefNum);
        UseResFile(fSaved);
    }
    // A copy would close the same file twice.
    OpenResourceFile(const OpenResourceFile&) = delete;
    OpenResourceFile& operator=(const OpenResourceFile&) = delete;
    ResFileRefNum RefNum() const { return fRefNum; }

private:
    ResFileRefNum fSaved;
    ResFileRefNum fRefNum = -1;
};

} // namespace

std::string MakeImage(const CAmbiguityData& set)
{
    // Starts as zeros, so bytes that belong to no field have a fixed value.
    std::string image(kImageSize, '\0');
    image[kFlagOffset] = char(set.IsIupacOnly() ? 1 : 0);
    for (std::int32_t code = 0; code < BaseCode::kCodeCount; ++code) {
        CAmbiguityData::Entry entry = set.ReadEntry(code);
        // The file keeps the colour as the project stores it: black as 0.
        if (entry[kColour] == 8)
            entry[kColour] = 0;
        for (std::size_t column = 0; column < entry.size(); ++column)
            image[kFirstEntryOffset + kEntrySize * std::size_t(code) + kImageColumn[column]] = char(entry[column]);
    }
    return image;
}

bool ApplyImage(CAmbiguityData& set, std::string_view image, const std::string& name)
{
    // Tested before the set is touched: a false return leaves the set as it was, and the offsets
    // below stay inside the image.
    if (image.size() != kImageSize)
        return false;
    const auto byte = [&](std::size_t offset) { return std::uint8_t(image[offset]); };
    set.SetName(name);
    set.SetIupacOnly(byte(kFlagOffset) != 0);
    for (std::int32_t code = 0; code < BaseCode::kCodeCount; ++code) {
        CAmbiguityData::Entry entry{};
        for (std::size_t column = 0; column < entry.size(); ++column)
            entry[column] = byte(kFirstEntryOffset + kEntrySize * std::size_t(code) + kImageColumn[column]);
        // WriteEntry keeps any non-zero validity byte as 1 and a colour 8 as black.
        set.WriteEntry(code, entry);
    }
    return true;
}

// Returns false when the file has no such resource or one of another size, leaving the set
// unchanged. A missing or unreadable file throws instead.
bool LoadFromFile(CAmbiguityData& set, const std::string& path)
{
    FSSpec spec{};
    if (const OSErr error = FSSpecFromPOSIXPath(path, &spec); error != noErr)
        Fail(error, "The ambiguity set file was not found", path);
    std::string image, name;
    {
        OpenResourceFile file(spec, fsRdPerm, path);
        // Looks in the current resource file only, so a resource with the same type and id in
        // another open file is not taken by mistake.
        Handle resource = Get1Resource(kResourceType, kResourceId);
        if (!resource) {
            if (const OSErr error = ResError(); error != noErr && error != resNotFound)
                Fail(error, "The ambiguity set could not be read", path);
            return false;
        }
        const Size size = GetHandleSize(resource);
        if (size != Size(kImageSize))
            return false;
        // Copied while the file is open, because closing it releases the handle.
        image.assign(*resource, std::size_t(size));
        Str255 resourceName = {};
        ResID id = 0;
        ResType type = 0;
        GetResInfo(resource, &id, &type, resourceName);
        name.assign(reinterpret_cast<const char*>(resourceName + 1), resourceName[0]);
    }
    return ApplyImage(set, image, name);
}

void StoreToFile(const CAmbiguityData& set, const std::string& path)
{
    FSSpec spec{};
    const OSErr found = FSSpecFromPOSIXPath(path, &spec);
    if (found == fnfErr) {
        FSpCreateResFile(&spec, kApplicationCreator, kFileType, 0);
        if (const OSErr error = ResError(); error != noErr)
            Fail(error, "The ambiguity set file could not be created", path);
    } else if (found != noErr) {
        Fail(found, "The ambiguity set file could not be created", path);
    }

    // Everything that can fail is done before the old set leaves the file: a failed save keeps it.
    const std::string image = MakeImage(set);
    // The resource name is a Pascal string whose length must fit in one byte.
    const std::string name = set.GetName().substr(0, 255);
    Str255 pascalName = {std::uint8_t(name.size())};
    std::memcpy(pascalName + 1, name.data(), name.size());

    OpenResourceFile file(spec, fsRdWrPerm, path);
    Handle data = NewHandle(Size(kImageSize));
    if (!data)
        Fail(-108, "No memory for the ambiguity set", path);
    std::memcpy(*data, image.data(), kImageSize);

    if (Handle old = Get1Resource(kResourceType, kResourceId)) {
        // Removing a resource only detaches it from the file; its memory then belongs to this
        // function, which has to dispose of it.
        RemoveResource(old);
        if (const OSErr error = ResError(); error != noErr) {
            DisposeHandle(data);
            Fail(error, "The ambiguity set could not be replaced", path);
        }
        DisposeHandle(old);
    }
    AddResource(data, kResourceType, kResourceId, pascalName);
    // Until the add succeeds the new handle is owned here and must be freed on failure. Afterwards
    // it belongs to the resource file, and closing that releases it, so the later failure path
    // does not dispose of it.
    if (const OSErr error = ResError(); error != noErr) {
        DisposeHandle(data);
        Fail(error, "The ambiguity set could not be written", path);
    }
    // Setting the attributes replaces the whole set of them, including the changed mark that
    // AddResource made. ChangedResource must follow, or WriteResource would find nothing to write.
    SetResAttrs(data, resPurgeable);
    ChangedResource(data);
    WriteResource(data);
    OSErr error = ResError();
    if (error == noErr) {
        // WriteResource writes the data alone; this also writes the resource map, and its result
        // is checked here because the destructor reports no errors.
        UpdateResFile(file.RefNum());
        error = ResError();
    }
    if (error != noErr)
        Fail(error, "The ambiguity set could not be written", path);
}

} // namespace AmbiguitySetFile

void ReadAmbiguitySetFile(CAmbiguityMgr& manager, const std::string& path)
{
    // The result is dropped: a file without a fitting resource leaves the manager's set as it is,
    // with no report.
    try {
        (void)AmbiguitySetFile::LoadFromFile(manager.GetSet(), path);
    } catch (const std::exception& error) {
        ReportException(&error, AmbiguitySetFile::kContextList, AmbiguitySetFile::kReadContextIndex);
    }
}

void WriteAmbiguitySetFile(CAmbiguityMgr& manager, const std::string& path)
{
    try {
        AmbiguitySetFile::StoreToFile(manager.GetSet(), path);
    } catch (const std::exception& error) {
        ReportException(&error, AmbiguitySetFile::kContextList, AmbiguitySetFile::kWriteContextIndex);
    }
}
