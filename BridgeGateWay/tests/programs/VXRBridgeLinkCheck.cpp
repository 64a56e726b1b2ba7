// Uses libVXRBridge.so only through its exports: start a companion, open windows, read the codes,
// stop. Arguments: the companion's folder and name. Prints what the codes were.
// With the one argument "verify" it only checks the tools whose runs need the installation's
// plug-ins (Calltally, the shipped argument sets) and prints each check's code.
#include "BridgeGateWay/Exports.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "verify") == 0) {
        const struct {
            const char* name;
            void (*check)();
        } checks[] = { { "bwa", verifyBwaAvailable }, { "bwa-index", verifyBwaReferenceIndexServiceAvailable },
            { "gsnap", verifyGsnapAvailable }, { "velvet", verifyVelvetAvailable } };
        for (const auto& check : checks) {
            dllOperationFailed();
            check.check();
            std::cout << check.name << " " << dllOperationFailed() << "\n";
        }
        return 0;
    }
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
