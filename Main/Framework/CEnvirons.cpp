#include "Main/Framework/CEnvirons.h"

CEnvirons::~CEnvirons()
{
    // Iteratively, so that a long chain cannot exhaust the stack.
    CEnvirons* rest = next_;
    next_ = nullptr;
    while (rest) {
        CEnvirons* after = rest->next_;
        rest->next_ = nullptr;
        delete rest;
        rest = after;
    }
}

CEnvirons* CEnvirons::Clone()
{
    CEnvirons* head = CloneLink();
    CEnvirons* tail = head;
    for (CEnvirons* link = next_; link; link = link->next_) {
        tail->next_ = link->CloneLink();
        tail = tail->next_;
    }
    return head;
}

void CEnvirons::ApplyAll()
{
    for (CEnvirons* link = this; link; link = link->next_)
        link->Apply();
}

void CEnvirons::RestoreAll()
{
    if (next_)
        next_->RestoreAll();
    Restore();
}

void CEnvirons::BeforeDrawAll(CPane* pane, const Rect* area)
{
    for (CEnvirons* link = this; link; link = link->next_)
        link->BeforeDraw(pane, area);
}

void CEnvirons::AfterDrawAll(CPane* pane, const Rect* area)
{
    if (next_)
        next_->AfterDrawAll(pane, area);
    AfterDraw(pane, area);
}

void CEnvirons::Append(CEnvirons* environment)
{
    if (!environment || environment == this)
        return;
    CEnvirons* last = this;
    while (last->next_)
        last = last->next_;
    last->next_ = environment;
}
