/*
 * Passes a project's batch revert criteria to and from its parameter manager; a null manager makes
 * the getter return value-initialized settings and the setter do nothing.
 */
#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProject.h"

BatchRevertEndsSettings GetBatchRevertEndsSettings(const CProject& project)
{
    const CParameterMgr* parameters = project.GetParameterManager();
    return parameters ? parameters->GetBatchRevertEnds() : BatchRevertEndsSettings{};
}

void SetBatchRevertEndsSettings(const BatchRevertEndsSettings& settings, CProject& project)
{
    if (CParameterMgr* parameters = project.GetParameterManager())
        parameters->SetBatchRevertEnds(settings);
}
