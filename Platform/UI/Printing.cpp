// Print sessions that capture pages as pictures and write PDF files through Qt.
#include "Platform/UI/Printing.h"

#include "Platform/CFString.h"
#include "Platform/MacMemory.h"
#include "Platform/PlatformReset.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/detail/PictureCodec.h"
#include "Platform/UI/detail/QtSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>

// Records the drawing of a print job page by page as pictures, and turns the kept pictures into a
// PDF when the session has a file destination. Callers hold raw pointers that are looked up in one
// process-wide registry before use, so a stale or mistyped handle is refused with an error code. A
// job runs in a fixed order: begin document, begin page, draw into the session's port, end page,
// end document. Beginning the document copies the format and settings into the session, and the
// page size, page range and PDF scale are later taken from those copies. Ending it writes the file
// and leaves a second set of pictures in the registry.
struct OpaquePMPageFormat {
    PMOrientation orientation = kPMPortrait;
    double scale = 100.0;
};

struct OpaquePMPrintSettings {
    UInt32 firstPage = 1;
    // The default is the largest UInt32, so the range test in PMSessionEndPage needs no special
    // case for printing all pages.
    UInt32 lastPage = kPMPrintAllPages;
    UInt32 copies = 1;
    std::string jobName; // UTF-8
};

// The session owns the pictures in pages until PMRelease kills them. pages and pageClips grow
// together, so one index finds a picture and its clip lists.
struct OpaquePMPrintSession {
    // Set by a refused PMSessionBeginDocument or by writePDF, cleared by a successful begin, and
    // returned by PMSessionEndDocument and PMSessionError.
    OSStatus error = kPMNoError;
    bool toPDF = false;
    // Has meaning only while toPDF is true; choosing another destination clears the flag and
    // leaves the old path here.
    std::string pdfPath;
    bool inDocument = false;
    bool inPage = false;
    OpaquePMPageFormat format;
    OpaquePMPrintSettings settings;
    // Counts begun pages from 1, including those outside the page range, so it can be larger than
    // pages.size().
    UInt32 pageNumber = 0;
    // A null visRgn means the port has not been opened yet. The port's address also identifies the
    // session in KeepOnPrintedPage.
    GrafPort port{};
    std::vector<PicHandle> pages;
    // What the clip let show of each operation of the page being drawn, and of each kept page.
    std::vector<std::vector<Rect>> clips;
    // Indexed by kept page, then by operation, then by visible rectangle.
    std::vector<std::vector<std::vector<Rect>>> pageClips;
};

namespace {

constexpr double kPaperWidth = 612, kPaperHeight = 792, kMargin = 18;
constexpr UInt32 kFlatFormatMagic = 0x50466D74;  // 'PFmt'

enum class PrintObjectKind { Session, Format, Settings };

// live lists the handles given out and not yet released. documents holds pictures of its own,
// separate from those of any session, so they outlast the session that printed them.
struct Registry {
    std::vector<std::pair<PMObject, PrintObjectKind>> live;
    std::vector<std::vector<PicHandle>> documents;
};

// Created on first use and not destroyed at exit, so it stays usable while other static objects
// are torn down. The reset hook is added once, together with it.
Registry& registry()
{
    static Registry* r = [] {
        auto* created = new Registry;
        // A reset kills the captured documents but leaves live alone, so sessions, formats and
        // settings that callers still hold remain valid.
        Platform::AddResetHook([] {
            for (auto& document : registry().documents)
                for (PicHandle page : document)
                    KillPicture(page);
            registry().documents.clear();
        });
        return created;
    }();
    return *r;
}

// The kind is stored beside the pointer because PMRelease receives an untyped pointer and must
// delete it as the right type.
template <typename T>
T* track(T* object, PrintObjectKind kind)
{
    registry().live.emplace_back(object, kind);
    return object;
}

// Compares addresses without dereferencing them, so null or a released handle can be passed in and
// gives false. The kind must match too: a format passed where a session is expected is refused.
bool alive(PMObject object, PrintObjectKind kind)
{
    for (auto& [o, k] : registry().live)
        if (o == object && k == kind)
            return true;
    return false;
}

// The printed size of one point of the drawing: the format's scale, 100 for 100 %.
double printedSize(const OpaquePMPageFormat& f) { return f.scale > 0 ? f.scale / 100.0 : 1.0; }

// The page in the drawing's points: at 50 % a page holds twice the drawing each way.
PMRect pageRect(const OpaquePMPageFormat& f)
{
    bool landscape = f.orientation == kPMLandscape;
    // Portrait leaves 612 - 36 = 576 points across and 792 - 36 = 756 down.
    double width = (landscape ? kPaperHeight : kPaperWidth) - 2 * kMargin;
    double height = (landscape ? kPaperWidth : kPaperHeight) - 2 * kMargin;
    // PMRect lists bottom before right, so height comes first. Portrait at 50 % gives 756 / 0.5 =
    // 1512 high and 576 / 0.5 = 1152 wide.
    return PMRect{0, 0, height / printedSize(f), width / printedSize(f)};
}

// The comparisons are strict, so a drawing that only touches the edge stays: with a right edge of
// 576, a left side of 576 is kept and 577 is dropped. A line's ends can come in either order, so
// its box is built from the smaller and larger coordinates.
bool offPage(const Platform::DrawOp& op, const Rect& page)
{
    Rect r = op.local;
    if (op.kind == Platform::DrawKind::Line)
        r = Rect{std::min(op.from.v, op.to.v), std::min(op.from.h, op.to.h), std::max(op.from.v, op.to.v),
                 std::max(op.from.h, op.to.h)};
    return r.left > page.right || r.right < page.left || r.top > page.bottom || r.bottom < page.top;
}

// A file's failure as the file system's error: a full disk is told apart from the rest.
OSStatus fileError(const QFile& file) { return file.error() == QFileDevice::ResourceError ? OSStatus(dskFulErr) : OSStatus(ioErr); }

// Reports failure through s.error alone, which PMSessionEndDocument then returns.
void writePDF(OpaquePMPrintSession& s)
{
    Platform::detail::EnsureGuiApplication();
    // A file that cannot be written ends the job with an error, not with nothing written and
    // nothing said. The file is ours rather than the writer's: the writer does not look at what
    // its writes return, so a disk that fills would leave a cut or empty file behind a job that
    // said it printed.
    QFile file(QString::fromStdString(s.pdfPath));
    // Truncating empties an existing file at once, so its former contents are gone even if a later
    // step fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        s.error = fileError(file);
        return;
    }
    QPdfWriter writer(&file);
    // At 72 dots per inch one device unit is one point, so page coordinates need no conversion
    // beyond the format's scale.
    writer.setResolution(72);
    bool landscape = s.format.orientation == kPMLandscape;
    // Landscape is expressed by swapping the sides of the page size, not by a separate orientation
    // setting.
    writer.setPageSize(QPageSize(QSizeF(landscape ? kPaperHeight : kPaperWidth, landscape ? kPaperWidth : kPaperHeight), QPageSize::Point));
    // The painter's origin is the corner inside the margins, so point (0, 0) of a page lands 18
    // points in from the paper's corner.
    writer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&writer)) {
        s.error = ioErr;
        return;
    }
    for (std::size_t index = 0; index < s.pages.size(); ++index) {
        // The writer starts with a page already open; a break before the first picture would put a
        // blank page in front.
        if (index > 0)
            writer.newPage();
        std::vector<Platform::DrawOp> ops;
        Rect frame;
        // The page has been started by now, so a picture that cannot be read leaves it blank and
        // the later pages keep their places.
        if (!Platform::detail::ReadPictureOps(s.pages[index], &ops, &frame))
            continue;
        // Picture operations are in page coordinates; each shows what the clip let show of it
        // when it was drawn (the whole page for a page whose clips were not noted).
        const std::vector<std::vector<Rect>>* clips = index < s.pageClips.size() ? &s.pageClips[index] : nullptr;
        // Clips are paired with operations by position. If the counts differ, say 5 operations and
        // 4 lists, no pairing can be relied on and the whole frame is used.
        if (clips && clips->size() != ops.size())
            clips = nullptr;
        for (std::size_t at = 0; at < ops.size(); ++at) {
            ops[at].global = ops[at].local;
            ops[at].visible = clips ? (*clips)[at] : std::vector<Rect>{frame};
        }
        // A drawing wholly off the page would not show, but its text would still be in the
        // file: found by a search, or read on a page it does not belong to.
        ops.erase(std::remove_if(ops.begin(), ops.end(), [&frame](const Platform::DrawOp& op) { return offPage(op, frame); }),
                  ops.end());
        // Saving and restoring keeps the scale from building up; otherwise a 50 % job would draw
        // its second page at 25 %.
        painter.save();
        painter.scale(printedSize(s.format), printedSize(s.format));
        Platform::detail::PaintOperations(painter, ops, frame);
        painter.restore();
    }
    // Ending the painter makes the writer put out the closing part of the PDF, so it has to come
    // before the flush and the error check.
    painter.end();
    if (!file.flush() || file.error() != QFileDevice::NoError)
        s.error = fileError(file);
    file.close();
    // Closing can fail as well. An error found earlier is kept, not replaced.
    if (s.error == kPMNoError && file.error() != QFileDevice::NoError)
        s.error = fileError(file);
}

}  // namespace

// Works in memory and needs no session. A null or unreadable picture, or one with an empty frame,
// gives an empty vector.
std::vector<unsigned char> Platform::PictureAsPDF(PicHandle picture)
{
    std::vector<Platform::DrawOp> ops;
    Rect frame;
    if (!picture || !Platform::detail::ReadPictureOps(picture, &ops, &frame) || EmptyRect(&frame))
        return {};
    Platform::detail::EnsureGuiApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and writer before the buffer is read, so the bytes
        // are complete.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(frame.right - frame.left, frame.bottom - frame.top), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QPainter painter(&writer);
        for (Platform::DrawOp& op : ops) {
            op.global = op.local;
            // No clips were noted for a picture passed in like this, so each operation may show
            // anywhere in the frame.
            op.visible = {frame};
        }
        Platform::detail::PaintOperations(painter, ops, frame);
        painter.end();
    }
    const QByteArray& bytes = buffer.data();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

CFStringRef PMDocumentFormatPDF()
{
    // One string is made on the first call and shared by later calls, so callers must not release
    // it.
    static CFStringRef format = Platform::CreateCFString("application/pdf");
    return format;
}

OSStatus PMCreateSession(PMPrintSession* session)
{
    if (!session)
        return kPMInvalidParameter;
    *session = track(new OpaquePMPrintSession, PrintObjectKind::Session);
    return kPMNoError;
}

OSStatus PMCreatePageFormat(PMPageFormat* format)
{
    if (!format)
        return kPMInvalidParameter;
    *format = track(new OpaquePMPageFormat, PrintObjectKind::Format);
    return kPMNoError;
}

OSStatus PMCreatePrintSettings(PMPrintSettings* settings)
{
    if (!settings)
        return kPMInvalidParameter;
    *settings = track(new OpaquePMPrintSettings, PrintObjectKind::Settings);
    return kPMNoError;
}

// Null, an unknown pointer or a second release finds no entry and returns kPMInvalidParameter
// without touching the object.
OSStatus PMRelease(PMObject object)
{
    auto& live = registry().live;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (it->first != object)
            continue;
        // Copied out first, because erasing the entry invalidates the iterator.
        PrintObjectKind kind = it->second;
        live.erase(it);
        switch (kind) {
        case PrintObjectKind::Session: {
            auto* s = static_cast<OpaquePMPrintSession*>(const_cast<void*>(object));
            // These are the session's own pictures; the copies made by PMSessionEndDocument stay
            // in the registry.
            for (PicHandle page : s->pages)
                KillPicture(page);
            // A session that never began a page has no open port to close.
            if (s->port.visRgn)
                ClosePort(&s->port);
            delete s;
            break;
        }
        case PrintObjectKind::Format: delete static_cast<OpaquePMPageFormat*>(const_cast<void*>(object)); break;
        case PrintObjectKind::Settings: delete static_cast<OpaquePMPrintSettings*>(const_cast<void*>(object)); break;
        }
        return kPMNoError;
    }
    return kPMInvalidParameter;
}

OSStatus PMSessionDefaultPageFormat(PMPrintSession session, PMPageFormat format)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(format, PrintObjectKind::Format))
        return kPMInvalidParameter;
    *format = OpaquePMPageFormat{};
    return kPMNoError;
}

OSStatus PMSessionDefaultPrintSettings(PMPrintSession session, PMPrintSettings settings)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(settings, PrintObjectKind::Settings))
        return kPMInvalidParameter;
    *settings = OpaquePMPrintSettings{};
    return kPMNoError;
}

OSStatus PMSessionValidatePageFormat(PMPrintSession session, PMPageFormat format, Boolean* changed)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(format, PrintObjectKind::Format))
        return kPMInvalidParameter;
    // One bad field resets the whole format: landscape with a scale of 0 comes back as portrait at
    // 100 %.
    bool fix = format->scale <= 0 || (format->orientation != kPMPortrait && format->orientation != kPMLandscape);
    if (fix)
        *format = OpaquePMPageFormat{};
    if (changed)
        *changed = fix;
    return kPMNoError;
}

OSStatus PMSessionValidatePrintSettings(PMPrintSession session, PMPrintSettings settings, Boolean* changed)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(settings, PrintObjectKind::Settings))
        return kPMInvalidParameter;
    // The setters check each bound by itself, so a range such as 5 to 3 is first caught here. The
    // reset also clears the copies and the job name.
    bool fix = settings->firstPage == 0 || settings->lastPage < settings->firstPage;
    if (fix)
        *settings = OpaquePMPrintSettings{};
    if (changed)
        *changed = fix;
    return kPMNoError;
}

OSStatus PMSessionPageSetupDialog(PMPrintSession session, PMPageFormat format, Boolean* accepted)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(format, PrintObjectKind::Format) || !accepted)
        return kPMInvalidParameter;
    // A scripted answer wins, and the host is asked only without one. If neither answers, the
    // dialog counts as cancelled, yet the call still returns kPMNoError.
    auto answer = Platform::ResponderAnswer("page setup");
    if (!answer) {
        // On screen a person answers in the window system's page setup dialog.
        const std::string current = format->orientation == kPMLandscape ? "landscape" : "portrait";
        answer = Platform::HostAnswer(Platform::HostQuestion{"page setup", "Page Setup", current, "", false});
    }
    *accepted = answer && *answer != "cancel";
    // "landscape" and "portrait" accept with that orientation; any other answer but "cancel" (such
    // as "ok") keeps the orientation the format had.
    if (*accepted && *answer == "landscape")
        format->orientation = kPMLandscape;
    else if (*accepted && *answer == "portrait")
        format->orientation = kPMPortrait;
    Platform::ResponderNote(std::string("page setup -> ") + (answer ? *answer : std::string("unanswered (cancel)")));
    return kPMNoError;
}

OSStatus PMPrintSettingsSetJobName(PMPrintSettings settings, CFStringRef name)
{
    if (!alive(settings, PrintObjectKind::Settings) || !name)
        return kPMInvalidParameter;
    const char* text = CFStringGetCStringPtr(name, kCFStringEncodingUTF8);
    settings->jobName = text ? text : "";
    return kPMNoError;
}

OSStatus PMSessionPrintDialog(PMPrintSession session, PMPrintSettings settings, PMPageFormat format, Boolean* accepted)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(settings, PrintObjectKind::Settings) || !alive(format, PrintObjectKind::Format) || !accepted)
        return kPMInvalidParameter;
    // "print dialog -> /some/where.pdf" is the dialog's Save as PDF: accepted, into that file.
    auto answer = Platform::ResponderAnswer("print dialog");
    if (!answer) {
        // On screen a person answers in the window system's print dialog, which offers a PDF file
        // named after the job; a name is a file name, so a '/' of the title does not lead elsewhere.
        std::string fileName = settings->jobName.empty() ? std::string("Untitled") : settings->jobName;
        std::replace(fileName.begin(), fileName.end(), '/', '-');
        answer = Platform::HostAnswer(Platform::HostQuestion{"print dialog", settings->jobName, fileName + ".pdf", "", false});
    }
    // Only an answer starting with '/' changes the destination. A plain "ok" accepts and leaves
    // whatever PMSessionSetDestination chose before.
    bool toFile = answer && !answer->empty() && answer->front() == '/';
    *accepted = answer && *answer != "cancel";
    Platform::ResponderNote(std::string("print dialog -> ") + (answer ? *answer : std::string("unanswered (cancel)")));
    if (toFile) {
        session->pdfPath = *answer;
        session->toPDF = true;
    }
    return kPMNoError;
}

OSStatus PMGetAdjustedPageRect(PMPageFormat format, PMRect* rect)
{
    if (!alive(format, PrintObjectKind::Format) || !rect)
        return kPMInvalidParameter;
    *rect = pageRect(*format);
    return kPMNoError;
}

OSStatus PMGetAdjustedPaperRect(PMPageFormat format, PMRect* rect)
{
    if (!alive(format, PrintObjectKind::Format) || !rect)
        return kPMInvalidParameter;
    PMRect page = pageRect(*format);
    // Margins are in the drawing's points too: at 50 % they are 18 / 0.5 = 36, so portrait paper
    // runs from -36 to 1152 + 36 = 1188 across, which is 612 / 0.5 = 1224 in all.
    const double margin = kMargin / printedSize(*format);
    *rect = PMRect{-margin, -margin, page.bottom + margin, page.right + margin};
    return kPMNoError;
}

namespace {

// One field of a format or of settings: read, or written when the value is acceptable.
template <typename Object, typename Value>
OSStatus readField(Object* object, PrintObjectKind kind, Value Object::*field, Value* out)
{
    if (!alive(object, kind) || !out)
        return kPMInvalidParameter;
    *out = object->*field;
    return kPMNoError;
}

// Callers name the field by a pointer to member, so the object is not dereferenced until alive has
// found it. A refused value leaves the field as it was.
template <typename Object, typename Value>
OSStatus writeField(Object* object, PrintObjectKind kind, Value Object::*field, Value value, bool acceptable)
{
    if (!alive(object, kind) || !acceptable)
        return kPMInvalidParameter;
    object->*field = value;
    return kPMNoError;
}

}  // namespace

OSStatus PMGetOrientation(PMPageFormat f, PMOrientation* orientation) { return readField(f, PrintObjectKind::Format, &OpaquePMPageFormat::orientation, orientation); }
OSStatus PMSetOrientation(PMPageFormat f, PMOrientation orientation, Boolean)
{
    return writeField(f, PrintObjectKind::Format, &OpaquePMPageFormat::orientation, orientation, orientation == kPMPortrait || orientation == kPMLandscape);
}
OSStatus PMGetScale(PMPageFormat f, double* scale) { return readField(f, PrintObjectKind::Format, &OpaquePMPageFormat::scale, scale); }
// The test scale > 0 also refuses NaN, since any comparison with NaN is false.
OSStatus PMSetScale(PMPageFormat f, double scale) { return writeField(f, PrintObjectKind::Format, &OpaquePMPageFormat::scale, scale, scale > 0); }
OSStatus PMGetFirstPage(PMPrintSettings s, UInt32* first) { return readField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::firstPage, first); }
OSStatus PMSetFirstPage(PMPrintSettings s, UInt32 first, Boolean) { return writeField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::firstPage, first, first != 0); }
OSStatus PMGetLastPage(PMPrintSettings s, UInt32* last) { return readField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::lastPage, last); }
// Not compared with the first page, so the two bounds can be set in either order.
OSStatus PMSetLastPage(PMPrintSettings s, UInt32 last, Boolean) { return writeField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::lastPage, last, last != 0); }
OSStatus PMGetCopies(PMPrintSettings s, UInt32* copies) { return readField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::copies, copies); }
OSStatus PMSetCopies(PMPrintSettings s, UInt32 copies, Boolean) { return writeField(s, PrintObjectKind::Settings, &OpaquePMPrintSettings::copies, copies, copies != 0); }

OSStatus PMSessionSetDestination(PMPrintSession session, PMPrintSettings settings, PMDestinationType destination, CFStringRef format, CFURLRef location)
{
    if (!alive(session, PrintObjectKind::Session) || !alive(settings, PrintObjectKind::Settings))
        return kPMInvalidParameter;
    // Cleared before the checks, so a refused file location leaves the session without a PDF
    // destination instead of writing to the previous file.
    session->toPDF = false;
    if (destination != kPMDestinationFile)
        return kPMNoError;
    // A null format is taken as PDF; a null location is an error for a file destination.
    if (!location || (format && CFStringCompare(format, PMDocumentFormatPDF(), 0) != kCFCompareEqualTo))
        return kPMInvalidParameter;
    CFStringRef path = CFURLCopyFileSystemPath(location, kCFURLPOSIXPathStyle);
    if (!path)
        return kPMInvalidParameter;
    session->pdfPath = Platform::StringFromCF(path);
    // The path came from a Copy function and is owned here; its text is already in pdfPath.
    CFRelease(path);
    session->toPDF = true;
    return kPMNoError;
}

OSStatus PMSessionBeginDocument(PMPrintSession session, PMPrintSettings settings, PMPageFormat format)
{
    // The failure is also stored in the session when that handle is valid, so PMSessionError can
    // report it. Beginning again before the document has ended is refused this way.
    if (!alive(session, PrintObjectKind::Session) || !alive(settings, PrintObjectKind::Settings) || !alive(format, PrintObjectKind::Format) || session->inDocument)
        return session && alive(session, PrintObjectKind::Session) ? (session->error = kPMInvalidParameter) : kPMInvalidParameter;
    // Copies, so changes the caller makes to the format or settings during the job do not reach
    // its pages.
    session->format = *format;
    session->settings = *settings;
    session->inDocument = true;
    session->pageNumber = 0;
    session->error = kPMNoError;
    return kPMNoError;
}

// The format and frame arguments are ignored: all pages of a document have the size set at
// PMSessionBeginDocument.
OSStatus PMSessionBeginPage(PMPrintSession session, PMPageFormat, const PMRect*)
{
    if (!alive(session, PrintObjectKind::Session) || !session->inDocument || session->inPage)
        return kPMInvalidParameter;
    ++session->pageNumber;
    session->inPage = true;
    session->clips.clear();
    // Each page draws into a port of its own whose drawing is recorded as a picture and
    // reaches no screen.
    static Platform::RecordingCanvas nowhere;
    nowhere.clear();
    // The caller's port is put back at the end, so code that draws the page must get the page's
    // port from PMSessionGetGraphicsContext and set it itself.
    GrafPtr saved = GetQDPort();
    session->port.canvas = &nowhere;
    // The port is opened for the session's first page and reinitialised for later ones, which
    // reuses its regions instead of allocating them again.
    if (!session->port.visRgn)
        OpenPort(&session->port);
    else
        InitPort(&session->port);
    // Assigned again so that the canvas does not depend on what initialising the port did to this
    // field.
    session->port.canvas = &nowhere;
    PMRect page = pageRect(session->format);
    // QuickDraw rectangles hold whole numbers, so fractions are cut: portrait at 110 % is 687.27
    // by 523.64 and becomes 687 by 523.
    Rect bounds{0, 0, SInt16(page.bottom), SInt16(page.right)};
    session->port.portRect = bounds;
    session->port.portBounds = bounds;
    RectRgn(session->port.visRgn, &bounds);
    // OpenPicture records the current port, so the page's port must be current when it is called.
    SetPort(&session->port);
    OpenPicture(&bounds);
    SetPort(saved);
    return kPMNoError;
}

// Tells whether an operation drawn into this port is to be kept. Ports that are not a page in
// progress get true and nothing is noted. On a page, an operation with nothing visible gets false
// and adds no clip entry, which keeps the clip list in step with the picture's operations.
bool Platform::detail::KeepOnPrintedPage(const GrafPort* port, Platform::DrawKind kind, const std::vector<Rect>& shown)
{
    if (!port)
        return true;
    for (auto& [object, objectKind] : registry().live) {
        if (objectKind != PrintObjectKind::Session)
            continue;
        auto* session = static_cast<OpaquePMPrintSession*>(const_cast<void*>(object));
        if (!session->inPage || &session->port != port)
            continue;
        if (shown.empty())
            return false;
        // Pixels are not kept in pictures, so these have no place in the list either.
        if (kind != Platform::DrawKind::CopyBits && kind != Platform::DrawKind::ScrollRect)
            session->clips.push_back(shown);
        return true;
    }
    return true;
}

// The pointer leads into the session itself, so it must not be used after the session is released.
OSStatus PMSessionGetGraphicsContext(PMPrintSession session, CFStringRef, void** port)
{
    if (!alive(session, PrintObjectKind::Session) || !session->inPage || !port)
        return kPMInvalidParameter;
    *port = &session->port;
    return kPMNoError;
}

OSStatus PMSessionEndPage(PMPrintSession session)
{
    if (!alive(session, PrintObjectKind::Session) || !session->inPage)
        return kPMInvalidParameter;
    session->inPage = false;
    // Read before ClosePicture, which ends the recording and the port's hold on the picture.
    PicHandle picture = reinterpret_cast<PicHandle>(session->port.picSave);
    GrafPtr saved = GetQDPort();
    SetPort(&session->port);
    ClosePicture();
    // If the page's port was itself current, no port is left current, so later drawing does not go
    // on into a finished page.
    SetPort(saved == &session->port ? nullptr : saved);
    UInt32 last = session->settings.lastPage;
    // With a range of 2 to 3 and four pages drawn, pages 2 and 3 are stored at indexes 0 and 1,
    // and pages 1 and 4 are killed.
    if (session->pageNumber >= session->settings.firstPage && session->pageNumber <= last) {
        session->pages.push_back(picture);
        session->pageClips.push_back(std::move(session->clips));
    } else {
        KillPicture(picture);
    }
    // Empties the list after a discarded page, and gives it a known state after the move above.
    session->clips.clear();
    return kPMNoError;
}

OSStatus PMSessionEndDocument(PMPrintSession session)
{
    if (!alive(session, PrintObjectKind::Session) || !session->inDocument)
        return kPMInvalidParameter;
    // A page still open is ended first, so that it is part of the file and of the captured
    // document.
    if (session->inPage)
        PMSessionEndPage(session);
    session->inDocument = false;
    if (session->toPDF)
        writePDF(*session);
    // HandToHand replaces the handle with one to a duplicate. PMRelease kills the session's
    // pictures and a reset kills these, so sharing handles would free them twice.
    std::vector<PicHandle> copies;
    for (PicHandle page : session->pages) {
        Handle copy = reinterpret_cast<Handle>(page);
        HandToHand(&copy);
        copies.push_back(reinterpret_cast<PicHandle>(copy));
    }
    registry().documents.push_back(copies);
    return session->error;
}

OSStatus PMSessionError(PMPrintSession session) { return alive(session, PrintObjectKind::Session) ? session->error : kPMInvalidParameter; }

OSStatus PMFlattenPageFormat(PMPageFormat format, Handle* flatFormat)
{
    if (!alive(format, PrintObjectKind::Format) || !flatFormat)
        return kPMInvalidParameter;
    // Copied byte for byte, so this layout and the one in PMUnflattenPageFormat must stay the
    // same.
    struct {
        UInt32 magic;
        UInt16 orientation;
        double scale;
    } bytes{kFlatFormatMagic, format->orientation, format->scale};
    *flatFormat = NewHandle(sizeof bytes);
    if (!*flatFormat)
        return memFullErr;
    std::memcpy(**flatFormat, &bytes, sizeof bytes);
    return kPMNoError;
}

// All checks come before the format is created, so a refused handle leaves *format unchanged and
// allocates nothing. The size is tested before the copy, which would otherwise read past a short
// handle.
OSStatus PMUnflattenPageFormat(Handle flatFormat, PMPageFormat* format)
{
    struct {
        UInt32 magic;
        UInt16 orientation;
        double scale;
    } bytes;
    if (!flatFormat || !format || !IsValidHandle(flatFormat) || GetHandleSize(flatFormat) != Size(sizeof bytes))
        return kPMInvalidParameter;
    std::memcpy(&bytes, *flatFormat, sizeof bytes);
    // Written as !(scale > 0) because NaN would slip through scale <= 0.
    if (bytes.magic != kFlatFormatMagic || (bytes.orientation != kPMPortrait && bytes.orientation != kPMLandscape) || !(bytes.scale > 0))
        return kPMInvalidParameter;
    PMCreatePageFormat(format);
    (*format)->orientation = bytes.orientation;
    (*format)->scale = bytes.scale;
    return kPMNoError;
}

namespace Platform {

// The vectors are copies but the handles are the registry's own: callers must not kill them, and
// they are good only until the next reset.
std::vector<std::vector<PicHandle>> PrintedDocuments() { return registry().documents; }

}  // namespace Platform
