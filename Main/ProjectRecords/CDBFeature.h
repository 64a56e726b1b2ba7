// CDBFeature: the record interface of a feature (a named, styled range of bases).
#pragma once

#include "Main/ProjectRecords/CDBInterface.h"

#include <cstdint>

// Gives access to a feature's name, tag type, style, flags and range, and leaves their storage to
// the implementing class. As a CDBInterface it also carries attributes and can be filled from
// another record by CopyFrom.
class CDBFeature : public CDBInterface {
public:
    virtual void SetFeatureKeyByName(const char* name) = 0;
    virtual std::int32_t GetNameLength() = 0;
    // Plain char text in a buffer of the given size, unlike the Pascal strings of CDBAlignment.
    virtual void GetName(char* buffer, std::int32_t size) = 0;
    virtual void SetName(const char* text) = 0;
    virtual std::int32_t GetTagTypeLength() = 0;
    virtual void GetTagType(char* buffer, std::int32_t size) = 0;
    virtual void SetTagType(const char* text) = 0;
    virtual bool IsShown() = 0;
    virtual void SetShown(bool shown) = 0;
    virtual std::uint8_t GetStyle() = 0;
    virtual void SetStyle(std::uint8_t style) = 0;
    virtual bool IsComplement() = 0;
    virtual void SetComplement(bool complement) = 0;
    virtual bool IsSequencingVector() = 0;
    virtual void SetSequencingVectorFlag(bool flag) = 0;
    virtual bool IsCloningVector() = 0;
    virtual void SetCloningVectorFlag(bool flag) = 0;
    virtual bool GetFlag3() = 0;
    virtual void SetFlag3(bool flag) = 0;
    virtual bool GetFlag4() = 0;
    virtual void SetFlag4(bool flag) = 0;
    // Start and end have separate setters, so between the two calls the range mixes old and new.
    virtual std::int32_t GetStart() = 0;
    virtual void SetStart(std::int32_t start) = 0;
    virtual std::int32_t GetEnd() = 0;
    virtual void SetEnd(std::int32_t end) = 0;
};
