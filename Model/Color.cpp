// The nine label colours and their names.
#include "Model/Color.h"

#include <istream>
#include <ostream>

namespace HXModel {

// Translates between colour ids and their names through two mirrored maps that one shared,
// constant ColorMap holds. Lookups in either direction and the stream operators all end in those
// maps, so a colour missing from this constructor has no name and cannot be read back.
Color::ColorMap::ColorMap()
{
    insert(NoColor, "NoColor");
    insert(Blue, "Blue");
    insert(Cyan, "Cyan");
    insert(Green, "Green");
    insert(Magenta, "Magenta");
    insert(Red, "Red");
    insert(Yellow, "Yellow");
    insert(White, "White");
    insert(Black, "Black");
}

Color::ColorMap const& Color::ColorMap::ref()
{
    // Initialised by the first call; C++ makes concurrent first callers wait until it is complete.
    static ColorMap const map;
    return map;
}

void Color::ColorMap::insert(Id id, std::string const& name)
{
    idToName.insert({id, name});
    nameToId.insert({name, id});
}

Color::Id Color::idfromName(std::string const& name)
{
    auto const& table = ColorMap::ref().nameToId;
    auto const found = table.find(name);
    return found == table.end() ? NoColor : found->second;
}

std::string Color::namefromId(Id id)
{
    auto const& table = ColorMap::ref().idToName;
    auto const found = table.find(id);
    return found == table.end() ? std::string() : found->second;
}

std::ostream& operator<<(std::ostream& stream, Color const& color)
{
    return stream << color.name();
}

std::istream& operator>>(std::istream& stream, Color& color)
{
    std::string word;
    // When no word can be read, color keeps its previous value.
    if (stream >> word)
        color = Color(word);
    return stream;
}

} // namespace HXModel
