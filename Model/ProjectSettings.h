// What a project remembers besides its sequences: the consensus rule, how edited and ambiguous
// bases are shown, the counters that name new contigs and fragments, and the assembly
// parameters. The consensus rule and display choices live in a Sticky record that several
// settings objects share, so a change through one is seen by all.
#pragma once

#include "Model/AssemblyParameters.h"
#include "Model/ConsensusMethod.h"

#include <memory>
#include <string>

namespace HXModel {

enum BaseEditStyle : int {
    EditedBasesAsNormalText = 1,
    EditedBasesBoldMagenta = 2,
    EditedBasesBoldMagentaInvertedCase = 3,
};

class ProjectSettings {
public:
    struct Sticky {
        int consensusMethod = ConsensusByPluralityMethod;
        bool displayBaseAmbiguitiesAs = false;
        int displayBaseEditsAs = EditedBasesBoldMagenta;

        bool operator==(Sticky const&) const = default;
    };

    // A new Sticky with the defaults; sets the process-wide contig consensus method to plurality.
    ProjectSettings();
    // Shares the Sticky; also sets the process-wide method to plurality, whatever it holds.
    explicit ProjectSettings(std::shared_ptr<Sticky> sticky);
    // Shares the Sticky and copies the rest; the process-wide method is not touched.
    ProjectSettings(ProjectSettings const& other) = default;
    ProjectSettings& operator=(ProjectSettings const& other) = default;
    virtual ~ProjectSettings() = default;

    virtual int consensusMethod() const { return m_sticky->consensusMethod; }
    virtual int nextContigNumber() const { return m_nextContigNumber; }
    virtual void incrementNextContigNumber() { ++m_nextContigNumber; }

    // Sets the process-wide contig consensus method, then the Sticky's. A value other than 1, 2
    // or 3 is reported as "Unexpected Consensus Method" and changes neither.
    void setConsensusMethod(int method);

    bool displayBaseAmbiguitiesAs() const { return m_sticky->displayBaseAmbiguitiesAs; }
    void setDisplayBaseAmbiguitiesAs(bool underlined) { m_sticky->displayBaseAmbiguitiesAs = underlined; }
    int displayBaseEditsAs() const { return m_sticky->displayBaseEditsAs; }
    void setDisplayBaseEditsAs(int style) { m_sticky->displayBaseEditsAs = style; }

    int nextFragmentNumber() const { return m_nextFragmentNumber; }
    void setNextContigNumber(int number) { m_nextContigNumber = number; }
    void setNextFragmentNumber(int number) { m_nextFragmentNumber = number; }

    AssemblyParameters assemblyParameters() const { return m_assemblyParameters; }
    void setAssemblyParameters(AssemblyParameters const& parameters) { m_assemblyParameters = parameters; }

    std::shared_ptr<Sticky> const& sticky() const { return m_sticky; }

    // "Contig[0001]", "Contig[0002]" ... (at least four digits); advances the counter.
    std::string newContigName();
    // "Frag[0001]", "Frag[0002]" ...; advances the counter.
    std::string newFragmentName();

private:
    std::shared_ptr<Sticky> m_sticky;
    int m_nextContigNumber = 0;
    int m_nextFragmentNumber = 0;
    AssemblyParameters m_assemblyParameters;
};

} // namespace HXModel
