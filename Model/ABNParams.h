// The assemble-by-name parameters: the display names of the eight handles, the handle that
// groups fragments, and how names are cut into parts (a delimiter from a fixed table, or an
// advanced expression).
#pragma once

#include "Model/AdvancedExpression.h"

#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

namespace HXModel {

class ABNParams {
public:
    static constexpr unsigned HandleCount = 8;
    // Delimiters 0 to 10 index the table; this one means the stored advanced expression.
    static constexpr unsigned AdvancedExpressionDelimiter = 11;

    // Handle names "Handle1" to "Handle8", handle 0, the underscore delimiter.
    ABNParams();

    std::vector<std::string> const& handleNames() const noexcept { return m_handleNames; }
    int activeHandle() const noexcept { return m_activeHandle; }
    unsigned delimiter() const noexcept { return m_delimiter; }
    AdvancedExpression const& expression() const noexcept { return m_expression; }

    // An index above 7 (a negative one included) reports "Index is out of range" and changes
    // nothing.
    void setHandleName(int index, std::string const& name);
    void setActiveHandle(unsigned index);
    // Callers pass 0 to 11; any delimiter but 11 replaces the expression by the escaped character.
    void setDelimiter(unsigned index);
    // Stored as given; callers set the delimiter to 11 as well.
    void setExpression(AdvancedExpression const& expression);
    void updateExpression();

    // The delimiter character of table entry 0 to 10.
    static char delimiterCharacter(unsigned index);
    // The eleven table labels, then "Advanced Expression..."; a label's place is its delimiter.
    static std::vector<std::string> delimiterLabels();

    std::string toArchiveString() const;
    // Throws the archive library's exception for a text that is not such an archive.
    void fromArchiveString(std::string const& text);

    bool operator==(ABNParams const&) const = default;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & m_handleNames;
        archive & m_activeHandle;
        archive & m_delimiter;
        archive & m_expression;
    }

private:
    std::vector<std::string> m_handleNames;
    int m_activeHandle = 0;
    unsigned m_delimiter = 0;
    AdvancedExpression m_expression;
};

// The character alone, or preceded by a backslash when it is special in a regular expression.
std::string escapeForRegex(char character);

} // namespace HXModel

BOOST_CLASS_TRACKING(HXModel::ABNParams, boost::serialization::track_never)
