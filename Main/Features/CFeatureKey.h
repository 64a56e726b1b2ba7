// CFeatureKey: the kind of a feature (a GenBank feature key such as CDS, or a user's own) and its
// depth in the key hierarchy; CNullFeatureKey: the one shared key that stands for "no key".
//
// Text record: the name with every space, tab, line feed and carriage return written as BEL
// (0x07), a space, the level in unsigned decimal, a space. Records may follow each other in one
// stream (the key manager follows each with a display style record). Keys are compared by
// identity: the key manager owns them and everyone else only points to them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

class TiXmlElement;

// A text or XML record of a key or style that cannot be read. Only the key manager's loading
// absorbs it; everywhere else it is an ordinary failure.
class FeatureRecordParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CFeatureKey {
public:
    CFeatureKey(std::string name, std::uint16_t level) : name_(std::move(name)), level_(level) {}
    // Reads one text record; FeatureRecordParseError "Invalid CFeatureKey." when the name word or
    // the level cannot be read.
    explicit CFeatureKey(std::istream& in);
    // Attribute "name" as it is; "level" in decimal, 0 when missing or unreadable.
    explicit CFeatureKey(const TiXmlElement& element);
    virtual ~CFeatureKey() = default;

    std::string GetName() const { return name_; }
    std::uint16_t GetLevel() const { return level_; }

protected:
    CFeatureKey() = default;

private:
    std::string name_;
    std::uint16_t level_ = 0;
};

class CNullFeatureKey : public CFeatureKey {
public:
    // Made on first use and never freed.
    static CNullFeatureKey& Instance();

private:
    CNullFeatureKey() = default;
};

std::ostream& WriteFeatureKey(std::ostream& out, const CFeatureKey& key);

// Blanks written as BEL so that a name is one word in a record, and back.
std::string EncodeRecordWord(const std::string& text);
std::string DecodeRecordWord(const std::string& word);
