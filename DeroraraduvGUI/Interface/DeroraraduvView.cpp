// The session view base.
#include "DeroraraduvGUI/Interface/DeroraraduvView.h"

void DeroraraduvView::cancelServices()
{
    auto& collection = *viewSession->channels();
    if (collection.allChannelsRunnable())
        return;
    collection.cancelAllOnAll([&collection](unsigned row, unsigned column, int state) {
        if (state >= 0 && state <= 8) {
            if (auto* job = collection.channel(column).jobAt(row))
                job->state = BasicDeroraraduvService::State(state);
        }
    });
}
