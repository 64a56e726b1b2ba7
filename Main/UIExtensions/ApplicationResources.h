// Reading the application's own resources whatever resource file is current (each call makes
// the application's container current for the one lookup and restores the previous file), long
// file names, the pane's window, and a window that reports control-clicks as right clicks.
#pragma once

#include "Main/Framework/CPane.h"
#include "Main/Framework/CWindow.h"
#include "Platform/Files.h"
#include "Platform/Resources.h"

Handle GetApplicationResource(ResType type, ResID id);
Handle Get1ApplicationResource(ResType type, ResID id);
Handle GetNamedApplicationResource(ResType type, ConstStr255Param name);
Handle GetApplicationIntlResource(short id);
void GetApplicationIndString(Str255 text, short listID, short index);

// Names of 30 characters or more are read from the catalogue (each UTF-16 unit's low byte, "#"
// below 32); otherwise the FSSpec's own name. Platform errors are returned.
OSErr GetLongFileName(const FSSpec* spec, Str255 name);

CWindow* GetPaneWindow(CPane* pane);

class InterceptRightClickWindow : public CWindow {
public:
    InterceptRightClickWindow(SInt16 windID, bool floating, CDirector* director);
    // A document window of the given content bounds, made without a template.
    InterceptRightClickWindow(const Rect* bounds, CDirector* director);
    void DispatchClick(EventRecord* event) override;
    // A click with the control key held, at its global point.
    virtual void HandleRightClick(Point global) { (void)global; }
};
