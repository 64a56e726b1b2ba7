/*
 * Moves a key between its two parts and its slash-joined text, and places it below a base folder.
 * Parsing accepts any text, so the check for plain folder names waits until the path is joined.
 */
#include "Main/ToolFrontEnds/ExternalDataKey.h"

#include "Main/UIExtensions/Path.h"

#include <stdexcept>

namespace {

bool IsPlainFolderName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

ExternalDataKey ExternalDataKey::Parse(std::string_view text)
{
    // Only the first slash splits: "Clustal/Run1/x" gives "Clustal" and "Run1/x", an id that
    // JoinPathWithPair then refuses.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return ExternalDataKey(std::string(text), std::string());
    return ExternalDataKey(std::string(text.substr(0, slash)), std::string(text.substr(slash + 1)));
}

std::string ExternalDataKey::text() const
{
    return location_ + "/" + id_;
}

std::string ExternalDataKey::locationText() const
{
    return " External Data Location:" + text();
}

Path JoinPathWithPair(const Path& base, const ExternalDataKey& key)
{
    if (!IsPlainFolderName(key.location()) || !IsPlainFolderName(key.id()))
        throw std::invalid_argument("external data key \"" + key.text() +
                                    "\" does not name a run folder below the external data home");
    return base / key.location() / key.id();
}
