// A bridge failure shown for a command, and the shutdown that a lost companion asks for.
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CChore.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"

namespace {

constexpr int kLaunchFailure = 4;
constexpr int kSocketCommFailure = 5;

// Runs the quit after the event that met the failure, outside whatever dialog or monitor the
// command had up. Every later bridge call fails the same way (the quit's own closing of the
// project among them): the person is told once, and the quit is queued once.
class QuitAfterLostCompanion : public CChore {
public:
    void Perform(long* /*maxSleep*/) override
    {
        if (gApplication)
            gApplication->Quit();
        // Kept by the person (a save question cancelled): the next command that needs the
        // companion tells again.
        told = false;
    }
    static bool told;
};

bool QuitAfterLostCompanion::told = false;

} // namespace

bool EndsReadweaver(const VXRException& failure)
{
    return failure.type() == kSocketCommFailure || failure.type() == kLaunchFailure;
}

void ShowBridgeFailureAlert(const VXRException& failure, const std::string& toolName)
{
    const bool ends = EndsReadweaver(failure);
    if (ends && QuitAfterLostCompanion::told)
        return;
    const auto* service = dynamic_cast<const ServiceException*>(&failure);
    ShowMessageAlertString(service && !toolName.empty() ? service->messageFor(toolName) : failure.exceptionMessage());
    if (!ends)
        return;
    QuitAfterLostCompanion::told = true;
    AddUrgentFrameworkChore(new QuitAfterLostCompanion);
}
