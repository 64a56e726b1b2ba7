// ExternalDataKey: where a project item's outside-tool results lie below the external data home
// folder: the tool's package folder name and the run folder name ("Run" and 16 hexadecimal
// digits). Items keep it as the attribute "ExternalDataKey" in its text form, location + "/" + id,
// with no escaping: parsing splits at the first "/", so a location that holds a "/" does not come
// back as it went in (tool services never make one).
//
// A key is valid when both parts are non-empty and empty when both are; a key with one part only
// is neither, and callers test isValid before they use a key.
//
// The key lives here, in the tool front ends' library, because the contig model (which reads and
// writes the item attribute) links this library and the path joining needs the platform path type
// of the user interface extensions, which the project records below do not link.
#pragma once

#include <string>
#include <string_view>
#include <utility>

// Main/UIExtensions/Path.h; not included here, since the contig model's items carry this header
// into many files that have their own helpers of the names Path.h declares.
class Path;

class ExternalDataKey {
public:
    ExternalDataKey() = default;
    ExternalDataKey(std::string location, std::string id) : location_(std::move(location)), id_(std::move(id)) {}
    explicit ExternalDataKey(const std::pair<std::string, std::string>& pair) : location_(pair.first), id_(pair.second) {}

    // The text up to the first "/" is the location, the rest the id; without a "/" the whole
    // text is the location and the id is empty.
    static ExternalDataKey Parse(std::string_view text);

    // location + "/" + id.
    std::string text() const;
    // " External Data Location:" followed by the text, as tool services write it into the notes
    // of the items they make.
    std::string locationText() const;
    bool isValid() const { return !location_.empty() && !id_.empty(); }
    bool isEmpty() const { return location_.empty() && id_.empty(); }
    std::string location() const { return location_; }
    const std::string& id() const { return id_; }

    bool operator==(const ExternalDataKey&) const = default;

private:
    std::string location_;
    std::string id_;
};

// base / location / id, with exactly one "/" between the parts. The key comes from a project file
// and so is outside input: a key that is not valid, or whose parts are "." or "..", hold a "/" or
// a NUL, would point outside the home folder, and throws std::invalid_argument naming the key.
Path JoinPathWithPair(const Path& base, const ExternalDataKey& key);
