/*
 * Decides whether a file counts as a project or as one of the program's own documents, and makes
 * the filters that name those kinds. Two signs are used, the name's extension and the
 * four-character type code, and for a project either one is enough. The path tests lower-case the
 * extension before comparing it, while the set tests compare exactly what they are given. Nothing
 * here keeps state between calls.
 */
#include "Main/UIExtensions/DocumentTypes.h"

#include <algorithm>
#include <filesystem>
#include <locale>

namespace {

constexpr OSType kOwnTypes[] = {
    FOUR_CHAR_CODE("APPL"),         FOUR_CHAR_CODE("Mtf0"),         FOUR_CHAR_CODE("REnz"),
    FOUR_CHAR_CODE("\xA4" "3Pr"),   FOUR_CHAR_CODE("\xA4" "4Pr"),   FOUR_CHAR_CODE("\xA4" "5Pr"),
    FOUR_CHAR_CODE("\xA4" "6Pr"),   FOUR_CHAR_CODE("\xA4" "Amb"),   FOUR_CHAR_CODE("\xA4" "Mot"),
    FOUR_CHAR_CODE("\xA4" "Mtf"),   FOUR_CHAR_CODE("\xA4" "Prm"),   FOUR_CHAR_CODE("\xA4" "Rst"),
    FOUR_CHAR_CODE("\xA4" "Snd"),   FOUR_CHAR_CODE("\xA4" "Vct"),   FOUR_CHAR_CODE("\xA4" "tSd"),
};
constexpr OSType kProjectTypes[] = {FOUR_CHAR_CODE("\xA4" "4Pr"), FOUR_CHAR_CODE("\xA4" "5Pr"),
                                    FOUR_CHAR_CODE("\xA4" "6Pr")};

std::set<std::string> ProjectExtensions() { return MakeFileExtensionSet({"RWP"}); }

} // namespace

FileTypeFilter MakeAllDocumentsFilter() { return FileTypeFilter("All Documents", {"*"}, {}); }

FileTypeFilter MakeProjectsFilter()
{
    return FileTypeFilter("Readweaver Projects", ProjectExtensions(), {kProjectTypes[2], kProjectTypes[1], kProjectTypes[0]});
}

FileTypeFilter MakeProjectFilesFilter() { return FileTypeFilter("Readweaver Project Files", ProjectExtensions(), {kProjectType}); }

bool ExtensionSetAccepts(const std::set<std::string>& extensions, const std::string& extension)
{
    return extensions.count("*") > 0 || extensions.count(extension) > 0;
}

bool TypeSetAccepts(const std::set<OSType>& types, OSType type)
{
    // The code made of four asterisks is a wildcard, so a set holding it accepts a type of 0 as
    // well; an empty set accepts nothing.
    return types.count(FOUR_CHAR_CODE("****")) > 0 || types.count(type) > 0;
}

std::string LowerCaseCopy(const std::string& text)
{
    std::string lower = text;
    const std::locale locale;
    for (char& c : lower)
        c = std::tolower(c, locale);
    return lower;
}

bool IsOwnDocumentType(OSType type) { return std::find(std::begin(kOwnTypes), std::end(kOwnTypes), type) != std::end(kOwnTypes); }

bool IsProjectFilePath(const Path& path, OSType finderType)
{
    const std::string extension = std::filesystem::path(path.utf8()).extension().string();
    return LowerCaseCopy(extension) == ".rwp"
        || std::find(std::begin(kProjectTypes), std::end(kProjectTypes), finderType) != std::end(kProjectTypes);
}

bool IsProjectFilePath(const Path& path)
{
    const std::string extension = std::filesystem::path(path.utf8()).extension().string();
    // The name is tried first, so the file's type is read only when the extension does not settle
    // it: Plan.RWP gives .RWP, then .rwp, and returns here.
    if (LowerCaseCopy(extension) == ".rwp")
        return true;
    try {
        const OSType type = path.fileType();
        return std::find(std::begin(kProjectTypes), std::end(kProjectTypes), type) != std::end(kProjectTypes);
    } catch (const std::exception&) {
        return false;
    }
}
