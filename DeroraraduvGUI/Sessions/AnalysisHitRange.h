// The interface of every range a result's hit schematic draws: BLAST hits, primer pairs and primer
// search regions. Positions are 1-based query positions.
#pragma once

#include <string>

class AnalysisHitRange {
public:
    virtual ~AnalysisHitRange() = default;
    virtual bool isValid() const = 0;
    virtual bool hasExtent() const = 0;
    virtual int start() const = 0;
    virtual int end() const = 0;
    virtual std::string label() const = 0;
    virtual std::string htmlDescription() const = 0;
    virtual int number() const = 0;
    virtual std::string accession() const = 0;
};
