// CDBParameter: the record interface of a project's own assembly parameters.
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"

#include <cstdint>

// Gives access to the assembly settings both as typed pairs and as one raw block. All of it is
// pure virtual, so storage and range checks rest with the implementing class.
class CDBParameter : public CDBInterface {
public:
    virtual bool AttachStored() = 0;
    // The size is in bytes and must match the real buffer, since the pointer carries no length.
    virtual void GetSettingsBlock(void* buffer, std::int32_t size) = 0;
    virtual void SetSettingsBlock(const void* bytes, std::int32_t size) = 0;
    virtual std::int16_t GetAlgorithm() = 0;
    virtual void SetAlgorithm(std::int16_t value) = 0;
    virtual std::int16_t GetMaxLoopSize() = 0;
    virtual void SetMaxLoopSize(std::int16_t value) = 0;
    virtual std::int16_t GetMinOverlap() = 0;
    virtual void SetMinOverlap(std::int16_t value) = 0;
    virtual std::int16_t GetMinMatchPercentage() = 0;
    virtual void SetMinMatchPercentage(std::int16_t value) = 0;
    virtual bool GetAssembleToReference() = 0;
    virtual void SetAssembleToReference(bool value) = 0;
    virtual bool GetUseRealigner() = 0;
    virtual void SetUseRealigner(bool value) = 0;
    virtual std::int16_t GetSpareSetting() = 0;
    virtual void SetSpareSetting(std::int16_t value) = 0;
};
