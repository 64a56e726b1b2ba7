// The application cluster that the bridge drives: it performs bridge events and never ends the
// server on its own; only the bridge's exit item or a failed arrival gate end it, with status 0.
#pragma once

#include "UI/Cluster/ApplicationCluster.h"

class BridgedApplicationCluster : public ApplicationCluster {
public:
    using ApplicationCluster::ApplicationCluster;

    // Dispatches bridge events; every other event goes to QObject::event.
    bool event(QEvent* event) override;
    void projectsClosed() override;
    // Settles the modified projects (settleModifiedProjectsOnExit, waiting exitQuestionWait for
    // an answer), then ends the event loop with status 0.
    virtual void exitServer();
    void setExitQuestionWait(std::chrono::milliseconds wait) { exitQuestionWait = wait; }
    // Logged, and told on screen: the item's sender cannot hear of it.
    void refuseDamagedItem(const std::string& contigName);
    // The message is neither shown nor logged above debug level: the bridge is gone either way.
    void arrivalGateFailed(const std::string& message);

private:
    std::chrono::milliseconds exitQuestionWait {std::chrono::minutes(1)};
};
