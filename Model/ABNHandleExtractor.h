// Takes assemble-by-name handles out of sequence names: the name is cut into parts by a
// delimiter or by the capture groups of an advanced expression, and the part at the handle index
// is the handle. Also the order in which handles sort.
#pragma once

#include "Model/ABNHandle.h"
#include "Model/ABNParams.h"

#include <boost/regex.hpp>

#include <string>
#include <vector>

namespace HXModel {

class ABNHandleExtractor {
public:
    // The delimiter character, made literal.
    ABNHandleExtractor(char delimiter, int handleIndex);
    // A Perl-syntax expression. An empty text is reported as "ABNHandleExtractor expression is
    // not valid" and leaves an extractor that finds no parts; a text that does not compile throws
    // boost::regex_error.
    ABNHandleExtractor(std::string const& expression, bool isDelimiter, int handleIndex);
    explicit ABNHandleExtractor(ABNParams const& parameters);

    // Whether the text is a usable expression; never throws.
    static bool isValidExpression(std::string const& expression);

    // With a delimiter, the texts between its matches, empty ones included; otherwise the capture
    // groups of the first match. A single part counts as none.
    std::vector<std::string> parts(std::string const& name) const;
    // The part at the handle index with that index, or the null handle.
    ABNHandle handleOf(std::string const& name) const;

    bool isDelimiter() const noexcept { return m_isDelimiter; }
    int handleIndex() const noexcept { return m_handleIndex; }

    bool operator==(ABNHandleExtractor const& other) const;
    bool operator!=(ABNHandleExtractor const& other) const { return !(*this == other); }

private:
    bool m_isDelimiter = true;
    int m_handleIndex = 0;
    boost::regex m_expression;
};

// The order of handles in every grouping: texts upper-cased with the global locale, then
// present before null, then by index; texts that differ only in case fall into one group.
struct ABNHandleLess {
    bool operator()(ABNHandle const& a, ABNHandle const& b) const;
};

} // namespace HXModel
