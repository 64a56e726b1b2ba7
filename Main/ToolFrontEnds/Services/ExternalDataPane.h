// The "External Data" page of the preferences: where the run folders lie, and a way to move them.
#pragma once

#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/Path.h"

#include <memory>

// The "External Data" page of the preferences: the explanation, the home in a titled box and
// "Browse..." (command 123), which stores a newly chosen home at once.
class ExternalDataPane : public CPrefPane {
public:
    static constexpr long kBrowse = 123;

    ExternalDataPane();
    ~ExternalDataPane() override;
    void SetUpItems() override;
    void HandleCommand(long command) override;
    // What "Browse..." does with the folder the chooser gave (an empty one changes nothing).
    void OnFolderChosen(const Path& folder);

    CStaticText* firstText = nullptr; // these are owned by the pane once built
    CStaticText* secondText = nullptr;
    std::unique_ptr<CGroupBox> box;
    std::unique_ptr<EllidedPath> homeText;
    CButton* browseButton = nullptr;
};
