// Project settings: shared display choices, name counters and the process-wide consensus method.
#include "Model/ProjectSettings.h"

#include "Model/Contig.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using HXModel::Contig;
using HXModel::ProjectSettings;

// The counter is raised first and then printed, so setting it to 41 yields 42. Four digits is a
// minimum and not a limit: after 9999 the name simply grows to "Frag[10000]" and is not cut or
// wrapped.
TEST(ProjectSettings, NamesNewContigsAndFragmentsWithAtLeastFourDigits)
{
    ProjectSettings settings;
    EXPECT_EQ(settings.newFragmentName(), "Frag[0001]");
    EXPECT_EQ(settings.newFragmentName(), "Frag[0002]");
    EXPECT_EQ(settings.newContigName(), "Contig[0001]");
    settings.setNextFragmentNumber(9999);
    EXPECT_EQ(settings.newFragmentName(), "Frag[10000]");
    settings.setNextFragmentNumber(41);
    EXPECT_EQ(settings.newFragmentName(), "Frag[0042]");
}

// What one object changes in the common record shows up in the other at once. Counters and
// assembly parameters belong to each object, so the second still has 0 and the default overlap of
// 20 after the first was changed.
TEST(ProjectSettings, SettingsBuiltFromOneStickyShareTheDisplayChoicesOnly)
{
    auto const sticky = std::make_shared<ProjectSettings::Sticky>();
    ProjectSettings first(sticky);
    ProjectSettings second(sticky);
    first.setDisplayBaseEditsAs(HXModel::EditedBasesBoldMagentaInvertedCase);
    first.setDisplayBaseAmbiguitiesAs(true);
    EXPECT_EQ(second.displayBaseEditsAs(), 3);
    EXPECT_TRUE(second.displayBaseAmbiguitiesAs());
    first.newContigName();
    HXModel::AssemblyParameters parameters;
    parameters.minOverlap = 40;
    first.setAssemblyParameters(parameters);
    EXPECT_EQ(second.nextContigNumber(), 0);
    EXPECT_EQ(second.assemblyParameters().minOverlap, 20);
}

TEST(ProjectSettings, ConsensusMethodIsSharedAndProcessWide)
{
    ProjectSettings settings;
    EXPECT_EQ(settings.consensusMethod(), 2);
    EXPECT_EQ(Contig::s_consensusMethod, 2);
    settings.setConsensusMethod(HXModel::ConsensusByConfidenceMethod);
    EXPECT_EQ(Contig::s_consensusMethod, 3);
    // A copy joins the record of its source and, unlike a newly built object, must leave the
    // process-wide method at 3.
    ProjectSettings const copy(settings);
    EXPECT_EQ(copy.consensusMethod(), 3);
    EXPECT_EQ(Contig::s_consensusMethod, 3);
    // A fresh settings object resets the process-wide method, not the earlier shared record.
    ProjectSettings const fresh;
    EXPECT_EQ(Contig::s_consensusMethod, 2);
    EXPECT_EQ(settings.consensusMethod(), 3);
    EXPECT_EQ(copy.consensusMethod(), 3);
    EXPECT_EQ(fresh.consensusMethod(), 2);
}

// A refused method must not become the process-wide one.
TEST(ProjectSettings, RefusedMethodChangesNothing)
{
    ProjectSettings settings;
    // Moves away from the starting value 2 first. If a refused call fell back to the default, the
    // final checks would see 2 and not 1.
    settings.setConsensusMethod(HXModel::ConsensusByInclusivityMethod);
    EXPECT_THROW(settings.setConsensusMethod(7), std::runtime_error);
    EXPECT_THROW(settings.setConsensusMethod(0), std::runtime_error);
    EXPECT_EQ(settings.consensusMethod(), 1);
    EXPECT_EQ(Contig::s_consensusMethod, 1);
}

} // namespace
