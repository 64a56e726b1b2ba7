// The contract of every outside-tool front end: start the tool through one bridge export, cancel
// it, raise the failure the bridge recorded, name the run folder and the tool, and (data services)
// hand back the project items the run produced.
//
// Calling order (ServiceMonitorDialog): construct; Run; perhaps Cancel while it runs; after `done`
// has been called, CheckForFailure; then ResultItems and RunFolder; destroy. Run returns at once;
// `done` is called exactly once when the run has ended for any reason. A service must outlive its
// run, since `done` and the bridge's callbacks may reach it.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "Main/UIExtensions/Path.h"

#include <functional>
#include <string>
#include <vector>


using ServiceDone = std::function<void()>;
using ResultItemList = std::vector<HXCounted<CPersistentAlignment>>;

class BasicService {
public:
    virtual ~BasicService() = default;
    virtual void Run(const ServiceDone& done) = 0;
    virtual void Cancel() = 0;
    // Throws the exception of a failure the bridge recorded; returns when none is pending.
    virtual void CheckForFailure() = 0;
    virtual Path RunFolder() const = 0;
    virtual std::string ToolName() const = 0;
};

class BasicDataService : public BasicService {
public:
    // A new list each call; it may be empty.
    virtual ResultItemList ResultItems() const = 0;
};
