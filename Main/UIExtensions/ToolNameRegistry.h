// Short neutral names ("S0", "S1", ...) for project items written out for an outside alignment
// program, and the way back from a name in its results to the item.
//
// A name is never given twice in one registry: registering an item again answers the name it
// already has, so a result can never be mapped to the wrong item.
#pragma once

#include <cstdint>
#include <map>
#include <string>

std::string MakeToolName(std::int64_t number);
std::string NameForNumber(const std::map<std::int64_t, std::string>& names, std::int64_t number);

class ToolNameRegistry {
public:
    // The item's name: a new one for an item not seen before, else the one it has.
    std::string Register(const void* item);
    const void* ItemForName(const std::string& name) const;
    std::string NameForItem(const void* item) const;
    std::size_t size() const { return itemToName_.size(); }

private:
    std::map<const void*, std::string> itemToName_;
    std::map<std::string, const void*> nameToItem_;
};
