// The attribute text blob of a record.
#include "Main/ProjectRecords/RecordAttributes.h"

#include "Main/ProjectRecords/NeoRecord.h"
#include "Main/ProjectRecords/RecordErrors.h"

#include <stdexcept>
#include <string>

void LoadRecordAttributes(CDBInterface& record, ENeoBlob& blob)
{
    if (record.HasAttributeStore())
        return;
    std::string text = BlobBytes(blob);
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    try {
        record.SetAttributeText(text);
    } catch (const std::invalid_argument& failure) {
        ThrowDamagedRecord(std::string("record attributes: ") + failure.what());
    }
}

void SaveRecordAttributes(CDBInterface& record, ENeoBlob& blob)
{
    const std::string text = record.GetAttributeText();
    if (BlobBytes(blob) == text)
        return;
    if (text.empty())
        blob.SetSize(nullptr, 0);
    else
        blob.SetData(text.data(), static_cast<std::int32_t>(text.size()), false);
}
