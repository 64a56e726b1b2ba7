// Texts of stored records.
#include "Main/ProjectRecords/ERwString.h"

#include <algorithm>
#include <cstring>
#include <string>

void ERwString::GetPString(unsigned char* buffer, std::int32_t size)
{
    // With no room even for the length byte, the buffer is left untouched.
    if (size <= 0)
        return;
    LockGuard busy(*this);
    // An empty text has an empty blob, so CString is asked only when there are bytes to point at.
    const char* text = GetSize() > 0 ? CString() : "";
    // One byte goes to the length: a size of 256 allows 255 characters, a size of 1 only an empty
    // string.
    const std::size_t length = std::min({std::strlen(text), std::size_t(size) - 1, std::size_t(255)});
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text, length);
}

void ERwString::GetCString(char* buffer, std::int32_t size)
{
    if (size <= 0)
        return;
    LockGuard busy(*this);
    const char* text = GetSize() > 0 ? CString() : "";
    const std::size_t length = std::min(std::strlen(text), std::size_t(size) - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

void ERwString::SetPString(const unsigned char* text)
{
    // The copy supplies the terminating zero a Pascal string lacks; a zero byte inside the text
    // would end it there.
    const std::string value = text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
    Assign(value.c_str());
}

void ERwString::SetCString(const char* text)
{
    Assign(text ? text : "");
}
