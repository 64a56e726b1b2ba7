// Loading and saving a record's attribute text blob, shared by the record interfaces.
#pragma once

#include "Main/ObjectStore/ENeoBlob.h"
#include "Main/ProjectRecords/CDBInterface.h"

// When the interface holds no attributes yet, reads the blob's text and builds them from it. A
// text in neither stored form is a damaged record (DamagedRecord).
void LoadRecordAttributes(CDBInterface& record, ENeoBlob& blob);
// Stores the attributes' stored form into the blob (an empty text empties it). Attributes never
// loaded, and a blob that already holds the same attributes in any stored form, are left alone,
// so that the record is not marked changed for nothing.
void SaveRecordAttributes(CDBInterface& record, ENeoBlob& blob);
