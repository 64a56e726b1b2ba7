// The Printing Manager: sessions, page formats and print settings, the page setup and print
// dialogs (answered by the responder: "page setup -> ok", "landscape" or "portrait" (accepted with
// that orientation), "print dialog -> ok", "cancel", or "print dialog -> /path/to/file.pdf" for
// the dialog's save-as-PDF; on screen, without a scripted answer, by the host's dialogs, which
// offer a PDF file named after the print job), and
// documents whose pages are captured as pictures: every page's drawing is recorded in a
// Picture, kept for tests (Platform::PrintedDocuments) and, when the destination is a PDF file,
// rendered into it page by page with Qt's PDF writer. A PDF that cannot be written ends the
// document with an error: dskFulErr when the disk takes no more, ioErr otherwise.
//
// Paper is US Letter (612 x 792 points) with 18-point margins; landscape swaps the sides. The
// page rectangle starts at (0, 0); the paper rectangle extends into the margins.
//
// Not supported: printers (a document without a PDF destination is captured only), page
// ranges beyond first and last, and copies beyond their count.
#pragma once

#include "Platform/CFURL.h"
#include "Platform/UI/Quickdraw.h"

#include <vector>

using PMPrintSession = struct OpaquePMPrintSession*;
using PMPageFormat = struct OpaquePMPageFormat*;
using PMPrintSettings = struct OpaquePMPrintSettings*;
using PMObject = const void*;
using PMOrientation = UInt16;
using PMDestinationType = UInt16;

struct PMRect {
    double top;
    double left;
    double bottom;
    double right;
};

enum : PMOrientation { kPMPortrait = 1, kPMLandscape = 2 };
enum : PMDestinationType { kPMDestinationPrinter = 1, kPMDestinationFile = 2, kPMDestinationPreview = 4 };
constexpr OSStatus kPMNoError = 0;
constexpr OSStatus kPMCancel = 0x0080;
constexpr OSStatus kPMInvalidParameter = paramErr;
constexpr UInt32 kPMPrintAllPages = 0xFFFFFFFF;
// The PDF format's name for PMSessionSetDestination.
CFStringRef PMDocumentFormatPDF();

namespace Platform {
// A one-page PDF of a picture, the page as large as the picture's frame; empty when the picture
// cannot be read.
std::vector<unsigned char> PictureAsPDF(PicHandle picture);
}  // namespace Platform

OSStatus PMCreateSession(PMPrintSession* session);
OSStatus PMCreatePageFormat(PMPageFormat* format);
OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
OSStatus PMRelease(PMObject object);
OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format);
OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings);
OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed);
OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* changed);
OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* accepted);
OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat format, Boolean* accepted);
OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* pageRect);
OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* paperRect);
OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation);
OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation, Boolean lock);
OSStatus PMGetScale(PMPageFormat format, double* scale);
OSStatus PMSetScale(PMPageFormat format, double scale);
OSStatus PMGetFirstPage(PMPrintSettings settings, UInt32* first);
OSStatus PMSetFirstPage(PMPrintSettings settings, UInt32 first, Boolean lock);
OSStatus PMGetLastPage(PMPrintSettings settings, UInt32* last);
OSStatus PMSetLastPage(PMPrintSettings settings, UInt32 last, Boolean lock);
OSStatus PMGetCopies(PMPrintSettings settings, UInt32* copies);
OSStatus PMSetCopies(PMPrintSettings settings, UInt32 copies, Boolean lock);
// The job's name (the title the print dialog shows and its PDF file is named after).
OSStatus PMPrintSettingsSetJobName(PMPrintSettings settings, CFStringRef name);
OSStatus PMSessionSetDestination(PMPrintSession session, PMPrintSettings settings, PMDestinationType destination, CFStringRef format, CFURLRef location);
OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format);
OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat format, const PMRect* pageFrame);
// The port that the current page draws into.
OSStatus PMSessionGetGraphicsContext(PMPrintSession session, CFStringRef graphicsContext, void** port);
OSStatus PMSessionEndPage(PMPrintSession session);
OSStatus PMSessionEndDocument(PMPrintSession session);
OSStatus PMSessionError(PMPrintSession session);
// A page format as bytes (for preferences) and back; a malformed handle is refused.
OSStatus PMFlattenPageFormat(PMPageFormat format, Handle* flatFormat);
OSStatus PMUnflattenPageFormat(Handle flatFormat, PMPageFormat* format);

namespace Platform {

// Every document printed since the last reset: its pages as pictures (owned here).
std::vector<std::vector<PicHandle>> PrintedDocuments();

}  // namespace Platform
