/*
 * Loads font files into Qt's application font database and groups what each activation brought
 * under a numbered container, so that the group can be removed as one. An activation turns the
 * file reference into a path, gathers the files when it is a folder, adds them to Qt one by one
 * and records them once all have been accepted. Deactivation and the queries work from that
 * process-wide table of containers, which the platform's reset also empties.
 */
#include "Platform/UI/Fonts.h"

#include "Platform/PlatformReset.h"
#include "Platform/UI/detail/QtSupport.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include <cerrno>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ActiveFont {
    std::string path;
    int applicationFontId;
};

struct Containers {
    std::map<ATSFontContainerRef, std::vector<ActiveFont>> active;
    // Starts at 1 because 0 is kATSFontContainerRefUnspecified. A reset empties the map but leaves
    // this counter alone, so a reference from before the reset does not name a later container.
    ATSFontContainerRef next = 1;
};

void removeAll(const std::vector<ActiveFont>& fonts)
{
    for (const ActiveFont& font : fonts)
        QFontDatabase::removeApplicationFont(font.applicationFontId);
}

Containers& containers()
{
    static Containers* c = [] {
        // The hook is added once, on first use. It calls containers() itself, so it must not run
        // before this initialiser has returned.
        Platform::AddResetHook([] {
            Containers& all = containers();
            for (const auto& [ref, fonts] : all.active)
                removeAll(fonts);
            all.active.clear();
        });
        return new Containers;
    }();
    return *c;
}

bool hasFontExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    // tolower takes an unsigned char value; a negative char from a non-ASCII name would be
    // undefined behaviour.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known : {".ttf", ".otf", ".ttc", ".otc", ".pfa", ".pfb"})
        if (extension == known)
            return true;
    return false;
}

OSErr errorOf(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return fnfErr;
    return OSErrFromErrno(error.value());
}

// The font files a folder holds, in name order, descending only when asked.
OSErr collectFolder(const fs::path& folder, bool descend, std::vector<fs::path>* files)
{
    std::error_code error;
    std::vector<fs::path> entries;
    // A failed step sets error and ends the loop just as reaching the end does, so the check after
    // the loop is what tells a partial listing from a full one.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
        return errorOf(error);
    // A directory iterator gives no particular order; sorting makes the activation order
    // repeatable.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        // status follows links, so a link to a font file counts as a regular file. The call
        // overwrites error, so one skipped entry does not affect the next.
        const fs::file_status status = fs::status(entry, error);
        if (error)
            continue;  // a dangling link is no font
        if (fs::is_directory(status)) {
            if (descend)
                if (OSErr result = collectFolder(entry, descend, files); result != noErr)
                    return result;
        } else if (fs::is_regular_file(status) && hasFontExtension(entry)) {
            // Files of a subfolder are added where its name sorts: with entries a (a folder) and
            // b.ttf, everything from a comes before b.ttf.
            files->push_back(entry);
        }
    }
    return noErr;
}

}  // namespace

OSStatus ATSFontActivateFromFileReference(const FSRef* fileOrFolder, ATSFontContext context, ATSFontFormat, void*,
                                          ATSOptionFlags options, ATSFontContainerRef* container)
{
    // Cleared before any check, so every failure leaves the caller with the unspecified reference.
    if (container)
        *container = kATSFontContainerRefUnspecified;
    if (!fileOrFolder || context == kATSFontContextGlobal)
        return paramErr;
    UInt8 pathBytes[4096];
    if (OSErr error = FSRefMakePath(fileOrFolder, pathBytes, sizeof pathBytes); error != noErr)
        return error;
    const fs::path path(reinterpret_cast<const char*>(pathBytes));
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error)
        return errorOf(error);
    std::vector<fs::path> files;
    if (fs::is_directory(status)) {
        if (OSErr result = collectFolder(path, (options & kATSOptionFlagsProcessSubdirectories) != 0, &files);
            result != noErr)
            return result;
    } else {
        // A file named directly skips the extension test; Qt alone decides whether it is a font.
        files.push_back(path);
    }

    // Qt's font database needs an application object, so this comes before the first font is
    // added.
    Platform::detail::EnsureGuiApplication();
    std::vector<ActiveFont> added;
    for (const fs::path& file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
        if (id < 0) {
            // All or nothing: the fonts this call already added are taken out again before it
            // fails.
            removeAll(added);
            // Qt does not say why; a file that cannot be opened is the file manager's error.
            if (::access(file.c_str(), R_OK) != 0)
                return OSErrFromErrno(errno);
            return kATSInvalidFontAccess;
        }
        added.push_back(ActiveFont{file.string(), id});
    }
    // Reached even when a folder held no font; the caller then gets a valid container without
    // fonts.
    Containers& all = containers();
    const ATSFontContainerRef ref = all.next++;
    all.active[ref] = std::move(added);
    if (container)
        *container = ref;
    return noErr;
}

OSStatus ATSFontDeactivate(ATSFontContainerRef container, void*, ATSOptionFlags)
{
    Containers& all = containers();
    const auto found = all.active.find(container);
    if (found == all.active.end())
        return paramErr;
    // The Qt identifiers live in the entry, so the fonts are removed before the entry is erased.
    removeAll(found->second);
    all.active.erase(found);
    return noErr;
}

namespace Platform {

std::vector<std::string> FontContainerFamilies(ATSFontContainerRef container)
{
    std::vector<std::string> families;
    const Containers& all = containers();
    const auto found = all.active.find(container);
    if (found == all.active.end())
        return families;
    for (const ActiveFont& font : found->second)
        for (const QString& family : QFontDatabase::applicationFontFamilies(font.applicationFontId)) {
            const std::string name = family.toStdString();
            // A linear search rather than a set keeps the order in which families were first met.
            if (std::find(families.begin(), families.end(), name) == families.end())
                families.push_back(name);
        }
    return families;
}

bool FontFamilyActivated(const std::string& family)
{
    const QString wanted = QString::fromStdString(family);
    for (const auto& [ref, fonts] : containers().active)
        for (const ActiveFont& font : fonts)
            if (QFontDatabase::applicationFontFamilies(font.applicationFontId).contains(wanted))
                return true;
    return false;
}

std::vector<std::string> ActivatedFontFiles()
{
    std::vector<std::string> files;
    // References only grow and the map is sorted by them, so this walk gives activation order. A
    // file activated twice is listed twice.
    for (const auto& [ref, fonts] : containers().active)
        for (const ActiveFont& font : fonts)
            files.push_back(font.path);
    return files;
}

}  // namespace Platform
