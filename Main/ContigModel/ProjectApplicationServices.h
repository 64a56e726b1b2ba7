// What the project and the item factory take from the application object, which sits above this
// library and may not be linked from it: the application's default display modes (which a new
// project's header starts from, and which a change of the project's mode C also becomes) and the
// restriction enzymes currently selected (which new fragments and contigs take as their enzyme
// selection). The application object installs its services when it is registered and removes
// them when it goes.
//
// Without installed services (tools and tests that run the model alone) the defaults answer: the
// modes a new preference record gives (A 0, B 0, C 2), no enzyme selection, and a change of the
// default mode C goes nowhere.
#pragma once

#include "Main/ProjectRecords/EnzymeSelection.h"

#include <cstdint>

struct HeaderDisplayModes {
    std::int16_t modeA = 0; // display mode A, 0 or 1
    std::int16_t modeB = 0; // flagged-base marking mode B, 0, 1 or 2
    std::int16_t modeC = 2; // consensus method C, 1 to 4; 0 in a stored default means 2

    bool operator==(const HeaderDisplayModes&) const = default;
};

class ProjectApplicationServices {
public:
    virtual ~ProjectApplicationServices() = default;
    virtual HeaderDisplayModes DefaultDisplayModes() = 0;
    virtual void SetDefaultDisplayModeC(std::int16_t mode) = 0;
    // The enzymes selected in the application's restriction enzyme manager; absent (`present`
    // false) when the application has no manager.
    virtual EnzymeSelection SelectedEnzymes() = 0;
};

// Installs the services (null removes them) and answers the ones installed before. Not owned.
ProjectApplicationServices* InstallProjectApplicationServices(ProjectApplicationServices* services);
ProjectApplicationServices* InstalledProjectApplicationServices();

// The installed services' answers, or the defaults above when none are installed.
HeaderDisplayModes ApplicationDefaultDisplayModes();
void SetApplicationDefaultDisplayModeC(std::int16_t mode);
EnzymeSelection ApplicationSelectedEnzymes();
