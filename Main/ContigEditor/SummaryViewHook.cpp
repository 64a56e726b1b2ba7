/*
 * Keeps the summary view's maker in one global pointer, null at start, which installing replaces
 * and the getter reads.
 */
#include "Main/ContigEditor/SummaryViewHook.h"

namespace {
SummaryViewMaker gSummaryViewMaker = nullptr;
} // namespace

SummaryViewMaker InstallSummaryViewMaker(SummaryViewMaker maker)
{
    SummaryViewMaker previous = gSummaryViewMaker;
    gSummaryViewMaker = maker;
    return previous;
}

SummaryViewMaker TheSummaryViewMaker() { return gSummaryViewMaker; }
