/*
 * Forwards requests to one installed services object; without one, queries answer
 * default-constructed values and the setter does nothing.
 */
#include "Main/ContigModel/ProjectApplicationServices.h"

namespace {

// Main thread only, like the project it serves.
ProjectApplicationServices* gServices = nullptr;

} // namespace

// The pointer is borrowed and never deleted here, so the object must outlive its installation; the
// previous one is returned so that a caller can put it back.
ProjectApplicationServices* InstallProjectApplicationServices(ProjectApplicationServices* services)
{
    ProjectApplicationServices* previous = gServices;
    gServices = services;
    return previous;
}

ProjectApplicationServices* InstalledProjectApplicationServices()
{
    return gServices;
}

HeaderDisplayModes ApplicationDefaultDisplayModes()
{
    return gServices ? gServices->DefaultDisplayModes() : HeaderDisplayModes();
}

void SetApplicationDefaultDisplayModeC(std::int16_t mode)
{
    if (gServices)
        gServices->SetDefaultDisplayModeC(mode);
}

EnzymeSelection ApplicationSelectedEnzymes()
{
    return gServices ? gServices->SelectedEnzymes() : EnzymeSelection();
}
