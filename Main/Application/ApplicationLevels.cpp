// The application levels below CGelApp.
#include "Main/Application/ApplicationLevels.h"

#include "Main/Framework/CBartender.h"
#include "Main/Framework/CClipboard.h"
#include "Main/Framework/CDesktop.h"
#include "Main/Framework/CView.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/UI/Menus.h"

#include <exception>

void CMacApp::MakeClipboard()
{
    if (!gClipboard)
        gClipboard = new CClipboard(this, false);
}

void CMacApp::Exit()
{
    if (exited_)
        return;
    exited_ = true;
    delete gClipboard;
    gClipboard = nullptr;
    ShutDown();
}

void CJukeBoxApp::PlaySound(const std::string&)
{
    // No sounds file is opened on this platform yet, so there is nothing to play.
}

void CJukeBoxApp::Exit()
{
    if (soundsResFile_ != -1) {
        CloseResFile(soundsResFile_);
        soundsResFile_ = -1;
    }
    CMacApp::Exit();
}

void CMultiProcessApp::Exit() { CJukeBoxApp::Exit(); }

void CUsesEditorApp::InitUsesEditorApp() { Initialize(); }

void CUsesEditorApp::RunEventLoop()
{
    // A failed command is reported and the loop goes on: ending the process here would throw
    // away every unsaved change for a failure as small as a refused file (the user's cancel and
    // a silent failure say nothing).
    while (running_) {
        try {
            ProcessOneEvent();
        } catch (const CException& e) {
            if (e.code != 1 && e.code != -128)
                ReportError(e.code, e.detail);
            HiliteMenu(0);
        } catch (const std::exception&) {
            ReportError(-50, 8);
            HiliteMenu(0);
        }
    }
}

void CUsesEditorApp::Exit()
{
    bool first = !HasExited();
    CMultiProcessApp::Exit();
    if (!first)
        return;
    delete gDesktop;
    gDesktop = nullptr;
    delete gBartender;
    gBartender = nullptr;
}
