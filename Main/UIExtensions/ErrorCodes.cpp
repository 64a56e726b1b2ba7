/*
 * Turns an exception into the number the application reports, by trying dynamic casts from
 * specific to general and returning at the first that fits.
 */
#include "Main/UIExtensions/ErrorCodes.h"

#include "Main/ObjectStore/CException.h"

#include <new>
#include <stdexcept>
#include <typeinfo>

std::int16_t ErrorCodeFromException(const std::exception* exception)
{
    // First match wins: the more specific families come before their bases.
    if (!exception)
        return 10052;
    // Tried before the standard families, so a CException keeps the code it carries even if it
    // also derives from one of them.
    if (const auto* own = dynamic_cast<const CException*>(exception))
        return own->code;
    if (dynamic_cast<const std::bad_alloc*>(exception))
        return -108;
    if (dynamic_cast<const std::domain_error*>(exception))
        return 10042;
    if (dynamic_cast<const std::invalid_argument*>(exception))
        return 10043;
    if (dynamic_cast<const std::length_error*>(exception))
        return 10044;
    if (dynamic_cast<const std::out_of_range*>(exception))
        return 10045;
    if (dynamic_cast<const std::logic_error*>(exception))
        return 10046;
    if (dynamic_cast<const std::underflow_error*>(exception))
        return 10049;
    // Also takes overflow_error, range_error and system_error, which have no test of their own.
    if (dynamic_cast<const std::runtime_error*>(exception))
        return 10050;
    if (dynamic_cast<const std::bad_cast*>(exception))
        return 10040;
    if (dynamic_cast<const std::bad_typeid*>(exception))
        return 10041;
    return 10052;
}
