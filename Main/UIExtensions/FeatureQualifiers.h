// Qualifiers of feature tables (GenBank and EMBL style): one "/name=value" line read into a
// feature's list, looking a value up by name, and telling a plain range from a complex location.
#pragma once

#include <deque>
#include <string>
#include <utility>

using QualifierList = std::deque<std::pair<std::string, std::string>>;

// Name: from index 1 to the first "="; value: the rest with leading and trailing double quotes
// removed. A line without "=" (a flag qualifier) adds nothing.
void AddQualifierFromLine(QualifierList& qualifiers, const std::string& line);
QualifierList::const_iterator FindQualifier(const QualifierList& qualifiers, const std::string& name);
std::string GetQualifierValue(const QualifierList& qualifiers, const std::string& name);
// True for references, operators, between-bases sites and partial ends (":", "(", "^", "<", ">").
bool IsComplexLocation(const std::string& location);
