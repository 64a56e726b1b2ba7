// Assembly parameters: algorithm names and the archive text form kept in project properties.
#include "Model/AssemblyParameters.h"

#include "Model/detail/ModelArchive.h"
#include "Utilities/Assert.h"

namespace HXModel {

AssemblyParameters::AssemblyParameters(std::string const& archiveText)
{
    fromString(archiveText);
}

void AssemblyParameters::fromString(std::string const& archiveText)
{
    // The stored expression is taken as stored: loading does not re-derive it from the delimiter.
    // A copy is loaded so that a malformed text leaves this object as it was.
    AssemblyParameters loaded = *this;
    detail::fromArchiveText(archiveText, loaded);
    *this = loaded;
}

std::string AssemblyParameters::toArchiveString() const
{
    return detail::toArchiveText(*this);
}

std::string AssemblyParameters::algorithmName() const
{
    switch (algorithm) {
    case DirtyData:
        return "Dirty Data";
    case CleanData:
        return "Clean Data";
    case LargeGap:
        return "Large Gap";
    }
    HXASSERT(false, "Unknown Algorithm");
    return {};
}

int AssemblyParameters::algorithmFromName(std::string const& name)
{
    if (name == "Clean Data")
        return CleanData;
    if (name == "Large Gap")
        return LargeGap;
    return DirtyData;
}

} // namespace HXModel
