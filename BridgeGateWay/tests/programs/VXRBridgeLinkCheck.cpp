// Uses libVXRBridge.so only through its exports: start a companion, open windows, read the codes,
// stop. Arguments: the companion's folder and name. Prints what the codes were.
#include "BridgeGateWay/Exports.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::cout << "before " << sessionFailed() << "\n";
    if (argc == 3) {
        start(argv[1], argv[2]);
        std::cout << "started " << sessionFailed() << "\n";
        openAmbiguityHelper();
        openGsnapAdvancedOptionsEditor();
        openExternalDataBrowserAsCompanion("/tmp/Run 7", 2000);
        openFastQCResultsViewer(true, { "/tmp/a_fastqc" });
        std::cout << "sent " << sessionFailed() << "\n";
    }
    viewInTablet("/nonexistent/folder/for/the/link/check");
    std::cout << "operation " << dllOperationFailed() << " then " << dllOperationFailed() << "\n";
    cancelGsnap();
    stop();
    std::cout << "stopped " << sessionFailed() << "\n";
    return 0;
}
