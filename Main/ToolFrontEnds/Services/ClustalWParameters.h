// The ClustalW parameters the user tunes, and their one-line argument text (the preference
// "ClustalCommandLineAddition"): fast pairwise alignment (QUICKTREE with SCORE, KTUPLE, TOPDIAGS,
// WINDOW, PAIRGAP) or slow (PWDNAMATRIX, PWGAPOPEN, PWGAPEXT), then the multiple alignment
// (GAPOPEN, GAPEXT, optional ENDGAPS, DNAMATRIX), each item " -KEY=value".
//
// Reading never fails visibly: it stops at the first item it cannot read, keeping what it had set
// until then (also inside a group that failed as a whole); later fields keep their defaults.
// The parameters hold no bounds: the dialog keeps the user's values in range.
#pragma once

#include <cstdint>
#include <string>

enum MatrixTypes : std::int32_t { kMatrixIUB = 0, kMatrixCLUSTALW = 1 };
enum ScoreFormats : std::int32_t { kScoreAbsolute = 0, kScorePercent = 1 };

class ClustalWParameters {
public:
    ClustalWParameters() = default;
    // The defaults, end gaps false, then the text read over them.
    explicit ClustalWParameters(const std::string& argumentText);
    virtual ~ClustalWParameters() = default;

    bool QuickTree() const { return fQuickTree; }
    void SetQuickTree(bool value) { fQuickTree = value; }
    std::int32_t Ktuple() const { return fKtuple; }
    void SetKtuple(std::int32_t value) { fKtuple = value; }
    std::int32_t TopDiagonals() const { return fTopDiagonals; }
    void SetTopDiagonals(std::int32_t value) { fTopDiagonals = value; }
    std::int32_t Window() const { return fWindow; }
    void SetWindow(std::int32_t value) { fWindow = value; }
    std::int32_t PairGap() const { return fPairGap; }
    void SetPairGap(std::int32_t value) { fPairGap = value; }
    MatrixTypes PairwiseDnaMatrix() const { return fPairwiseDnaMatrix; }
    void SetPairwiseDnaMatrix(MatrixTypes value) { fPairwiseDnaMatrix = value; }
    float PairwiseGapOpening() const { return fPairwiseGapOpening; }
    void SetPairwiseGapOpening(float value) { fPairwiseGapOpening = value; }
    float PairwiseGapExtension() const { return fPairwiseGapExtension; }
    void SetPairwiseGapExtension(float value) { fPairwiseGapExtension = value; }
    float GapOpening() const { return fGapOpening; }
    void SetGapOpening(float value) { fGapOpening = value; }
    float GapExtension() const { return fGapExtension; }
    void SetGapExtension(float value) { fGapExtension = value; }
    bool EndGaps() const { return fEndGaps; }
    void SetEndGaps(bool value) { fEndGaps = value; }
    ScoreFormats Score() const { return fScore; }
    void SetScore(ScoreFormats value) { fScore = value; }
    MatrixTypes DnaMatrix() const { return fDnaMatrix; }
    void SetDnaMatrix(MatrixTypes value) { fDnaMatrix = value; }

    bool operator==(const ClustalWParameters& other) const;

private:
    bool fQuickTree = true;
    std::int32_t fKtuple = 2;
    std::int32_t fTopDiagonals = 4;
    std::int32_t fWindow = 4;
    std::int32_t fPairGap = 4;
    MatrixTypes fPairwiseDnaMatrix = kMatrixIUB;
    float fPairwiseGapOpening = 10.0f;
    float fPairwiseGapExtension = 0.2f;
    float fGapOpening = 10.0f;
    float fGapExtension = 0.2f;
    bool fEndGaps = true;
    ScoreFormats fScore = kScorePercent;
    MatrixTypes fDnaMatrix = kMatrixIUB;
};

std::string ClustalWArgumentText(const ClustalWParameters& parameters);
void ParseClustalWArguments(const std::string& text, ClustalWParameters& parameters);

// The line of the direct run's "ClustalArgs.txt": the job id, the argument text, then the batch
// items naming "Clustal" + "Input" + id + ".txt" and "Clustal" + "Output" + id + ".txt".
std::string ClustalArgsLine(const std::string& jobId, const std::string& argumentText);
