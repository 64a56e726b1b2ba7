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
    virtual void exitServer();
    // The message is neither shown nor logged above debug level: the bridge is gone either way.
    void arrivalGateFailed(const std::string& message);
};
