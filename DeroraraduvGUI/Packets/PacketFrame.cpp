// The packet link's frame: length field coding and the byte-per-character packet text.
#include "DeroraraduvGUI/Packets/PacketFrame.h"

#include <cstring>

namespace DeroraraduvPacket {

std::string encodeLength(std::size_t payloadLength)
{
    // Compared before the cast: 2147483648 bytes would otherwise become a negative length, which
    // decodeLength refuses.
    if (payloadLength > std::size_t(INT32_MAX))
        throw PacketLengthError("a packet of " + std::to_string(payloadLength) + " bytes cannot be framed");
    const std::int32_t length = std::int32_t(payloadLength);
    std::string field(lengthFieldSize, '\0');
    std::memcpy(field.data(), &length, lengthFieldSize);
    return field;
}

std::string encodeFrame(const std::string& payload)
{
    return encodeLength(payload.size()) + payload;
}

std::int32_t decodeLength(const unsigned char* fourBytes, std::int32_t maximumLength)
{
    std::int32_t length;
    // Copied rather than read through a cast pointer, because the four bytes need not be aligned
    // for an int32_t.
    std::memcpy(&length, fourBytes, lengthFieldSize);
    if (length < 0)
        throw PacketLengthError("packet length " + std::to_string(length) + " is negative");
    // A length equal to the limit still passes, and so does 0, the length of an empty text.
    if (length > maximumLength)
        throw PacketLengthError("packet length " + std::to_string(length) + " is above the limit of "
            + std::to_string(maximumLength) + " bytes");
    return length;
}

std::wstring widen(const char* bytes, std::size_t length)
{
    std::wstring text(length, L'\0');
    // Goes through unsigned char because plain char may be signed: byte 0xE9 has to become U+00E9,
    // not a sign-extended value.
    for (std::size_t index = 0; index < length; ++index)
        text[index] = wchar_t(static_cast<unsigned char>(bytes[index]));
    return text;
}

std::string narrow(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    // Characters above U+00FF lose their upper bits without an error: U+0141 comes out as 0x41.
    for (wchar_t character : text)
        bytes.push_back(char(static_cast<unsigned char>(std::uint32_t(character) & 0xFFu)));
    return bytes;
}

} // namespace DeroraraduvPacket
