// The responder's script and log.
#include "Platform/UI/Responder.h"

#include "Platform/PlatformReset.h"

#include <algorithm>

namespace Platform {

namespace {

// Lines are kept in the order they were added, and that order decides which one answers.
struct Line {
    std::string question;
    std::string answer;
    bool always = false;
};

struct ResponderState {
    std::vector<Line> lines;
    std::vector<std::string> log;
    bool interactive = false;
};

ResponderState& state()
{
    // Built on first use and never deleted, so the reference stays valid until the process ends;
    // the reset hook is registered just once, with it.
    static ResponderState* s = [] {
        auto* created = new ResponderState;
        AddResetHook(ResetResponder);
        return created;
    }();
    return *s;
}

std::string trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// A trailing star compares only the text before it: "alert *" matches "alert 151" but not "alert",
// and a lone "*" matches every question.
bool matches(const std::string& pattern, std::string_view question)
{
    if (!pattern.empty() && pattern.back() == '*') {
        std::string_view prefix(pattern.data(), pattern.size() - 1);
        return question.substr(0, prefix.size()) == prefix;
    }
    return question == pattern;
}

}  // namespace

void AddResponderLine(std::string_view text)
{
    // With no '#', find gives npos and substr keeps the whole line.
    std::string line = trim(text.substr(0, text.find('#')));
    if (line.empty())
        return;
    // The first arrow splits the line, so a later "->" stays in the answer; a line without one is
    // dropped silently.
    std::size_t arrow = line.find("->");
    if (arrow == std::string::npos)
        return;
    Line parsed;
    parsed.question = trim(std::string_view(line).substr(0, arrow));
    parsed.answer = trim(std::string_view(line).substr(arrow + 2));
    if (parsed.question.rfind("always ", 0) == 0) {
        parsed.always = true;
        parsed.question = trim(std::string_view(parsed.question).substr(7));
    }
    state().lines.push_back(std::move(parsed));
}

// Adds to the lines already held; ResetResponder is what clears them.
void SetResponderScript(std::string_view script)
{
    std::size_t start = 0;
    // For "a\nb" start goes 0, 2, 4 and stops past size 3; an empty script makes one pass with a
    // blank line, which is ignored.
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        AddResponderLine(script.substr(start, end - start));
        start = end + 1;
    }
}

void ResetResponder()
{
    state().lines.clear();
    state().log.clear();
    state().interactive = false;
}

const std::vector<std::string>& ResponderLog() { return state().log; }

std::optional<std::string> ResponderAnswer(std::string_view question)
{
    auto& lines = state().lines;
    // The earliest match wins, so an "always alert *" line hides any alert line after it.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return matches(l.question, question); });
    if (it == lines.end())
        return std::nullopt;
    // Copied first, because erase destroys the line that the iterator points to.
    std::string answer = it->answer;
    if (!it->always)
        lines.erase(it);
    return answer;
}

void ResponderNote(std::string entry) { state().log.push_back(std::move(entry)); }

void SetInteractive(bool interactive) { state().interactive = interactive; }
bool IsInteractive() { return state().interactive; }

namespace {
// Kept outside ResponderState, so ResetResponder leaves it alone.
HostAnswerer gHostAnswerer = nullptr;
}

void SetHostAnswerer(HostAnswerer answerer) { gHostAnswerer = answerer; }

std::optional<std::string> HostAnswer(const HostQuestion& question)
{
    if (!gHostAnswerer)
        return std::nullopt;
    return gHostAnswerer(question);
}

}  // namespace Platform
