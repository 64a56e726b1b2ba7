// CGetAbiInfoDoc: the trace information window of an item read from a chromatogram: the run's
// machine, lane, comment, signal strengths and the trace's size. An item without chromatogram
// data has none: making the window fails with CException 10012.
#pragma once

#include "Main/SequenceEditor/CItemTextDocument.h"

class CGetAbiInfoDoc : public CItemTextDocument {
public:
    explicit CGetAbiInfoDoc(CPersistentAlignment& item) : CItemTextDocument(item, false) {}
    void IGetAbiInfoDoc();
    void ReloadItem() override;
};
