// A user-written regular expression (Perl syntax) that picks assemble-by-name handles out of
// sequence names.
#pragma once

#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>

#include <string>

namespace HXModel {

struct AdvancedExpression {
    std::string text;
    // True: every match separates two parts of the name. False: the capture groups of the first
    // match are the parts.
    bool isDelimiter = true;

    bool operator==(AdvancedExpression const&) const = default;

    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        archive & text;
        archive & isDelimiter;
    }
};

} // namespace HXModel

BOOST_CLASS_TRACKING(HXModel::AdvancedExpression, boost::serialization::track_never)
