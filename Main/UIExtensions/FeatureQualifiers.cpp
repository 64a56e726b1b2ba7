/*
 * Keeps qualifiers as name and value pairs in the order they are added; repeated names all stay,
 * and a lookup finds the first.
 */
#include "Main/UIExtensions/FeatureQualifiers.h"

#include <algorithm>

void AddQualifierFromLine(QualifierList& qualifiers, const std::string& line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    // Index 0 is skipped as the slash: /gene="abc" has its = at 5, which gives gene and then abc.
    std::string name = equals > 0 ? line.substr(1, equals - 1) : std::string();
    std::string value = line.substr(equals + 1);
    const std::size_t first = value.find_first_not_of('"');
    // Nothing but quotes, or nothing at all, becomes an empty value; quotes inside the text stay.
    if (first == std::string::npos)
        value.clear();
    else
        value = value.substr(first, value.find_last_not_of('"') - first + 1);
    qualifiers.emplace_back(std::move(name), std::move(value));
}

QualifierList::const_iterator FindQualifier(const QualifierList& qualifiers, const std::string& name)
{
    return std::find_if(qualifiers.begin(), qualifiers.end(), [&](const auto& pair) { return pair.first == name; });
}

std::string GetQualifierValue(const QualifierList& qualifiers, const std::string& name)
{
    const auto found = FindQualifier(qualifiers, name);
    // Empty for a missing name and for an empty value alike; FindQualifier tells them apart.
    return found == qualifiers.end() ? std::string() : found->second;
}

bool IsComplexLocation(const std::string& location) { return location.find_first_of(":(^<>") != std::string::npos; }
