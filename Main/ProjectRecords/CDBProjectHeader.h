// CDBProjectHeader: the record interface of the project header (root folder, counters, window).
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"

#include <cstdint>

// Declares access to the values kept once per project: counters, window position, display settings
// and the version that last saved it. It is purely abstract, and FindRootAlignmentRecord starts
// from such a record to reach the root folder.
class CDBProjectHeader : public CDBInterface {
public:
    virtual bool AttachStored() = 0;
    virtual std::int32_t GetStoredID() = 0;
    virtual std::int32_t GetSavedByVersion() = 0;
    virtual void SetSavedByVersion(std::int32_t value) = 0;
    virtual std::int32_t GetContigCounter() = 0;
    virtual void SetContigCounter(std::int32_t value) = 0;
    // Changes the counter in one call, so callers need no separate read and write.
    virtual void IncrementContigCounter() = 0;
    virtual std::int32_t GetUntitledCounter() = 0;
    virtual void SetUntitledCounter(std::int32_t value) = 0;
    // The delta is signed, so the counter can also be lowered.
    virtual void AddToUntitledCounter(std::int32_t delta) = 0;
    virtual std::int32_t GetSpareValue() = 0;
    virtual void SetSpareValue(std::int32_t value) = 0;
    // Window getters answer 16 bits while the setters take 32. A coordinate outside -32768 to
    // 32767 cannot be read back unchanged.
    virtual std::int16_t GetWindowTop() = 0;
    virtual void SetWindowTop(std::int32_t value) = 0;
    virtual std::int16_t GetWindowBottom() = 0;
    virtual void SetWindowBottom(std::int32_t value) = 0;
    virtual std::int16_t GetWindowLeft() = 0;
    virtual void SetWindowLeft(std::int32_t value) = 0;
    virtual std::int16_t GetWindowRight() = 0;
    virtual void SetWindowRight(std::int32_t value) = 0;
    virtual std::int32_t GetFindFieldSetting() = 0;
    virtual void SetFindFieldSetting(std::int32_t value) = 0;
    virtual std::int16_t GetDisplayModeC() = 0;
    virtual void SetDisplayModeC(std::int16_t value) = 0;
    virtual std::int16_t GetDisplayModeCHigh() = 0;
    virtual void SetDisplayModeCHigh(std::int16_t value) = 0;
    virtual std::int16_t GetDisplayModeA() = 0;
    virtual void SetDisplayModeA(std::int16_t value) = 0;
    virtual std::int16_t GetDisplayModeB() = 0;
    virtual void SetDisplayModeB(std::int16_t value) = 0;
    virtual bool ConstantYes() = 0;
};
