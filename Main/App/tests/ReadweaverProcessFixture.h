// The fixtures of the real-process tests of Readweaver: a small project, the program started on
// it under the test's X server, its windows, menus and file dialogs driven with xdotool, and the
// outside-tool runs' scripting client and simulated sample. Only declarations live here, so that
// each road compiles them quickly: the bodies are compiled once, in ReadweaverProcessFixture.cpp,
// and a road includes the project and platform headers it uses itself.
#pragma once

#include "Main/ProjectRecords/HXSwizzlerObject.h"
#include "Platform/MacTypes.h"
#include "Platform/Screen/tests/ProcessDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

class CPersistentAlignment;
class CProject;
class CProjectFactory;

namespace ReadweaverProcessTesting {

using namespace ProcessDriver;

inline const char* const kProgram = RW_READWEAVER_PROGRAM;

// The projects a road writes and reads back are held in this process under the object store's
// budget that the program itself runs with. Every item of a project being filled stays resident
// until it is saved, and under the store's own default of 8 MB the next read of a project of some
// 7,000 reads of 300 bases stopped with CException -108 (memFullErr) while the program, started
// with half the machine's memory as its budget, imports and saves such a project.
void useTheProgramsStoreBudget();

// A read of the project under the parent, every base kept, as the program adds one.
HXCounted<CPersistentAlignment> addRead(CProject& project, CPersistentAlignment& parent, const std::string& name,
                                        const std::string& letters);

// A small project made the way the program makes them: a contig of two reads and a lone read,
// then the further top-level reads a case asks for (name and letters), in that order.
void makeProject(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& moreReads = {});

// The last place and size (left, top, width, height) the screen trace gave the content of the
// window with that title; zeros when it gave none.
std::array<int, 4> lastContentOf(const std::string& log, const std::string& title);

// How often the text occurs in the log's text.
std::size_t countOf(const std::string& text, const std::string& what);

// Waits until the log holds the text more often than the `before` times it did.
bool waitForMore(const fs::path& log, const std::string& what, std::size_t before, int tenthsOfSeconds = 300);

// The alerts and questions the program has put up, as the screen's trace tells them: the lines an
// alert ("alert says \"OK | <words>\"") and a question with words of its own ("question says
// \"<words>\"") write, and of those only the ones holding `words` when it is given. Counted by
// what they say rather than by untitled windows: the splash, the tutorial's window and a notice
// put up ahead of long work have no title either.
int alertsSaying(const fs::path& log, const std::string& words = {});

// Waits until more alerts or questions (holding `words`, when given) have come than the `before`.
bool waitForAlert(const fs::path& log, int before, const std::string& words = {}, std::chrono::seconds limit = 30s);

// A read placed in a contig: its name, its letters (all kept) and its column.
struct PlacedRead {
    std::string name;
    std::string letters;
    std::int32_t offset = 0;
};

// A project file holding one contig, "Contig[0001]", of the reads in their order; the read of
// the (1-based) reference row, when one is given, is the contig's reference sequence. `finish`, when
// given, adds what a case needs to the contig (features, confidences) before it is measured.
// A new project that `fill` fills from its root folder, saved at the path.
void saveFilledProject(const fs::path& path, const std::function<void(CProject&, CPersistentAlignment& root)>& fill);

// Puts `folder` first on the PATH the program inherits; the case's own PATH comes back after it.
class PathInFront {
public:
    explicit PathInFront(const fs::path& folder);
    ~PathInFront();
    PathInFront(const PathInFront&) = delete;
    PathInFront& operator=(const PathInFront&) = delete;

private:
    std::string saved_;
};

// A desktop opener that finds no program for web pages (xdg-open's status 3, "no method
// available"), first on the PATH the program inherits while this lives.
class NoBrowserOnPath {
public:
    explicit NoBrowserOnPath(const fs::path& folder);

private:
    static const fs::path& withFailingOpener(const fs::path& folder);

    PathInFront path_;
};

// The project's window opens where its project says (top, left, bottom, right) when `windowPlace`
// is not empty, at a new project's place otherwise.
void saveContigProject(const fs::path& path, const std::vector<PlacedRead>& reads, std::int32_t referenceRow = 0,
                       const std::function<void(CPersistentAlignment& contig)>& finish = {}, const Rect& windowPlace = Rect{});

class ReadweaverProcess : public testing::Test {
protected:
    ReadweaverProcess();
    ~ReadweaverProcess() override;

    void SetUp() override;
    void TearDown() override;

    // Where a case's screenshots go: its own folder, removed with it, unless RW_KEEP_SCREENSHOTS
    // names one to keep them for a person to look at.
    fs::path screenshotPath(const std::string& name) const;
    // A runtime folder of the case's own for the scripting socket, private as the program expects.
    fs::path privateRuntime() const;

    // The program's folder mirrored below folder_/apps/a/b (the program itself hard-linked, so that
    // it finds its folder there, everything else linked); that mirror is the application folder
    // (mirroredApplicationFolder), and what the program writes beside itself stays in the case's
    // folder.
    fs::path mirroredApplicationFolder() const;
    fs::path mirrorProgram();

    // Starts the program on the sample project and quits it at once, so that it writes its
    // preference file.
    void runOnceForThePreferenceFile();
    // The preference file the program wrote under the case's configuration folder; empty when none.
    fs::path preferenceFile() const;
    // The text the preference file keeps under a key of its XML part; "(none)" without the key.
    std::string preferenceText(const std::string& key) const;
    // The same of another preference file.
    static std::string preferenceTextIn(const fs::path& file, const std::string& key);
    // Writes a big-endian field of `width` bytes at `offset` of the preference record in that file,
    // for settings that only a file sets or that a case needs shorter than the pages allow.
    void setPreferenceField(std::size_t offset, std::uint32_t value, int width);

    void launch(std::vector<std::string> extraEnvironment = {});
    void launchOn(const fs::path& project, const fs::path& log, std::vector<std::string> extraEnvironment = {});

    // Two runs, so that File > Open Recent has something to list: the first on the case's project,
    // ended at once, the second on "other.rwp", logged to `log`. The second run's project window,
    // active, once it is shown.
    std::string startASecondRunOnAnotherProject(const fs::path& log, const std::string& shot);

    // The program on the case's project, its scripting socket in `runtime` and its pictures named
    // after `shot`: the project window's X window once the first picture is written, empty when
    // either did not come.
    std::string launchWithSocket(const fs::path& runtime, const std::string& shot, std::vector<std::string> environment = {});

    // A window search, asked again while its answer holds no window: xdotool gives up its whole
    // search when a window it looks at goes meanwhile (the start-up splash, a closing dialog).
    std::string searchWindow(const std::vector<std::string>& searchWords);

    // xdotool's pattern for a window named exactly `title`: its punctuation ("{Comments} read",
    // "Untitled.rwp") taken literally. Bytes of letters beyond ASCII pass as they are.
    static std::string wholeTitlePattern(const std::string& title);
    // The first X window whose whole name is the title, once one is there: the first that shows
    // when one does within five seconds, else the first of all, shown or not.
    std::string windowNamed(const std::string& title);

    // The X window named exactly `title` once the X server shows it (the window manager has mapped
    // it), within `limit`; empty when it did not come. Found by its first window number: a window
    // that goes while xdotool looks adds an X error's lines to the answer.
    std::string shownWindowNamed(const std::string& title, std::chrono::seconds limit = 30s);

    // Chooses the item of that title from the project window's menu (see walkMenuTo) and brings
    // the dialog it opens to the front; the dialog's X window, empty when it did not come.
    std::string dialogFromMenu(const std::string& window, const std::string& menu, const std::string& item, const std::string& dialog);

    // A real trace of Biopython's test data, unpacked into the case's folder; empty when the
    // documentation package is missing.
    fs::path realTrace(const std::string& name);

    // The project file as the program left it, read without the program.
    HXCounted<CProject> savedProject();
    // The letter the saved project's ambiguity set gives a base code (0 when the project or its
    // set cannot be read).
    char savedAmbiguityLetter(int code);

    // What the screen trace says of the file dialog of that kind ("open", "save", "folder") that is
    // up now: none is when the last one said open has been answered. The rest is that dialog's: its
    // name field's place, whether the field has the keyboard, what it held when typing last paused,
    // and whether the completion list (under the field) or the type list's entries show.
    struct FileDialogState {
        bool open = false, nameFocus = false, completionShown = false, typeListShown = false, nameSaid = false;
        std::string name;
        std::array<int, 4> namePlace{};  // x, y, width, height; zero until said
    };
    static FileDialogState fileDialogState(const fs::path& log, const std::string& kind);
    // Waits until the trace's state of the open dialog of that kind answers `holds`; whether it did.
    bool fileDialogBecomes(const fs::path& log, const std::string& kind, const std::function<bool(const FileDialogState&)>& holds,
                           std::chrono::milliseconds limit);
    // Gives the name field of the open file dialog of that kind the keyboard: it has it once the
    // dialog has taken the activation, or else after a click into it, as a person clicks.
    void focusNameField(const fs::path& log, const std::string& kind);
    // Types a path (or a name) into the name field of the open file dialog of that kind, as a
    // person does: once the field has the keyboard, the field selected whole and the text typed
    // over it, until the field holds exactly the text. Letters typed before the field has the
    // keyboard, or while the dialog is still laying itself out on a loaded machine, are lost, and
    // Return would then answer with another path. A completion list still open under the field is
    // closed. Return is the caller's.
    void typeIntoFileDialog(const fs::path& log, const std::string& kind, const std::string& text);
    // Cancels the open file dialog of that kind with Escape, once no completion list shows under
    // the name field (it would take the Escape) and the field has the keyboard (the dialog has it).
    void cancelFileDialog(const fs::path& log, const std::string& kind);
    // Closes a completion list that shows under the name field with a click into the field, as a
    // person does, until it has gone; the text in the field stays as it was. (Escape closes it too,
    // but cancels the whole dialog should the list have gone by itself just before.)
    void closeCompletionList(const fs::path& log, const std::string& kind);
    // Types a path into the file dialog the program shows and accepts it with Return. Should the
    // dialog stay (the Return lost on a loaded machine), the field is checked again, typed again
    // when it no longer holds the path, and Return pressed once more.
    void answerFileDialog(const fs::path& log, const std::string& kind, const fs::path& path);

    // The screen position of a point given in the content of the window with that title.
    std::pair<int, int> contentPoint(const fs::path& log, const std::string& title, int h, int v);
    // Whether a shown X window named `title` lies where the program last said its content is
    // ("left top"): the program's place for a window is its frame's corner, the window manager
    // puts the window the frame's extents right of and below that corner, and the window's bar,
    // when it has one, lies above the content. The manager has then placed the window and the
    // program has followed.
    bool placedOnServer(const fs::path& log, const std::string& title, const std::string& reported);

    // With a menu open, walks down it with the arrow key to the item of that title (as the menu
    // shows it, without its key); whether it came there. The walk goes by name, so items put in or
    // taken out elsewhere in the menu do not change where it ends. It ends without coming there
    // when the item is not in the menu or is dimmed (the arrow keys pass over dimmed items), or
    // when the menu closed under it; `why` then says which.
    bool walkMenuTo(const fs::path& log, const std::string& menu, const std::string& item, std::string* why = nullptr);
    // Presses the key `presses` times in the open menu (or submenu) titled `menu`, each press once
    // the menu has moved to the item before (a press sent while the menu is still taking the
    // keyboard is lost); whether it followed every press. Fails the case, naming the press, when not.
    bool pressInMenu(const fs::path& log, const std::string& menu, const std::string& key, int presses);
    // Opens the submenu titled `submenu` of the item the open menu is at, with Right, once the
    // submenu says it is open; whether it did.
    bool openSubmenu(const fs::path& log, const std::string& submenu);
    // Opens a menu of a window's bar, walks to the item of that title and takes it with Return.
    void chooseFromMenu(const std::string& windowTitle, const std::string& menu, const std::string& item);
    void chooseFromMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu, const std::string& item);

    // Opens a menu of a window's bar with a click on its title, once the window has said where the
    // title lies (the last report holds), and waits until the menu says it is open.
    void openMenu(const std::string& windowTitle, const std::string& menu);
    void openMenu(const fs::path& log, const std::string& windowTitle, const std::string& menu);

    // Where the log ends now: the waits below look for what the program says after this, about
    // the input a road sends next.
    static std::size_t logMark(const fs::path& log);
    // Where a line of the program's screen trace that begins with `begins` and ends with `ends`
    // starts, at or after `from`; npos when none does.
    static std::size_t traceLineAfter(const std::string& text, std::size_t from, const std::string& begins, const std::string& ends = {});
    // Whether the program waits for the person after `from`: it went to sleep for want of events,
    // or a file, print or page setup dialog it opened is up (the window system's own dialog runs its
    // loop, and the program sleeps only once it is answered).
    static bool waitsAfter(const std::string& text, std::size_t from);
    // Waits until the program has handled an input sent after `mark`: one of its windows said it
    // got it (a trace line `begins` ... `ends`, "mouse down at" ... "in \"Title\"" say), and the
    // program then went to sleep for want of events, which it does only once its handlers have run.
    // What comes next (a menu whose items the click enables, a key for the selection the click
    // made) then finds the program's state as the input left it. Fails the case, naming the input,
    // when that does not happen within the limit.
    // `times` counts the lines that must come (the second button release of a double click).
    bool programTookInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                          std::chrono::milliseconds limit = 20s, int times = 1);
    // Waits until a window of the program has said it got an input sent after `mark` (`times`
    // lines `begins` ... `ends`), without waiting for the program to go to sleep after it: for a
    // window that keeps the program from sleeping (a dialog running its own loop). Input sent next
    // queues behind it and is handled after it. Fails the case, naming the input, when it does not
    // come within the limit.
    bool programGotInput(const fs::path& log, std::size_t mark, const std::string& begins, const std::string& ends,
                         std::chrono::milliseconds limit = 20s, int times = 1);
    // Waits until the program has gone to sleep for want of events after the last line of the log
    // that holds `what` (a menu's choice, say): the command has run, or the dialog it opened waits
    // for the person. Fails the case, naming what it waited after, when that does not happen.
    bool programIdleAfter(const fs::path& log, const std::string& what, std::chrono::milliseconds limit = 20s);
    // A click at a screen point over the window titled `title`, once the program has handled it.
    bool clickPointAndWait(const fs::path& log, const std::string& title, int x, int y);
    // A click at a point of the content of the window titled `title`, once the program has handled
    // it (see programTookInput).
    bool clickAndWait(const std::string& title, int h, int v);
    bool clickAndWait(const fs::path& log, const std::string& title, int h, int v);
    // A key (xdotool's name, "Right", "ctrl+a") pressed in the window titled `title` (any window of
    // the program when empty), which has the activation, once the program has handled it.
    bool keyAndWait(const std::string& title, const std::string& key);
    bool keyAndWait(const fs::path& log, const std::string& title, const std::string& key);
    // A key (xdotool's name) pressed in the window titled `title`, which has the activation, once
    // the window says it got it: what is sent next (Ctrl+Q after Ctrl+S) queues behind it, and the
    // program handles it only after this key. Fails the case, naming the key, when it never comes.
    bool keyReceived(const fs::path& log, const std::string& title, const std::string& key);
    // Text typed (xdotool's type, a key a letter: plain ASCII, no Return) into the window titled
    // `title`, which has the activation, once the program has handled its last key: each letter is
    // a key down the window says (Shift for a capital is none).
    bool typeAndWait(const std::string& title, const std::string& text, int delayMs = 40);
    // The same, once the window has said it got the last key (see programGotInput).
    bool typeAndReceived(const std::string& title, const std::string& text, int delayMs = 40);
    // A click at a point of the content of the window titled `title`, once the window has said it
    // got the button's release (see programGotInput).
    bool clickAndReceived(const std::string& title, int h, int v);
    // Whether the program's last word on the activation gives it to its window titled `title`:
    // the window manager has given the window the activation and the program has taken it there,
    // so its keys and clicks go to that window.
    // (Qt tells the window that takes the activation before the one that loses it: the last window
    // said active has it, unless it was said inactive since.)
    static bool programHasActive(const fs::path& log, const std::string& title);
    // Activates the X window of the program's window titled `title` and waits until the program has
    // taken the activation (see programHasActive); asked again should a window that comes or goes
    // meanwhile take it back. Fails the case, naming the window, when it never does.
    bool activate(const std::string& window, const std::string& title);
    bool activate(const fs::path& log, const std::string& window, const std::string& title);

    // A key to the program's window titled `title` (a dialog's Return, say) once the window has
    // shown and the program has taken its activation, and until the program has handled the key.
    // Fails the case, naming the window, when it never shows.
    bool keyToWindow(const std::string& title, const std::string& key);
    // A press of the mouse at one screen point and its release at another (the button held along
    // the way), once the program has handled the release in the window titled `title`.
    bool dragAndWait(const std::string& title, std::pair<int, int> from, std::pair<int, int> to);

    // A click at a point of the content of the window with that title.
    void clickAt(const std::string& title, int h, int v);
    // One click, or a double click that opens it, on the icon of a project window's first row:
    // below the window's tool pane (30), its status band (16) and the column header.
    void clickFirstRow(const fs::path& log, const std::string& projectTitle, int clicks = 1);
    // The same, once the program has handled it: the (last) button's release in that window, and
    // the program asleep after it (see programTookInput), so the selection the click made is there.
    bool clickFirstRowAndWait(const fs::path& log, const std::string& projectTitle, int clicks = 1);
    // The wheel turned `turns` notches at the pointer over the window titled `title` (xdotool's
    // button 4 up, 5 down), once the program has handled the last of them: each notch is a line
    // of the screen trace, and the program then goes to sleep with the view scrolled.
    bool wheelAndWait(const std::string& title, const std::string& button, int turns);
    bool wheelAndWait(const fs::path& log, const std::string& title, const std::string& button, int turns);
    // Whether no visible window has the title any more, within ten seconds. (Taken as a pattern,
    // "Contig[0001]" looked for "Contig0" or "Contig1", and the window was always gone.)
    bool windowGone(const std::string& title);
    // The same for every window whose name matches xdotool's pattern.
    bool windowGoneMatching(const std::string& pattern);

    // The program's alert that the X server shows, or empty: the program's one shown window whose
    // own name is empty (Qt gives it the program's name as its desktop name, which xdotool matches,
    // so the own name is asked of the X server).
    std::string alertOnScreen();
    // Whether no alert of the program is on the screen any more, within ten seconds. The program
    // asks for its next front window's activation as it takes an alert down (that window is mapped
    // already, so the request goes at once): once the X server no longer shows the alert, a window
    // activated afterwards keeps the activation.
    // Whether the X server still shows that window of the program's. Asked of the one alert
    // answered rather than of "an untitled window": the save dialog a Save button opens is
    // untitled too, and a second Return meant for the alert would answer it with its offered name.
    bool stillShown(const std::string& window);
    bool alertGone(const std::string& alert);
    // The program's alert once the X server shows it, given the activation (the program has taken
    // it): a key sent then reaches the alert. One key, not answerAlertWith's until it goes: the
    // next question may come up in its place, or the alert stays on the screen until what its
    // answer runs (a print dialog) is over. The alert's X window; empty when none came.
    std::string alertActivated();

    // A key (Return, Escape) to the alert that has come, once it has the activation, until it has
    // gone: a key sent while the window manager is still handing it the activation reaches the
    // window behind, and the alert stays in the way of what follows.
    void answerAlertWithReturn();
    void answerAlertWith(const std::string& key);

    // The X window of the project window, once it is shown.
    std::string projectWindow();

    // File > New Project by its key in the sample's project window, as a person starts one: the
    // new window's X window, once it is shown.
    std::string newProject();
    // The sample contig's Compare Bases to Top Sequence table, opened as a person opens it: the
    // contig's row clicked in the project window `window`, then the Assemble menu's third item from
    // the bottom (below it, the translated top-sequence and consensus tables) chosen with the keys.
    // The table's X window once the program is idle after showing it, or "" when it did not come.
    std::string topSequenceTableFrom(const std::string& window);
    // Project > Select All Items, its first item, from the keyboard in the project window `window`
    // titled `title`.
    void selectAllItemsIn(const std::string& window, const std::string& title = "sample.rwp");

    // Moves the pointer there and waits until it is there. xdotool's own wait (--sync) waits for a
    // motion, so a move to where the pointer already was sat out its whole timeout (16 s).
    void pointerTo(int x, int y);

    void xdotool(std::vector<std::string> args);

    // Ctrl+P in front of the window, Return in the print dialog once it offers `pdf`, and the text
    // of the whole PDF written there (pdftotext, its layout kept).
    std::string printFrontWindow(const std::string& window, const fs::path& pdf);
    // Return in the print dialog once it offers `pdf`, and the text of the whole PDF written there.
    std::string answerPrintDialog(const fs::path& pdf);

    // The program ended by itself with status 0 and without a sanitizer report.
    void expectCleanExit();
    void expectCleanExit(const fs::path& log);

    // Asks the program for a screenshot (of every window it shows) and waits until it is written.
    void screenshot(const std::string& name);
    void screenshot(const fs::path& log, const std::string& name);

    // The command-line scripting client on the socket of the runtime folder, its answer without
    // the closing line ends; a failing exit fails the case unless the caller allows one.
    std::string scriptClient(const fs::path& runtime, std::vector<std::string> words, bool mustSucceed = true,
                             std::chrono::seconds limit = std::chrono::seconds(20));
    // The client started at once, for a request that waits on a question the case then answers:
    // its answer (as scriptClient gives it) in a file of its own, which the children started
    // meanwhile (key presses, pictures; they share one output file) leave alone. `limit` counts
    // from the request: a case whose own steps come before the answer gives it room for them.
    std::future<std::string> scriptClientLater(const fs::path& runtime, std::vector<std::string> words,
                                               std::chrono::seconds limit = std::chrono::seconds(60));

    fs::path folder_, project_, log_;
    int laterClients_ = 0;
    // Out of line, so that a road needs the factory's declaration only where it uses one itself.
    std::unique_ptr<CProjectFactory> savedFactory_;
    fs::path programFile_ = kProgram; // a case may start a copy laid out elsewhere
    Child program_;
};

// Letters of A, C, G and T drawn from the generator, as many as asked for.
std::string RandomBases(std::mt19937& random, std::size_t length);

// Writes a FASTA file of reads cut from `reference`, each `length` bases from where its pair says,
// named as the pair says, in the pairs' order.
void writeCutReads(const fs::path& path, const std::string& reference,
                   const std::vector<std::pair<std::string, std::size_t>>& cuts, std::size_t length);

// The outside tools from the menus: a new project, items imported over the scripting socket, a
// command of the Assemble menu chosen with a click and keys, its dialog answered with clicks and
// the file chooser, and the result read back over the socket.
// A 3,000-base genome, a sample of it with five planted SNPs, and 400 error-free 100-base reads
// of the sample, every second one from the other strand.
struct SimulatedSample {
    // Another list of planted SNPs gives another sample of the same genome, its reads cut at the
    // same places.
    explicit SimulatedSample(std::vector<std::size_t> planted = {400, 900, 1500, 2100, 2600});
    static std::string reverseComplement(std::string bases);
    void write(const fs::path& genomeFile, const fs::path& readsFile) const;
    std::string genome, sample;
    const std::vector<std::size_t> snps;
    std::vector<std::string> reads;
    // Where each read was cut from the sample (0-based); the odd reads are reverse complements.
    std::vector<std::size_t> starts;
};

class ReadweaverToolProcess : public ReadweaverProcess {
protected:
    void launchForTools(const std::string& shotName, std::vector<std::string> environment = {});
    // One read, `header` its FASTA header line (the name "read-1" first), opened over the socket into
    // a new project and shown in its own window by a double click on its row, as a person opens it;
    // the read's window is active and named by `editor` when this returns.
    void openReadWindow(const std::string& shotName, const std::string& header, const std::string& bases, std::string& editor);
    // A file opened over the socket into the new project as its one item, whose window a double
    // click on its row opens, as a person opens it; the window is active and the item's name in
    // `name` when this returns.
    void openImportedWindow(const fs::path& file, std::string& name);
    // What the companion the tool commands start writes down (CORVANT_LOG), among it each showing
    // of its data browser.
    fs::path companionLog() const;
    // The tool commands ask the companion to show its data browser, a run's own request two seconds
    // after the run has started; each showing brings the browser forward and takes the activation
    // from the project window, which closes a menu that is open there. On a loaded machine the
    // delayed one may come after the run has ended, in the middle of the next menu walk: before
    // that walk the case waits until the browser has been shown as often as it was asked.
    bool companionBrowserShown(int times, std::chrono::seconds limit = 60s);
    std::string client(std::vector<std::string> words);
    // The same for a request that may run for minutes in a slow build (a whole assembly).
    std::string clientWaiting(std::vector<std::string> words, std::chrono::seconds limit);
    // A key (xdotool's name) pressed in the program's window titled `title`, which has the
    // activation, once the program has handled it: the window says it got the key, and a question
    // over the scripting socket, answered from the run loop after what came before it, has come
    // back. For keys after which the program does not go to sleep at once (a save, a window or a
    // dialog closed), so that keyAndWait's sign never comes. Fails the case, naming the key, when
    // the window never gets it.
    bool keyAndAnswered(const std::string& title, const std::string& key);
    // The X window of the program's window named `title` once it has come forward as the program
    // brings it forward, so that a window activated afterwards keeps the activation; empty when it
    // did not come. The window manager gives a new window the activation as it maps it, but the
    // program asks for it once more only when it hears of the map itself, which on a loaded
    // machine may be seconds later: a question over the scripting socket, answered from the
    // program's run loop, comes back after the program has handled what it heard before.
    std::string windowBroughtForward(const std::string& title);

    // What the socket answers once it says the wanted thing (runs end after their dialogs), or
    // the last answer when the time is up (a question left on the screen keeps it from answering).
    std::string eventually(const std::vector<std::string>& words, const std::string& wanted,
                           std::chrono::seconds limit = 20s);
    // Quits over the socket saving the project, and once the program has ended cleanly reads the
    // saved project back without it into `project`, whose top folder is then there.
    void quitSavingAndReadBack(HXCounted<CProject>& project);
    // Project > Edit Features… chosen over the window titled `windowTitle`, the question that
    // comes first while features are not displayed answered with Return (Show Features), and the
    // Feature Editor titled `dialog` shown and active.
    void openFeatureEditor(const std::string& windowTitle, const std::string& dialog);
    // The same once Edit Features… has been chosen, the program's trace then at `chosen`.
    void featureEditorAfterChoice(std::size_t chosen, const std::string& dialog);
    // Project > Rename Item… in the project window for its selected item, `name` typed (the old
    // name comes selected, so it is replaced) and Return pressed, until the name dialog has gone.
    void renameSelectedItem(const std::string& name);
    // Opens `menu` over the window titled `windowTitle`, presses `key` (Down from the top, Up from
    // the bottom) `presses` times and chooses with Return; answers whether the item chosen was
    // `item`.
    bool chooseInWindow(const std::string& windowTitle, const std::string& menu, const std::string& key, int presses,
                        const std::string& item);
    // Opens `menu` over the window titled `windowTitle`, walks to the item of that title (see
    // walkMenuTo) and chooses it with Return; whether it was chosen.
    bool chooseNamedInWindow(const std::string& windowTitle, const std::string& menu, const std::string& item);
    // Opens a menu of the project window's bar with a click on its title, walks to an item with
    // the key and chooses it with Return. A window that comes or goes just then (a run's notice
    // closing) closes the menu again: it is then opened anew before the walk.
    void choose(const std::string& menu, const std::string& key, int presses);
    // The same, walking to the item of that title (see walkMenuTo) rather than counting presses.
    void choose(const std::string& menu, const std::string& item);
    void chooseWalking(const std::string& menu, const std::string& key, int presses, const std::string& item);
    void selectAll();
    // Every item selected and Assemble > Automatically, as a person runs an assembly; Return closes
    // the report once it is in front, after its screenshot `shot` when one is named.
    void assembleEverything(const std::string& shot = {});
    // Assemble > BWA-MEM Alignment on the selected genome: reads file 1 through the file chooser,
    // "None" under "View Results Using" (no outside viewer here), then the run started with
    // Return, after a screenshot of the dialog when a name is given.
    void startBwaMem(const fs::path& reads, const std::string& shot = {});
    // The reads as the mapper placed them in a run's sorted_alignment.bam (the one file of that
    // name under the Documents folder, the external data home), read back with samtools: every
    // simulated read is mapped once, at the column it was cut from and on its strand. A
    // soft-clipped start (GSNAP trims a mismatch at a read's end) is counted back to where the read
    // itself begins.
    void expectReadsPlacedAsSimulated(const SimulatedSample& simulation);
    // The project as the program holds it, exported to a copy, the program quit and the copy
    // opened here: what a save would have kept.
    HXCounted<CProject> quitKeepingACopy();
    fs::path runtime_;
    // The project window whose menus choose() walks, and its title.
    std::string window_;
    std::string windowTitle_ = "Untitled Project";
};

// The roads through a contig editor: the project's first row (its contig) opened with a double click,
// and the editor's geometry. The cells of the fragment rows are as wide as the editor's font's bold
// 'm' (5 pixels here) and 17 high; the first row's top lies right under the 30-pixel strip of view
// buttons, and the rows begin right of the names column (90 pixels for short names) and its 3-pixel
// divider. The strips' buttons are 20 high from 6 down.
class ReadweaverContigRoad : public ReadweaverToolProcess {
protected:
    static constexpr int kCellWidth = 5, kCellHeight = 17, kFirstRowTop = 30, kRowsLeft = 93, kStripMiddle = 16;
    // The overview's strip: Hide (60 wide, 10 in), then Bases (70), 5 apart.
    static constexpr int kOverviewBasesButton = 110;
    static constexpr const char* kEditorTitle = "Contig[0001]";

    // The editor of the project window's first row, brought forward; empty when none opened. A
    // new editor shows the contig's overview: unless the road wants it there, the strip's Bases
    // button takes it on to the rows, as a person goes on to edit.
    std::string openFirstContig(bool toTheBases = true);
    // The overview's Bases button clicked once the program has the editor in front (a click that
    // comes before only brings the window forward), and its answer awaited: the program logs the
    // button's press, and the socket's next answer comes from the event loop after the click.
    void showTheBases();
    // The project of the reads saved (the row named, when one is, the reference sequence), the
    // program started on it and its contig's editor opened; the editor's X window.
    std::string openContigProject(const std::string& shots, const std::vector<PlacedRead>& reads, std::int32_t referenceRow = 0);
    // The editor's content on the screen (left, top, width, height), from the window's settled place.
    std::array<int, 4> editorContent();
    // A window's content on the screen (left, top, width, height), from its settled place.
    std::array<int, 4> windowContent(const std::string& title);
    // The middle of a cell of the fragment rows.
    std::pair<int, int> cellPoint(int row, int column);
    // A row's base pressed with a key held (xdotool's name: "ctrl" the command key, "alt" the
    // option key) and released in another column, either way along; the mouse goes a pixel a
    // step unless told a longer step (a cell's width still passes every column).
    void dragInRowWith(const std::string& key, int row, int fromColumn, int toColumn, int pixelsPerStep = 1);
    void ctrlDragInRow(int row, int fromColumn, int toColumn, int pixelsPerStep = 1);
    // A button of the current view's strip, `h` pixels in, once the program has handled the click
    // (and changed the view).
    void clickStrip(int h);
};

// A GenBank file's text: the head (LOCUS to the last feature line) and the bases (lower case) as
// its ORIGIN section, 60 a line in blocks of 10, with the closing "//".
std::string genBankText(const std::string& head, const std::string& bases);

} // namespace ReadweaverProcessTesting

namespace ReadweaverProcessTesting {

// A contig road that clicks the editor's names column and its cells with Shift held or not.
class ReadweaverContigClickRoad : public ReadweaverContigRoad {
protected:
    static constexpr int kNameLeft = 30;
    // A click at a screen point of the window titled `title` (the editor unless told), Shift held
    // down around it when asked, once the program has handled it.
    void clickWithShift(int x, int y, bool shift, const std::string& title = kEditorTitle);
    void clickName(int row, bool shift = false);
    void clickCell(int row, int column, bool shift = false);
    // A line of the screen's trace that says this has come since the mark (within ten seconds).
    bool traceSaysAfter(std::size_t mark, const std::string& line);
    // The status line has drawn exactly these words since the mark.
    bool statusSaysAfter(std::size_t mark, const std::string& words);
    // The words of the last status line drawn, for the failure messages.
    std::string lastStatus();
};

// A road through the Preferences dialog's pages.
class ReadweaverPreferencesRoad : public ReadweaverToolProcess {
protected:
    // Ctrl+comma over the window, the dialog brought forward, and the category whose row's middle
    // lies `rowMiddle` down the list clicked; whether the dialog came.
    bool openPreferencesAt(const std::string& window, int rowMiddle);
};

// A road over one real trace opened into a new project, whose ends it cuts with Trim Ends Now.
class ReadweaverTrimmedTraceRoad : public ReadweaverToolProcess {
protected:
    // The project window's only fragment selected with a click on its row, then Assemble > Trim
    // Ends Now over that window; its bases before and after the trim (the same when nothing was
    // cut within twenty seconds).
    std::pair<std::string, std::string> trimTheRead(const std::string& title);
};

// Maq reads at most 63 bases: each simulated read as its two halves of 50, one FASTQ record each.
void writeHalfReads(const SimulatedSample& simulation, const fs::path& readsFile);

// A road through Maq: the simulated genome opened into a new project and selected, Assemble > Maq
// Alignment, and the reads' halves chosen as reads file 1 in its dialog.
class ReadweaverMaqRoad : public ReadweaverToolProcess {
protected:
    static constexpr const char* kMaqDialog = "Align Using Maq";
    void openMaqDialogWithReads(const SimulatedSample& simulation, const std::string& shotName);
};

// A road in multiplex mode: two samples of one genome behind barcodes of their own in one reads
// file, and the toolbar's binning pop-up set to "Multiplex Binning (MID)".
class ReadweaverMultiplexRoad : public ReadweaverToolProcess {
protected:
    // The reads of the two samples in turn, the first's behind ACGTAC, the second's behind TGCATG;
    // the barcode file names them S1 and S2, and a third barcode S3 that no read carries.
    void writeMultiplexedReads(const SimulatedSample& first, const SimulatedSample& second, const fs::path& reads,
                               const fs::path& barcodes);
    // The toolbar's binning pop-up, right of the 90-pixel parameters button; its third item.
    void chooseMultiplexBinning();
    // A click on the bins monitor's Close (dim, and so deaf, until every bin has run). The
    // companion's data browser, brought forward two seconds into the run, may lie over Close: the
    // monitor is raised before each click.
    void clickClose(const std::string& monitor);
};

// The name the kernel keeps for a process (at most 15 characters), or "" once it has gone.
std::string processName(pid_t process);

// How many processes have `where` in their command line: a tool (and its children) at work in a
// folder, or started on a file, as the cancel roads look for it.
int processesNaming(const std::string& where);

// Whether the process has gone within `limit`.
bool processGone(pid_t process, std::chrono::seconds limit);

// Whether the process holds the file open (an open resource file keeps its data fork open), asked
// again for up to five seconds while the answer is no when `wait` is set.
bool processHoldsOpen(pid_t pid, const fs::path& file, bool wait = true);

// The contig editor's own menu ("Contig"), as the right button opens it at a screen point (over
// the status line, or over the selected bases), walked up from its foot over the enabled items
// and chosen with Return; the program's picture of it first when a name is given.
class ReadweaverContigMenuRoad : public ReadweaverContigClickRoad {
protected:
    void chooseFromContigMenuAt(int x, int y, int upPresses, const std::string& item, const std::string& shot = {});
};

// Trace files opened into a new project, assembled into one contig, and that contig's editor
// opened with a double click on the project window's first row and brought forward; the editor's
// X window, empty (with the failure told) when something on the way did not come.
class ReadweaverContigTraceRoad : public ReadweaverContigMenuRoad {
protected:
    std::string assembleTracesAndOpenEditor(const std::string& shot, const std::vector<fs::path>& traces);
};

// What a measure of the screen gives once it has stayed the same for half a second (a window
// redraws after a menu closes and again when a change reaches it), or whatever it gave after ten
// seconds.
int settledMeasure(const std::function<int()>& measure);

// What a measure of the screen gives once `holds` answers true of it, or its last value after
// the limit: the program has handled an input before Qt has painted what it drew, so the X server's
// pixels follow a moment later.
int measureUntil(const std::function<int()>& measure, const std::function<bool(int)>& holds,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

// A road of any kind that also reaches the highlighter's settings as a person does: the motif
// manager's window (once it has come) forward, its Style pop-up (item 2, which opens under the
// pointer) clicked and its last item chosen with Up; the Highlighter Settings dialog.
template <class Road>
class WithHighlighterSettings : public Road {
protected:
    void openHighlighterSettingsFromTheMotifManager()
    {
        ASSERT_TRUE(waitForText(this->log_, "shown \"Motifs\"")) << readFile(this->log_);
        ASSERT_TRUE(this->activate(this->windowNamed("Motifs"), "Motifs"));
        const int opened = occurrences(this->log_, "menu \"Style\" open");
        this->clickAt("Motifs", 395, 20);
        ASSERT_TRUE(waitForMore(this->log_, "menu \"Style\" open", opened)) << readFile(this->log_);
        const int moved = occurrences(this->log_, "menu \"Style\" at ");
        this->xdotool({"key", "Up"});
        ASSERT_TRUE(ProcessDriver::waitForMore(this->log_, "menu \"Style\" at ", moved, 10s)) << readFile(this->log_);
        this->xdotool({"key", "Return"});
        ASSERT_TRUE(waitForText(this->log_, "menu \"Style\" chose Highlighter Settings")) << readFile(this->log_);
        ASSERT_TRUE(waitForText(this->log_, "shown \"Highlighter Settings\"")) << readFile(this->log_);
        // The dialog's clicks and keys follow: it has the activation first.
        ASSERT_TRUE(this->activate(this->windowNamed("Highlighter Settings"), "Highlighter Settings"));
    }
};

// Roads over the preference file a run leaves: the Feature, Motif page's Default Feature Styles
// editor opened from the Preferences, and the program quit from a window with the file read back.
class ReadweaverPreferenceFileRoad : public ReadweaverPreferencesRoad {
protected:
    // The category list's rows are 18 high from 11 down: Settings is the second (after the
    // General heading), Confidence the fourth, Feature, Motif the fourteenth. The page area starts
    // at 180, 10.
    static constexpr int kSettingsRowMiddle = 11 + 1 * 18 + 9, kConfidenceRowMiddle = 11 + 3 * 18 + 9,
                         kFeatureRowMiddle = 11 + 13 * 18 + 9;
    static constexpr int kPageLeft = 180, kPageTop = 10;

    // With the Preferences open, the Feature, Motif page's Default Feature Styles… button clicked;
    // the editor's X window once it has come (the count of earlier openings in the log given).
    std::string openDefaultFeatureStyles(std::size_t openedBefore = 0);
    // Ctrl+Q over the window, a clean exit, and the preference file the quit wrote (empty, and a
    // failure, when there is none).
    std::string quitAndReadPreferenceFile(const std::string& window);
};

// A road of any kind that reads the first item's bases once they have stopped changing: a held
// key's repeats may still be coming in when it is let go.
template <class Road>
class WithSettledBases : public Road {
protected:
    std::string settledBases()
    {
        std::string before = this->client({"get", "bases", "fragment", "1"});
        for (int tries = 0; tries < 60; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::string now = this->client({"get", "bases", "fragment", "1"});
            if (now == before)
                return now;
            before = std::move(now);
        }
        return before;
    }
};

} // namespace ReadweaverProcessTesting
