// CAgentPane: a status line, a label (CLabelText) that shows a status text, or its standing text
// while there is none, with an agent message below the text where the pane has room for it.
// CContigAgentPane is the contig editor's: it shows the selection's sentence and the edit tasks'
// status texts, and its message names the search command that the Space key repeats.
//
// An icon stands at the pane's top-left, before the text (or above it in a pane taller than twice
// its width): the pane with something to say, or, idle, whether its window is active. The message
// is drawn under the status text shown (the current or the standing one; in the text area's place
// when the pane shows none), at least below the icon, with the icon again beside it, and only
// where the pane has room for it: a pane one text line high under a status text shows none. A new
// message blinks red twice first (the event loop waits those 20 ticks).
#pragma once

#include "Main/UIExtensions/StaticTexts.h"

#include <cstdint>
#include <string>

class CAgentPane : public CLabelText {
public:
    static constexpr std::int16_t kLargeIcon = 1;
    enum IconState : std::int16_t { kIconActive = 1, kIconInactive = 2, kIconInitialising = 255 };

    // Font 3, size 9 (the label falls back to fonts 4 and 0); style 1 a large icon, else small.
    void InitAgentPane(CView* enclosure, CBureaucrat* supervisor, SInt16 width, SInt16 height, std::int32_t h,
                       std::int32_t v, std::int32_t hSizing, std::int32_t vSizing, std::int16_t style, bool framed,
                       bool rightInset, bool bottomInset);
    void Activate() override;
    void Deactivate() override;
    void Draw(const Rect* area) override;
    void ResizeByDelta(const Rect* delta, bool redraw) override;

    // A different message is kept (cut to 255 characters) and marked new; callers redraw.
    void SetMessage(const std::string& message);
    const std::string& GetMessage() const { return message_; }
    bool IsMessageNew() const { return messageNew_; }
    std::int16_t GetIconState() const { return iconState_; }
    virtual void UpdateMessage() {}

    // Status texts that stay: the current text becomes the standing text (shown while no other
    // text is), and goes again.
    void MakeTextStanding();
    void DropStandingText() { DiscardSavedText(); }

    // The message's least distance from the pane's top: below the small icon's place.
    static constexpr SInt16 kMessageOffset = 17;

    // 'SICN' list of the small icons (items: kIconActive, kIconInactive, kIconWithText) and the
    // large 'ICON's of the idle pane and the pane with a text.
    static constexpr SInt16 kSmallIcons = 32000, kIconWithText = 3, kLargeIconIdle = 32000, kLargeIconWithText = 32001;

private:
    static constexpr SInt16 kSmallIconColumn = 17, kLargeIconColumn = 38, kLargeIconSize = 30;
    static constexpr UInt32 kBlinkTicks = 5;
    void NarrowForIcon();
    void DrawIcon(SInt16 down, bool withText) const;

    std::int16_t iconState_ = kIconInitialising;
    std::int16_t style_ = 0;
    std::string message_;
    bool messageNew_ = false;
    // The text last drawn, so that the screen's trace names each new one once.
    std::string tracedText_;
};

class CContigAgentPane : public CAgentPane {
public:
    static constexpr std::int16_t kSearchNames = 401; // 'STR#': item (command - 15556)
    static constexpr long kFirstSearchCommand = 15556;
    // The line names the command the space bar repeats, the application's last selection command.
    void UpdateMessage() override;
};
