// The help book's pages, handed to the desktop's opener, whose outcome an idle chore collects: a
// page that cannot be shown is said, whichever window's Help command asked for it.
#include "Main/Reports/HelpTopics.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/UIExtensions/Alerts.h"
#include "Platform/AppleHelp.h"
#include "Platform/DesktopOpener.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The openers started for help and web pages and not yet ended. Each idle pass asks each without
// waiting whether it has ended; one that ended with a failure has its page named in a message. The chore
// lives for the process and joins each application object that starts an opener.
class HelpOpenerWatch : public CChore {
public:
    static HelpOpenerWatch& Instance()
    {
        static HelpOpenerWatch watch;
        return watch;
    }
    // `failure` is what is said when the opener ends without having shown its item.
    void Watch(pid_t opener, const std::string& failure)
    {
        openers_.emplace_back(opener, failure);
        if (gApplication && watchedBy_ != gApplication) {
            gApplication->AddIdleChore(this);
            watchedBy_ = gApplication;
        }
    }
    void Perform(long* /*maxSleep*/) override
    {
        // The message's own modal loop runs idle passes too: the ended openers are taken off the
        // list before anything is shown.
        std::vector<std::string> failed;
        for (auto opener = openers_.begin(); opener != openers_.end();) {
            int status = 0;
            const pid_t ended = ::waitpid(opener->first, &status, WNOHANG);
            if (ended == 0 || (ended < 0 && errno == EINTR)) {
                ++opener;
                continue;
            }
            // An opener whose end cannot be learnt (collected elsewhere) is taken as having shown
            // the page: nothing is said that is not known.
            if (ended > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
                failed.push_back(opener->second);
            opener = openers_.erase(opener);
        }
        for (const std::string& failure : failed)
            ShowMessageAlertString(failure);
    }

private:
    std::vector<std::pair<pid_t, std::string>> openers_;
    CApplication* watchedBy_ = nullptr;
};

// The page file in the first registered book folder that holds it; empty when none does. The
// program's own folder is registered first, as the platform's page call does.
std::string pageFileFor(const std::string& topic, std::string* wanted)
{
    const std::string page = HelpTopicPagePath(topic);
    if (CFBundleRef bundle = CFBundleGetMainBundle()) {
        CFURLRef url = CFBundleCopyBundleURL(bundle);
        FSRef reference{};
        if (url && CFURLGetFSRef(url, &reference))
            (void)AHRegisterHelpBook(&reference);
        if (url)
            CFRelease(url);
    }
    const std::vector<std::string> folders = Platform::RegisteredHelpFolders();
    *wanted = folders.empty() ? page : folders.front() + "/" + page;
    std::error_code error;
    for (const std::string& folder : folders)
        if (std::filesystem::is_regular_file(folder + "/" + page, error))
            return folder + "/" + page;
    return {};
}

// The desktop's opener started on item and watched: failure is said when it cannot start, or
// when it ends without showing anything.
bool StartWatchedOpener(std::string item, const std::string& failure)
{
    std::string opener = "xdg-open";
    char* arguments[] = {opener.data(), item.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        ShowMessageAlertString(failure);
        return false;
    }
    HelpOpenerWatch::Instance().Watch(child, failure);
    return true;
}

} // namespace

std::string HelpPageFailureMessage(const std::string& pageFile)
{
    return "The help page could not be opened: no program showed the file \"" + pageFile + "\".";
}

bool OpenHelpPageOrSay(const std::string& topic)
{
    std::string wanted;
    const std::string page = pageFileFor(topic, &wanted);
    if (page.empty()) {
        ShowMessageAlertString("The help page could not be opened: the file \"" + wanted + "\" is missing.");
        return false;
    }
    std::string item;
    if (Platform::CheckDocumentForDesktop(page, &item) != Platform::OpenOutcome::Opened) {
        ShowMessageAlertString(HelpPageFailureMessage(page));
        return false;
    }
    return StartWatchedOpener(item, HelpPageFailureMessage(page));
}

std::string WebPageFailureMessage(const std::string& url)
{
    // The query of a search address runs to hundreds of characters of sequence, which would crowd
    // the message out of its alert: the page is named by its address up to the query.
    return "The web page could not be opened: no program showed \"" + url.substr(0, url.find('?')) + "\".";
}

bool OpenWebPageOrSay(const std::string& url)
{
    std::string item;
    if (Platform::CheckUrlForDesktop(url, &item) != Platform::OpenOutcome::Opened) {
        ShowMessageAlertString(WebPageFailureMessage(url));
        return false;
    }
    return StartWatchedOpener(item, WebPageFailureMessage(url));
}

std::string HelpBookName() { return std::string("Readweaver ") + kHelpBookVersion + " Help"; }

std::string HelpTopicPagePath(const std::string& topic) { return "Readweaver Help/ind" + topic + ".html"; }

void OpenHelpTopic(const char* topic) { (void)OpenHelpPageOrSay(topic ? topic : ""); }
