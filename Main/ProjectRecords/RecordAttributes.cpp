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
    // Attributes never loaded are the stored ones: there is nothing to write back.
    if (!record.HasAttributeStore())
        return;
    const std::string text = record.GetAttributeText();
    std::string stored = BlobBytes(blob);
    if (stored == text)
        return;
    // The same attributes in another stored form (none at all, the XML form, a text padded with
    // NULs) stay as they are: rewriting them would mark an unchanged record changed, so copying a
    // project into another file would make the opened one ask to be saved.
    while (!stored.empty() && stored.back() == '\0')
        stored.pop_back();
    try {
        if (CDBInterface::StoredTextAsXml(stored) == record.GetAttributeXml())
            return;
    } catch (const std::invalid_argument&) {
        // A damaged stored text is replaced by the attributes in hand.
    }
    if (text.empty())
        blob.SetSize(nullptr, 0);
    else
        blob.SetData(text.data(), static_cast<std::int32_t>(text.size()), false);
}
