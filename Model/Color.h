// The label colour a user gives a sequence: one of nine named colours, persisted by name.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

namespace HXModel {

class Color {
public:
    enum Id { NoColor = 0, Blue = 1, Cyan = 2, Green = 3, Magenta = 4, Red = 5, Yellow = 6, White = 7, Black = 8 };

    // The process-wide lookup tables, built once on first use and never changed afterwards.
    class ColorMap {
    public:
        static ColorMap const& ref();

        // Enters the pair in both tables; an id or a name already present keeps its entry.
        void insert(Id id, std::string const& name);

        std::map<Id, std::string> idToName;
        std::map<std::string, Id> nameToId;

    private:
        ColorMap();
    };

    Color() = default;
    // Names match exactly; any other text (another case, the empty text) gives NoColor.
    explicit Color(std::string const& name) : colorId(idfromName(name)) {}
    explicit Color(Id id) : colorId(id) {}

    Id id() const { return colorId; }
    // The empty text for an id outside the table.
    std::string name() const { return namefromId(colorId); }

    static Id idfromName(std::string const& name);
    static std::string namefromId(Id id);

    bool operator==(Color const& other) const { return colorId == other.colorId; }

private:
    Id colorId = NoColor;
};

// Text form: the name. Reading takes one word with no white space around it; a word that names no
// colour reads as NoColor, anything that is not one word fails the stream.
std::ostream& operator<<(std::ostream& stream, Color const& color);
std::istream& operator>>(std::istream& stream, Color& color);

} // namespace HXModel
