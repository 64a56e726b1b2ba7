/*
 * Keeps two maps in step, item to name and name to item, so that a registered item can be looked
 * up from either side. A lookup that finds nothing answers an empty string or null.
 */
#include "Main/UIExtensions/ToolNameRegistry.h"

std::string MakeToolName(std::int64_t number) { return "S" + std::to_string(number); }

std::string NameForNumber(const std::map<std::int64_t, std::string>& names, std::int64_t number)
{
    const auto found = names.find(number);
    return found == names.end() ? std::string() : found->second;
}

std::string ToolNameRegistry::Register(const void* item)
{
    const auto known = itemToName_.find(item);
    if (known != itemToName_.end())
        return known->second;
    // Items are never removed, so the count of items only grows and every name is new.
    std::string name = MakeToolName(std::int64_t(itemToName_.size()));
    // The name was made from the count before this insertion: with two items registered, the third
    // becomes "S2".
    itemToName_.emplace(item, name);
    nameToItem_.emplace(name, item);
    return name;
}

const void* ToolNameRegistry::ItemForName(const std::string& name) const
{
    const auto found = nameToItem_.find(name);
    return found == nameToItem_.end() ? nullptr : found->second;
}

std::string ToolNameRegistry::NameForItem(const void* item) const
{
    const auto found = itemToName_.find(item);
    return found == itemToName_.end() ? std::string() : found->second;
}
