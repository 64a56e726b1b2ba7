// Property lists to and from their XML bytes.
#include "Platform/CFPropertyList.h"

#include "Platform/detail/PropertyList.h"

// Checks, writes and parses XML property lists by handing the work to Platform::detail and turning
// its answers into Core Foundation results. Writing passes the validity test first, then copies
// the writer's text into a new data object; parsing views the data's bytes as text and gives them
// to the parser. The older-named calls forward to the newer two, so both pairs fail alike, with
// null and an optional error string that the caller must release.
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format)
{
    return format == kCFPropertyListXMLFormat_v1_0 && plist && Platform::detail::IsPropertyListValue(plist);
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef propertyList, CFPropertyListFormat format,
                                   CFOptionFlags, CFErrorRef* error)
{
    // Cleared first, so that a caller that looks at the error after a success finds null and not
    // an old value.
    if (error)
        *error = nullptr;
    if (!CFPropertyListIsValid(propertyList, format)) {
        if (error)
            *error = Platform::CreateCFString(format == kCFPropertyListXMLFormat_v1_0
                                                  ? "the list holds a value a property list cannot hold"
                                                  : "only the XML form of property lists is supported");
        return nullptr;
    }
    std::string text = Platform::detail::WritePropertyListValue(propertyList);
    return CFDataCreate(allocator, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
}

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags, CFPropertyListFormat* format,
                                               CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    // Can come before the null test below: for null data the two getters give a null pointer and
    // length 0, which make an empty view.
    std::string_view text(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), std::size_t(CFDataGetLength(data)));
    CFPropertyListRef result = data ? Platform::detail::ParsePropertyListValue(text) : nullptr;
    if (!result && error)
        *error = Platform::CreateCFString("the data is not an XML property list");
    if (result && format)
        *format = kCFPropertyListXMLFormat_v1_0;
    return result;
}

CFDataRef CFPropertyListCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef propertyList)
{
    return CFPropertyListCreateData(allocator, propertyList, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
}

CFPropertyListRef CFPropertyListCreateFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                  CFOptionFlags mutabilityOption, CFStringRef* errorString)
{
    return CFPropertyListCreateWithData(allocator, xmlData, mutabilityOption, nullptr, errorString);
}
