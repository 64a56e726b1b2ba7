// The "External Data" page of the preferences: where the run folders lie, and a way to move them.
#pragma once

#include "Main/Preferences/PreferencePanes.h"
#include "Main/UIExtensions/DialogKit.h"
#include "Main/UIExtensions/Path.h"

#include <memory>

// The folder structure the run folders lie in, as the page pictures it: the home, a tool's folder
// in it and the run folders in that, drawn at the pane's top left.
class FolderStructurePicture : public CPane {
public:
    static constexpr SInt16 kWidth = 146, kHeight = 78;

    FolderStructurePicture(CView* enclosure, CBureaucrat* supervisor, std::int32_t h, std::int32_t v);
    void Draw(const Rect* area) override;
};

// The "External Data" page of the preferences: the explanation, the folder structure, the home in
// a titled box and "Browse..." (command 123), which stores a newly chosen home at once.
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
    FolderStructurePicture* picture = nullptr;
    std::unique_ptr<CGroupBox> box;
    std::unique_ptr<EllidedPath> homeText;
    CButton* browseButton = nullptr;
};
