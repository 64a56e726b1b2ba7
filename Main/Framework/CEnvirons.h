// Drawing environments: a chain of links that set the port up before a pane draws and put it
// back afterwards. Each link owns the rest of the chain; the five hooks of one link do nothing
// here and are what subclasses (the text environment) override.
#pragma once

#include "Platform/QuickdrawTypes.h"

class CPane;

class CEnvirons {
public:
    CEnvirons() = default;
    CEnvirons(const CEnvirons&) = delete;
    CEnvirons& operator=(const CEnvirons&) = delete;
    virtual ~CEnvirons();

    // A new copy of this link and, recursively, of the rest of the chain.
    virtual CEnvirons* Clone();
    virtual void Apply() {}
    virtual void Restore() {}
    virtual void BeforeDraw(CPane*, const Rect*) {}
    virtual void AfterDraw(CPane*, const Rect*) {}
    // Front to back, except RestoreAll and AfterDrawAll, which run back to front.
    virtual void ApplyAll();
    virtual void RestoreAll();
    virtual void BeforeDrawAll(CPane* pane, const Rect* area);
    virtual void AfterDrawAll(CPane* pane, const Rect* area);
    // Puts environment behind the last link; the chain owns it from then on.
    virtual void Append(CEnvirons* environment);

    CEnvirons* GetNext() const { return next_; }

protected:
    // For Clone: a fresh link of the same kind without a chain behind it.
    virtual CEnvirons* CloneLink() { return new CEnvirons; }

private:
    CEnvirons* next_ = nullptr;
};

// The intermediate class the text environments derive from.
class CEnvironment : public CEnvirons {};
