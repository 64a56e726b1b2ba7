// The responder: answers what the user would be asked (alerts, dialogs, file dialogs, colour
// pickers, print dialogs) from a script, and logs every question, so that every modal path runs
// headless and deterministic.
//
// A script is lines of "<question> -> <answer>"; '#' starts a comment. A line answers the first
// question it matches and is then used up, unless it starts with "always ". Questions are
// "alert <id>", "dialog <id>", "standard alert", "save dialog", "open dialog", "choose folder",
// "color picker", "page setup", "print dialog"; a trailing "*" matches any id ("alert *").
// Answers are what the asking call understands: "item 2", "cancel", "ok", a path, a colour
// "65535 0 0". Examples:
//     alert 151 -> item 2
//     always dialog 2580 -> item 1
//     save dialog -> /tmp/run/out.rwp
//     open dialog -> /tmp/a.fasta /tmp/b.fasta
//
// Without an answer, a modal call takes its events from the queue (so tests can also answer
// with keys and clicks); when nothing comes for kUnansweredTicks ticks and no person can answer
// (Platform::SetInteractive(false), the default), it gives up with its cancel (or default)
// answer, and the log says "unanswered".
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

constexpr unsigned kUnansweredTicks = 600;

void SetResponderScript(std::string_view script);
void AddResponderLine(std::string_view line);
void ResetResponder();
// Every question asked, in order, with what it was answered: "alert 151: Save changes to
// \"a\"? | Don't Save | Cancel | Save -> item 2".
const std::vector<std::string>& ResponderLog();

// For the modal calls: the scripted answer to a question, used up unless "always".
std::optional<std::string> ResponderAnswer(std::string_view question);
void ResponderNote(std::string entry);

// True when a person at the screen can answer (the on-screen level sets it).
void SetInteractive(bool interactive);
bool IsInteractive();

// A question that the on-screen level can put to a person with the window system's own dialog
// (the file dialogs, the print and page setup dialogs), asked only when the script has no answer. The answer is written as the
// script would write it (quoted paths, "cancel"); none means the host cannot ask.
struct HostQuestion {
    std::string question;  // "open dialog", "save dialog", "choose folder", "print dialog", "page setup"
    std::string title;
    std::string defaultName;  // for "page setup" the orientation now, "portrait" or "landscape"
    std::string location;  // the folder to start in, empty for the host's choice
    bool multiple = false;

    // The asking program's part of a file dialog, which the host's dialog carries. The file
    // types are the entries of the program's type pop-up ("-" a separator), the first chosen when
    // the dialog opens; choosing another tells the program (chooseFileType, the entry's index),
    // whose filter may then list other files.
    std::vector<std::string> fileTypes{};
    std::function<void(std::size_t entry)> chooseFileType{};
    // Whether the program's filter lists the file at the path; empty lists every file.
    std::function<bool(const std::string& path)> lists{};
    // The program's own items below the browser, in order, and a press on item n (0-based),
    // which the program handles as it handles a click; it answers every item's value afterwards.
    struct Item {
        enum class Kind { CheckBox, RadioButton, Button, Text, Other } kind = Kind::Other;
        std::string title;
        int value = 0;
    };
    std::vector<Item> items{};
    std::function<std::vector<int>(std::size_t item)> pressItem{};
};
using HostAnswerer = std::optional<std::string> (*)(const HostQuestion& question);
// Null removes it; the reset keeps it.
void SetHostAnswerer(HostAnswerer answerer);
std::optional<std::string> HostAnswer(const HostQuestion& question);

}  // namespace Platform
