// Experimental data of a fragment and the keys of its trace file properties.
#include "Model/ExperimentalData.h"

namespace HXModel {

// Names the keys under which a trace file's descriptive properties are stored, then implements the
// object that joins those properties with the trace and its statistics. The kind queries depend on
// the machine type property alone, while the sample query prefers the stored statistic and turns
// to the trace when there is none. The trace sits behind a provider, so comparing two objects
// leaves an unloaded one alone, whereas asking it for its largest sample fetches it.
PropertyAttributeName const AbiDataCollectionFileNameProperty("abiDataCollectionFileName");
PropertyAttributeName const AbiDataCollectionSampleNameProperty("abiDataCollectionSampleName");
PropertyAttributeName const AbiDataCollectionCommentProperty("abiDataCollectionComment");
PropertyAttributeName const AbiDataCollectionRunStartedAtProperty("abiDataCollectionRunStartedAt");
PropertyAttributeName const AbiDataCollectionRunEndedAtProperty("abiDataCollectionRunEndedAt");
PropertyAttributeName const AbiDataCollectionGelDataFileProperty("abiDataCollectionGelDataFile");
PropertyAttributeName const AbiDataCollectionDyeSetProperty("abiDataCollectionDyeSet");
PropertyAttributeName const AbiDataCollectionPrimerProperty("abiDataCollectionPrimer");
PropertyAttributeName const AbiDataCollectionCombNameProperty("abiDataCollectionCombName");
PropertyAttributeName const AbiDataCollectionInstrumentNameProperty("abiDataCollectionInstrumentName");
PropertyAttributeName const AbiDataCollectionCollectionVersionProperty("abiDataCollectionCollectionVersion");
PropertyAttributeName const AbiDataCollectionLaneNumberProperty("abiDataCollectionLaneNumber");
PropertyAttributeName const AbiDataCollectionNumberOfPointsProperty("abiDataCollectionNumberOfPoints");
PropertyAttributeName const AbiDataCollectionNumberOfBasesProperty("abiDataCollectionNumberOfBases");
PropertyAttributeName const AbiDataCollectionMachineTypeProperty("abiDataCollectionMachineType");
PropertyAttributeName const AbiDataAnalysisMatrixFileNameProperty("abiDataAnalysisMatrixFileName");
PropertyAttributeName const AbiDataAnalysisPrimerPeakLocationProperty("abiDataAnalysisPrimerPeakLocation");
PropertyAttributeName const AbiDataAnalysisBaseCallStartProperty("abiDataAnalysisBaseCallStart");
PropertyAttributeName const AbiDataAnalysisBaseCallEndProperty("abiDataAnalysisBaseCallEnd");
PropertyAttributeName const AbiDataAnalysisSignalLaneAProperty("abiDataAnalysisSignalLaneA");
PropertyAttributeName const AbiDataAnalysisSignalLaneCProperty("abiDataAnalysisSignalLaneC");
PropertyAttributeName const AbiDataAnalysisSignalLaneGProperty("abiDataAnalysisSignalLaneG");
PropertyAttributeName const AbiDataAnalysisSignalLaneTProperty("abiDataAnalysisSignalLaneT");
PropertyAttributeName const AbiDataAnalysisChannelsAveragedProperty("abiDataAnalysisChannelsAveraged");
PropertyAttributeName const AbiDataAnalysisAnalysisVersionProperty("abiDataAnalysisAnalysisVersion");
PropertyAttributeName const AbiDataAnalysisBaseSpacingProperty("abiDataAnalysisBaseSpacing");
PropertyAttributeName const CafMetaDataBaseCallerProperty("cafMetaDataBaseCaller");
PropertyAttributeName const CafMetaDataProcessedStatusProperty("cafMetaDataProcessedStatus");
PropertyAttributeName const CafMetaDataTemplateProperty("cafMetaDataTemplate");
PropertyAttributeName const CafMetaDataLigationNumberProperty("cafMetaDataLigationNumber");
PropertyAttributeName const CafMetaDataSequencingVectorProperty("cafMetaDataSequencingVector");
PropertyAttributeName const CafMetaDataStolenProperty("cafMetaDataStolen");
PropertyAttributeName const CafMetaDataStadenIdProperty("cafMetaDataStadenId");
PropertyAttributeName const CafMetaDataInsertSize1Property("cafMetaDataInsertSize1");
PropertyAttributeName const CafMetaDataInsertSize2Property("cafMetaDataInsertSize2");

// TraceStatistics has to be given a property map; an empty one stands for no recorded statistics,
// which later sends the10thHighestSampleAtBaseCall to the trace.
ExperimentalData::ExperimentalData() : statistics(PropertyMap()) {}

ExperimentalData::ExperimentalData(Provider<TraceContainer> traces, TraceStatistics const& statistics,
                                   PropertyMap const& properties)
    : traces(std::move(traces)), statistics(statistics), properties(properties)
{
}

ExperimentalData::ExperimentalData(PropertyMap const& properties) : statistics(PropertyMap()), properties(properties) {}

bool ExperimentalData::operator==(ExperimentalData const& other) const
{
    // Only two loaded traces that differ settle the matter here. If either is unloaded, the answer
    // rests on statistics and properties, so two objects that compare equal now may compare
    // unequal once both traces are loaded.
    if (traces.isLoaded() && other.traces.isLoaded() && !(*traces.object == *other.traces.object))
        return false;
    return statistics == other.statistics && properties == other.properties;
}

std::string ExperimentalData::kindString() const
{
    // Only an absent key gives the default; a stored empty text is returned as it is.
    if (!properties.hasProperty(AbiDataCollectionMachineTypeProperty))
        return "SCF";
    return properties.getPropertyValue(AbiDataCollectionMachineTypeProperty);
}

bool ExperimentalData::isSCF() const
{
    // Follows the same default as kindString, so both agree on a trace without a machine type. The
    // comparison is exact: a stored "scf" is not SCF.
    return !properties.hasProperty(AbiDataCollectionMachineTypeProperty)
        || properties.getPropertyValue(AbiDataCollectionMachineTypeProperty) == "SCF";
}

unsigned short ExperimentalData::the10thHighestSampleAtBaseCall() const
{
    // Zero doubles as "not recorded", so a statistic that really is 0 also leads to the trace.
    int const stored = statistics.tenthHighestSampleAtBaseCall.value;
    // The cast keeps the low 16 bits: a stored 70000 is returned as 4464.
    if (stored != 0)
        return static_cast<unsigned short>(stored);
    // This may load the chromatogram, so a first call can cost far more than later ones.
    return traces.get()->max();
}

} // namespace HXModel
