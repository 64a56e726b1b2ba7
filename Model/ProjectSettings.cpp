// Project settings and the names of new contigs and fragments.
#include "Model/ProjectSettings.h"

#include "Model/Contig.h"
#include "Utilities/Assert.h"

#include <boost/format.hpp>

namespace HXModel {

ProjectSettings::ProjectSettings() : ProjectSettings(std::make_shared<Sticky>()) {}

ProjectSettings::ProjectSettings(std::shared_ptr<Sticky> sticky) : m_sticky(std::move(sticky))
{
    if (!m_sticky)
        m_sticky = std::make_shared<Sticky>();
    Contig::setConsensusMethod(ConsensusByPluralityMethod);
}

void ProjectSettings::setConsensusMethod(int method)
{
    // A refused value must not reach the process-wide method, or every later recomputation of
    // every contig would fail with it.
    HXASSERT(isConsensusMethod(method), "Unexpected Consensus Method");
    if (!isConsensusMethod(method))
        return;
    Contig::setConsensusMethod(static_cast<ConsensusMethod>(method));
    m_sticky->consensusMethod = method;
}

std::string ProjectSettings::newContigName()
{
    incrementNextContigNumber();
    return (boost::format("Contig[%1$04d]") % nextContigNumber()).str();
}

std::string ProjectSettings::newFragmentName()
{
    ++m_nextFragmentNumber;
    return (boost::format("Frag[%1$04d]") % m_nextFragmentNumber).str();
}

} // namespace HXModel
