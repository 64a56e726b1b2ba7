// The heterozygote dialog: the threshold and switches with which bases are called again from their
// traces, so that a second peak at least the threshold's percentage of the highest makes the base
// an ambiguity code. Its settings live in the legacy preference record (threshold 1 to 100, else
// 15; switch 0 admits bases the user changed, 1 admits N bases, 3 changes only the selected range,
// 4 keeps only results that are ambiguity codes); box 11 is a process-wide option kept between
// uses, not stored.
//
// Items of 'DLOG' 2570: 1 OK, 2 Cancel, 3 switch 1, 4 switch 0, 5 switch 4, 6 switch 3 (only when
// the caller offers a range), 7 the group box, 9 the threshold slider, 11 the process-wide option
// (only when the caller enables it).
#pragma once

#include "Main/Framework/CDialog.h"

class CCheckBox;
class CSlidder;

inline constexpr SInt16 kHeterozygoteDialogID = 2570;

// The process-wide option of box 11 (false at start).
bool& HeterozygoteProcessOption();

class CHZDialog : public CDLOGDialog {
public:
    CHZDialog(SInt16 id, CDirector* supervisor);
    // Item 7: the group box "Minimum lower peak height as percentage of upper"; item 9: the slider
    // "Minimum Peak Slider" (10, from 1 to 100). Other user items get no pane.
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
    CSlidder* GetSlider() const { return slider_; }

private:
    CSlidder* slider_ = nullptr;
};

class CHeterozygoteDialog : public CDialogDirector {
public:
    static constexpr SInt16 kAdmitNBox = 3, kAdmitEditedBox = 4, kAmbiguityOnlyBox = 5, kRangeBox = 6, kGroupBox = 7,
                            kSliderItem = 9, kOptionBox = 11;
    static constexpr long cmdOK = 100;

    CHeterozygoteDialog() = default;
    // Builds the dialog over the parent window from the stored settings; CException -108 when the
    // slider or the group box is missing.
    void InitHeterozygoteDialog(CDirectorOwner* application, WindowPtr parent, bool enableItem6, bool enableItem11);

    short GetThreshold() const;
    bool GetItem6() const;
    bool GetItem11() const;
    CCheckBox* GetBox(SInt16 item) const;

    // OK stores the switches and the threshold, then the dialog closes as usual.
    void HandleCommand(long command) override;

private:
    bool enableItem6_ = false;
    bool enableItem11_ = false;
};

// Makes this dialog the one the contig editor runs before it calls secondary peaks (box 6 always
// offered, box 11 when a reference sequence with a trace is among the reads).
void InstallContigEditorHeterozygoteDialog();
