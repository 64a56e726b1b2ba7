// The assembly parameters the preferences keep, as one plain record: the defaults new blank
// projects start from and the set a project without parameters of its own works with, with the
// binning mode and the project template beside them. The preference table reads it from its keys
// and stores it back (CentralizedPreferenceManager::GetAssemblyPreferenceValues and
// SetAssemblyPreferenceValues).
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct AssemblyPreferenceValues {
    std::int16_t algorithm = 0;
    std::int16_t maxLoopSize = 2;
    std::int16_t minOverlap = 20;
    std::int16_t minMatchPercentage = 85;
    // On, as the built-in preference document has them: a project without parameters of its own
    // realigns its new contigs, gaps to the 3' side.
    bool useRealigner = true;
    bool prefer3PrimeGap = true;
    std::uint16_t activeHandle = 0;
    std::string userParseRules;
    bool ruleComplex = false;
    bool exprIsDelimiter = false;
    std::array<std::string, 8> handleNames;
    std::int32_t binningMode = 0;
    std::string templateProjectPath;       // "TemplateDefaultProjectBlob": the template new projects copy
};

// Where the table keeps these values while no preference file is loaded (no user store: tools
// and tests that run the engine alone). With a user store set, the table's keys are the only copy
// and this record is not read.
AssemblyPreferenceValues& AssemblyPreferences();
