// The application's printer: a framework printer that can start from a shared page set-up. The
// preference store makes one master printer at start-up from the page format it saved and switches
// sharing on; every printer made afterwards takes the master's page format (and, when made without
// a print record, its print settings) instead of the platform's defaults, each as a copy of its
// own, so either printer can be destroyed without affecting the other.
//
// gPrinterList holds every live printer in construction order; it does not own them, and a printer
// leaves it when destroyed so that the list never names a printer that is gone.
#pragma once

#include "Main/Framework/CArray.h"
#include "Main/Framework/CPrinter.h"

class CSmarterPrinter : public CPrinter {
public:
    // The platform's default page format, or the master's when sharing is on.
    explicit CSmarterPrinter(CDocument* document);
    // With a print record: that record's page format. Without: the defaults, or the master's page
    // format and print settings when sharing is on.
    CSmarterPrinter(CDocument* document, Handle printRecord);
    ~CSmarterPrinter() override;
};

// Created by the first printer and kept for the life of the process.
extern CPtrArray<CSmarterPrinter>* gPrinterList;
extern bool gSharePageSetup;
extern CSmarterPrinter* gMasterPrinter;
