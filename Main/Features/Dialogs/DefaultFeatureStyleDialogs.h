// The default feature style editor (DLOG 1222), opened from the feature page of the preferences,
// and its apply dialog (DLOG 1223), which pushes the keys' default styles onto the open project.
#pragma once

#include "Main/Framework/CDialog.h"
#include "Main/Features/CDisplayStyle.h"

#include <cstdint>

class CFeatureKey;
class CFeatureKeyTreeView;
class CProject;
class CPopUpMenuExt;
class CStyleExampPane;

inline constexpr SInt16 kDefFeatureStyleEditorID = 1222;
inline constexpr SInt16 kDefFeatureStyleApplyID = 1223;
inline constexpr SInt16 kFeatureColorMenuID = 3650;
inline constexpr long kResetFeatureStylesCommand = 6667;
inline constexpr long kApplySelectedKeyDefaultsCommand = 15710;
inline constexpr long kApplyAllKeyDefaultsCommand = 15711;
inline constexpr long kKeyListHierarchicalCommand = 15712;
inline constexpr long kKeyListFlatCommand = 15713;

class CDLOGDefFeatureStyleEditor : public CDLOGDialog {
public:
    explicit CDLOGDefFeatureStyleEditor(CDirector* supervisor);
    // Item 24: the note on name templates, in 10-point type.
    CPane* CreateStaticTextItem(const Rect* rect, ConstStr255Param text, CView* enclosure) override;
    // Items 4, 9 and 19 group boxes, 6 the colour pop-up, 15 the sample, 18 the key tree.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;

    CFeatureKeyTreeView* GetTree() const { return tree_; }
    CStyleExampPane* GetSample() const { return sample_; }
    CPopUpMenuExt* GetColorPopUp() const { return colorPopUp_; }

private:
    CFeatureKeyTreeView* tree_ = nullptr;
    CStyleExampPane* sample_ = nullptr;
    CPopUpMenuExt* colorPopUp_ = nullptr;
};

class CDefFeatureStyleEditorDoc : public CDialogDirector {
public:
    // project: the open project, or none (item 22 is then disabled and applying reaches nothing).
    CDefFeatureStyleEditorDoc(CDirectorOwner* supervisor, WindowPtr parent, CProject* project);
    ~CDefFeatureStyleEditorDoc() override;

    // Runs the editor modally with OK as the default: the command that dismissed it, 101 when it
    // could not be built (the error is reported).
    static long Run(CDirectorOwner* application, WindowPtr parent, CProject* project);

    void OnKeySelected(const CFeatureKey* key);
    void LoadControls();
    void CommitName();
    void RefreshSample();
    void ResetStyles();
    void HandleCommand(long command) override;
    bool RequestClose(bool quitting) override;
    void DoMouseWheel(long amount) override;

    CDLOGDefFeatureStyleEditor* GetDialogView() const { return dialog_; }
    const CFeatureKey* GetSelectedKey() const { return selectedKey_; }
    const CDisplayStyle* GetEditedStyle() const { return editedStyle_; }
    long GetColorCommand() const { return colorCommand_; }
    // The style byte the sample shows, as the controls compose it.
    std::uint8_t ComposeStyleByte();

private:
    template <class T> T* Item(SInt16 id);
    bool ItemOn(SInt16 id);
    void RebuildTree(bool setKeys);

    CDLOGDefFeatureStyleEditor* dialog_ = nullptr;
    CProject* project_ = nullptr;
    long colorCommand_ = 1030;
    CDisplayStyle* editedStyle_ = nullptr;
    const CFeatureKey* selectedKey_ = nullptr;
};

class CDLOGDefFeatureStyleApply : public CDLOGDialog {
public:
    explicit CDLOGDefFeatureStyleApply(CDirector* supervisor);
    // Item 3: the titled group box around the choices.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class CDefFeatureStyleApplyDoc : public CDialogDirector {
public:
    // key: the key whose features the first two choices reach; none for the whole project only.
    CDefFeatureStyleApplyDoc(CDirectorOwner* supervisor, const CFeatureKey* key, WindowPtr parent, CProject* project);
    ~CDefFeatureStyleApplyDoc() override;

    static long Run(CDirectorOwner* application, const CFeatureKey* key, WindowPtr parent, CProject* project);

    void HandleCommand(long command) override;
    // Restyles (and for 15721 renames) the collected features, shows how many and tells every
    // window to redraw them. Answers the count.
    std::size_t ApplyToFeatures();

    CDLOGDefFeatureStyleApply* GetDialogView() const { return dialog_; }
    long GetChosenCommand() const { return chosen_; }

private:
    CDLOGDefFeatureStyleApply* dialog_ = nullptr;
    const CFeatureKey* key_ = nullptr;
    CProject* project_ = nullptr;
    long chosen_ = 0;
};
