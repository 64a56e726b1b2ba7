// A bridge failure shown for a command, and the lost companion handed on to the outermost handler.
#include "Main/ToolFrontEnds/BridgeFailureAlert.h"

#include "Main/Framework/CApplication.h"
#include "Main/Framework/CBartender.h"
#include "Main/Framework/CChore.h"
#include "Main/ToolFrontEnds/VXRException.h"
#include "Main/UIExtensions/Alerts.h"

namespace {

constexpr int kSocketCommFailure = 5;

// Every later bridge call fails the same way (the quit's own closing of the project among them):
// the loss is handed on once.
bool gLostCompanionHandedOn = false;

// Raises the loss at the next event step, outside whatever dialog or monitor the command had up,
// so that it leaves the event and reaches the entry point's handler, which tells the person and
// quits. Raised from inside the command it would unwind through the command's modal loops.
class HandOnLostCompanion : public CChore {
public:
    void Perform(long* /*maxSleep*/) override
    {
        // A dialog or monitor of the command still up spins its own event steps: the loss waits
        // until it has ended, rather than unwinding through it.
        if (QuitCommandDimmed()) {
            AddUrgentFrameworkChore(new HandOnLostCompanion);
            return;
        }
        throw SocketCommFailure();
    }
};

} // namespace

bool EndsReadweaver(const VXRException& failure)
{
    return failure.type() == kSocketCommFailure;
}

void ForgetLostCompanionHandedOn()
{
    gLostCompanionHandedOn = false;
}

void ShowBridgeFailureAlert(const VXRException& failure, const std::string& toolName)
{
    // Without a running application (a tool's own tests) there is no outer handler: the message.
    if (EndsReadweaver(failure) && gApplication) {
        if (gLostCompanionHandedOn)
            return;
        gLostCompanionHandedOn = true;
        AddUrgentFrameworkChore(new HandOnLostCompanion);
        return;
    }
    const auto* service = dynamic_cast<const ServiceException*>(&failure);
    ShowMessageAlertString(service && !toolName.empty() ? service->messageFor(toolName) : failure.exceptionMessage());
}
