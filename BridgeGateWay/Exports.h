// The exported interface of libVXRBridge, as Readweaver calls it on its main thread. Plain
// functions with C++ names (their argument types are part of the exported names); texts are
// zero-terminated UTF-8, copied before the call returns, and never null.
//
// After each call Readweaver reads sessionFailed() and then dllOperationFailed(), and turns a
// non-zero code into its own exception. Nothing else of the library is exported.
#pragma once

#include <string>
#include <vector>

#define VXR_EXPORT __attribute__((visibility("default")))

// The companion link.
VXR_EXPORT void start(const char* folder, const char* name);
VXR_EXPORT void stop();
VXR_EXPORT int sessionFailed();

// CorvantServer's windows.
VXR_EXPORT void openAmbiguityHelper();
VXR_EXPORT void openBwaMemAdvancedOptionsEditor();
VXR_EXPORT void openCuffdiffAdvancedOptionsEditor();
VXR_EXPORT void openCufflinksAdvancedOptionsEditor();
VXR_EXPORT void openCuffquantAdvancedOptionsEditor();
VXR_EXPORT void openCuffnormAdvancedOptionsEditor();
VXR_EXPORT void openGsnapAdvancedOptionsEditor();
VXR_EXPORT void openVelvetAdvancedOptionsEditor();
VXR_EXPORT void openExternalDataBrowser(const char* path);
VXR_EXPORT void openExternalDataBrowserAsCompanion(const char* path, unsigned int delay);
VXR_EXPORT void openFastQCResultsViewer(bool verifyLargeSelection, std::vector<std::string> paths);

// The code of the last failed operation, reset to 0 by the read.
VXR_EXPORT int dllOperationFailed();

// Cancelling a tool's runs in progress (a cancel with none in progress does nothing).
VXR_EXPORT void cancelClustal();
VXR_EXPORT void cancelMuscle();
VXR_EXPORT void cancelGsnap();
VXR_EXPORT void cancelGsnapReferenceDatabase();
VXR_EXPORT void cancelBwa();
VXR_EXPORT void cancelBwaReferenceIndex();
VXR_EXPORT void cancelMaq();
VXR_EXPORT void cancelVelvet();
VXR_EXPORT void cancelCufflinks();
VXR_EXPORT void cancelCuffmerge();
VXR_EXPORT void cancelCuffdiff();
VXR_EXPORT void cancelCuffquant();
VXR_EXPORT void cancelCuffnorm();
VXR_EXPORT void cancelFastQc();
VXR_EXPORT void cancelVariantCallingWithSamtools();

// Viewers, reports and openers; failures are stored as operation codes.
VXR_EXPORT void viewInTablet(const char* runFolder);
VXR_EXPORT void openSnpReport(const char* runFolder);
VXR_EXPORT void openMethReport(const char* runFolder);
VXR_EXPORT void openRnaTolerantReport(const char* runFolder);
VXR_EXPORT void openExternalFile(const char* file);
VXR_EXPORT void openWithOs(const char* text);

// Rebuilding a contig for evidence-based end trimming, in this order: beginContig, then per
// fragment beginFragment, fragmentSetBases (optional) and addToContig, then evidenceBasedEndsTrim,
// which calls back with each fragment's kept [begin, end). No ladder: failures are thrown.
VXR_EXPORT void beginContig(const char* name);
VXR_EXPORT void beginFragment(const char* name, bool sequencedStrand, bool reference);
VXR_EXPORT void fragmentSetBases(unsigned char const* basesBegin, unsigned char const* basesEnd,
    unsigned char const* confidencesBegin, unsigned char const* confidencesEnd, unsigned short const* peaksBegin,
    unsigned short const* peaksEnd);
VXR_EXPORT void addToContig(int contigOffset);
VXR_EXPORT void evidenceBasedEndsTrim(void (*callback)(int begin, int end));

extern "C" {
// Results and completions of tool runs reach Readweaver on its main thread: the library calls
// `poster(context)` from a task thread when something is queued, and the application then calls
// vxrDrainMainThreadQueue() on its main thread. Without a poster they run on the task thread.
VXR_EXPORT void vxrSetMainThreadPoster(void (*poster)(void* context), void* context);
VXR_EXPORT int vxrDrainMainThreadQueue();
}
