// What a fragment keeps of the experiment behind its bases: the chromatogram (provided lazily and
// shared by copies), its statistics and the descriptive properties of the trace file.
#pragma once

#include "Model/PropertyMap.h"
#include "Model/Provider.h"
#include "Model/TraceContainer.h"
#include "Model/TraceStatistics.h"

namespace HXModel {

// Keys of the trace file's descriptive properties. The model itself reads only the machine type,
// which is the trace's kind text.
extern PropertyAttributeName const AbiDataCollectionFileNameProperty;
extern PropertyAttributeName const AbiDataCollectionSampleNameProperty;
extern PropertyAttributeName const AbiDataCollectionCommentProperty;
extern PropertyAttributeName const AbiDataCollectionRunStartedAtProperty;
extern PropertyAttributeName const AbiDataCollectionRunEndedAtProperty;
extern PropertyAttributeName const AbiDataCollectionGelDataFileProperty;
extern PropertyAttributeName const AbiDataCollectionDyeSetProperty;
extern PropertyAttributeName const AbiDataCollectionPrimerProperty;
extern PropertyAttributeName const AbiDataCollectionCombNameProperty;
extern PropertyAttributeName const AbiDataCollectionInstrumentNameProperty;
extern PropertyAttributeName const AbiDataCollectionCollectionVersionProperty;
extern PropertyAttributeName const AbiDataCollectionLaneNumberProperty;
extern PropertyAttributeName const AbiDataCollectionNumberOfPointsProperty;
extern PropertyAttributeName const AbiDataCollectionNumberOfBasesProperty;
extern PropertyAttributeName const AbiDataCollectionMachineTypeProperty;
extern PropertyAttributeName const AbiDataAnalysisMatrixFileNameProperty;
extern PropertyAttributeName const AbiDataAnalysisPrimerPeakLocationProperty;
extern PropertyAttributeName const AbiDataAnalysisBaseCallStartProperty;
extern PropertyAttributeName const AbiDataAnalysisBaseCallEndProperty;
extern PropertyAttributeName const AbiDataAnalysisSignalLaneAProperty;
extern PropertyAttributeName const AbiDataAnalysisSignalLaneCProperty;
extern PropertyAttributeName const AbiDataAnalysisSignalLaneGProperty;
extern PropertyAttributeName const AbiDataAnalysisSignalLaneTProperty;
extern PropertyAttributeName const AbiDataAnalysisChannelsAveragedProperty;
extern PropertyAttributeName const AbiDataAnalysisAnalysisVersionProperty;
extern PropertyAttributeName const AbiDataAnalysisBaseSpacingProperty;
extern PropertyAttributeName const CafMetaDataBaseCallerProperty;
extern PropertyAttributeName const CafMetaDataProcessedStatusProperty;
extern PropertyAttributeName const CafMetaDataTemplateProperty;
extern PropertyAttributeName const CafMetaDataLigationNumberProperty;
extern PropertyAttributeName const CafMetaDataSequencingVectorProperty;
extern PropertyAttributeName const CafMetaDataStolenProperty;
extern PropertyAttributeName const CafMetaDataStadenIdProperty;
extern PropertyAttributeName const CafMetaDataInsertSize1Property;
extern PropertyAttributeName const CafMetaDataInsertSize2Property;

class ExperimentalData {
public:
    ExperimentalData();
    ExperimentalData(Provider<TraceContainer> traces, TraceStatistics const& statistics, PropertyMap const& properties);
    // Statistics keys inside the map are not read: the statistics start at 0.
    explicit ExperimentalData(PropertyMap const& properties);

    // Traces are compared only when both are loaded already; nothing is loaded to compare.
    bool operator==(ExperimentalData const& other) const;

    // The machine type, or "SCF" when the key is absent.
    std::string kindString() const;
    bool isSCF() const;
    // The stored statistic, or the largest sample of the trace when it is 0; cut to 16 bits.
    unsigned short the10thHighestSampleAtBaseCall() const;

    Provider<TraceContainer> traces;
    TraceStatistics statistics;
    PropertyMap properties;
};

} // namespace HXModel
