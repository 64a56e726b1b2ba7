// The messages of Readweaver's bridge exceptions, exactly as the user reads them (spacing included),
// and the one function that turns a failure code into its exception.
#include "Main/ToolFrontEnds/VXRException.h"

// Supplies the user-facing text for each exception class that the header's table declares, and
// maps a numeric failure code to a throw of the matching class. A handler that catches one gets a
// fixed string from exceptionMessage(), or, for the ServiceException rows, a sentence finished by
// messageFor with the tool's name. The objects hold no state, so the class alone decides the text.
// The table in the header drives the switch at the end, while the message bodies are written by
// hand.
std::string ServiceException::messageFor(const std::string& toolName) const
{
    // The virtual call picks the thrown class's text, which must end in a space because none is
    // added here. UnsupportedVersion with "Velvet" gives "Please upgrade the installed version of
    // Velvet." as its last sentence.
    return exceptionMessage() + toolName + ".";
}

std::string SupportTelephone()
{
    return "+1 800 555 0199";
}

std::string JavaDownloadAddress()
{
    return "https://www.java.com";
}

std::string ApplicationPreferenceFailure::exceptionMessage() const
{
    // The text speaks of the reset as done, but this method only returns a string; resetting the
    // preferences is not part of building the message.
    return "Readweaver has experienced an internal error with CorvantServer and must shut down. Application preferences were invalid and have been reset to default range.";
}

std::string PortRangePreferenceFailure::exceptionMessage() const
{
    return "Readweaver has experienced an internal error with CorvantServer and must shut down. Port range preference was invalid and has been reset to default range.";
}

std::string NotStarted::exceptionMessage() const
{
    // BridgeCallsTest compares this text exactly, so adding a full stop here would fail that test.
    return "Readweaver CorvantServer has not been started";
}

std::string LaunchFailure::exceptionMessage() const
{
    return "Readweaver must shut down.\nCannot start CorvantServer.\nPlease re-install Readweaver.";
}

std::string SocketCommFailure::exceptionMessage() const
{
    return "Readweaver has experienced a CorvantServer communication error and must shut down. You will have an opportunity to save your work.";
}

std::string SocketCreationFailure::exceptionMessage() const
{
    // The literals carry the spaces on both sides of the number, so SupportTelephone() must return
    // it without padding.
    return std::string("Readweaver cannot start because there may be too many instances running.  Please call Brindle Works Technical Support at ") + SupportTelephone() + " and tell us what it is you are trying to do.";
}

std::string UnknownFilesystemError1::exceptionMessage() const
{
    // The marker [1] is all that tells this text from the one for code 8, which has [2]; keep them
    // distinct so that a reported message identifies its code.
    return "Readweaver encountered an unknown filesystem error. [1]Please check the configuration of the External Data folder in User Preferences.";
}

std::string UnknownFilesystemError2::exceptionMessage() const
{
    return "Readweaver encountered an unknown filesystem error. [2]Please check the configuration of the External Data folder in User Preferences.";
}

std::string DirectoryDNE::exceptionMessage() const
{
    // Codes 7 to 15 all close with the same sentence about the External Data folder, so a change
    // to its wording has to be made in each of them.
    return "Readweaver was not able to locate the Brindle Works home folder. Please check the configuration of the External Data folder in User Preferences.";
}

std::string NotEnoughSpaceOnDisk::exceptionMessage() const
{
    return "There is not enough space available in either the Brindle Works home folder or the OS temp folder to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string PermissionDenied::exceptionMessage() const
{
    return "Readweaver encountered a permission issue and is unable to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string ReadOnlyFileSystem::exceptionMessage() const
{
    return "Readweaver encountered a read-only folder issue and is unable to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string NetworkFilesystemError::exceptionMessage() const
{
    return "Readweaver encountered a network connectivity issue and is unable to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string NotADirectory::exceptionMessage() const
{
    return "Readweaver encounter a not-a-directory issue and and is unable to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string NoSuchDevice::exceptionMessage() const
{
    return "Readweaver encounter a no-such-device issue and and is unable to complete the operation. Please check the configuration of the External Data folder in User Preferences.";
}

std::string ProcessItemNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate the requested folder or executable. Please check your installation.";
}

std::string ProcessFailed::exceptionMessage() const
{
    // Code 17 derives directly from VXRException, so it has no messageFor and its text has to be
    // complete without a tool's name.
    return "An error was encountered launching an external application used by Readweaver. Please check that your installation and data are correct. ";
}

std::string ExecutableNotFound::exceptionMessage() const
{
    // This sentence is left open for messageFor, as are those of codes 19 to 22. A handler that
    // shows exceptionMessage() alone would display it without its end, so ServiceException must be
    // caught before VXRException.
    return "Readweaver was not able to locate the executable. Please check your installation of ";
}

std::string ExternalProcessFailed::exceptionMessage() const
{
    // The tool's name lands after the second "for", on the second line of the text: "for specific
    // information for Velvet."
    return "An error was encountered with the external process. Please check that your installation and data are correct.\nCheck the log file in the Run folder for specific information for ";
}

std::string UnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of ";
}

std::string CurrentParamsUnusable::exceptionMessage() const
{
    return "Current parameters are unusable. They will be reset to defaults for ";
}

std::string ServiceInstallationError::exceptionMessage() const
{
    return "Readweaver installation is incomplete. Please re-install to work with ";
}

std::string SamToolsUnsupportedVersion::exceptionMessage() const
{
    // Unlike UnsupportedVersion, this names its tool and is shown as it stands;
    // DetailedServiceException offers no messageFor. The trailing space is part of the returned
    // text.
    return "An unsupported version was found. Please upgrade the installed version of SAMtools. ";
}

std::string SamToolsExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate SAMtools. Please check your installation. ";
}

std::string CufflinksUnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of Cufflinks. ";
}

std::string CufflinksExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate Cufflinks. Please check your installation. ";
}

std::string CuffmergeExternalProcessNotFound::exceptionMessage() const
{
    // Cuffmerge has a row only for not being found; the table holds no unsupported-version class
    // for it, unlike Cuffdiff, Cuffquant and Cuffnorm.
    return "Readweaver was not able to locate Cuffmerge. Please check your installation. ";
}

std::string CuffdiffUnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of Cuffdiff. ";
}

std::string CuffdiffExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate Cuffdiff. Please check your installation. ";
}

std::string CuffquantUnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of Cuffquant. ";
}

std::string CuffquantExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate Cuffquant. Please check your installation. ";
}

std::string CuffnormUnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of Cuffnorm. ";
}

std::string CuffnormExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate Cuffnorm. Please check your installation. ";
}

std::string FastQcUnsupportedVersion::exceptionMessage() const
{
    return "An unsupported version was found. Please upgrade the installed version of FastQC. ";
}

std::string FastQcExternalProcessNotFound::exceptionMessage() const
{
    return "Readweaver was not able to locate FastQC. Please check your installation. ";
}

std::string JavaExternalProcessNotFound::exceptionMessage() const
{
    // The address is followed directly by a comma from the next literal, so JavaDownloadAddress()
    // must not end in punctuation or a space.
    return std::string("Readweaver was not able to locate Java in its default location.  Please go to ") + JavaDownloadAddress() + ", download java for your OS, and then install.";
}

std::string GsnapReferenceDatabaseInputFileCopyFailed::exceptionMessage() const
{
    return "Readweaver was not able to copy the reference file. Check the log file in the GSNAP_Databases folder for specific information.";
}

std::string BwaIndexInputFileCopyFailed::exceptionMessage() const
{
    return "Readweaver was not able to copy the reference file. Check the log file in the BWA_Indexes folder for specific information.";
}

std::string MaqCopyFileFailure::exceptionMessage() const
{
    // This names Maq's folder, yet code 39 derives from VXRException: a handler for
    // DetailedServiceException stops at code 38 and will not catch it.
    return "Readweaver was not able to copy one of the reads files. Check the log file in the Maq Run folder for specific information.";
}

std::string MaqindexProcessFailed::exceptionMessage() const
{
    return "An error was encountered during the maqindex process used by Maqview. Please check that your installation and data are correct. Check the Maqview.log file in the Maq Run folder for specific information.";
}

std::string MaqProcessFailed::exceptionMessage() const
{
    return "An error was encountered during the Maq alignment process. Please check that your installation and data are correct.\nCheck the Maq.log file in the Maq Run folder for specific information.";
}

std::string SnpReportNotFound::exceptionMessage() const
{
    // Codes 42 to 44 follow one pattern: the report is missing for the selected item, and the
    // matching analysis option has to be chosen when the alignment is created.
    return "No SNP report was found for the selected item. The SNP analysis option must be selected when you create the alignment in order to generate a SNP report to view.";
}

std::string MethReportNotFound::exceptionMessage() const
{
    return "No Methylation report was found for the selected item. The Methylation analysis option must be selected when you create the alignment in order to generate a Methylation report to view.";
}

std::string RnaTolerantReportNotFound::exceptionMessage() const
{
    return "No RNA-Tolerant report was found for the selected item. The RNA-Tolerant analysis option must be selected when you create the alignment in order to generate a RNA-Tolerant report to view.";
}

std::string GSNAPCopyFileFailure::exceptionMessage() const
{
    return "Readweaver was not able to copy one of the reads files. Check the log file in the GSNAP Run folder for specific information.";
}

std::string UnsupportedExternalViewer::exceptionMessage() const
{
    return "The requested NGS Data viewer does not support the current selection. Please select a supported NGS Data viewer for your data.";
}

std::string UnknownVXRException::exceptionMessage() const
{
    // Thrown for code 47 alone. A code without a row does not end up here, since the switch below
    // returns for it.
    return "An unknown exception has been caught in Readweaver.";
}

std::string OutOfMemoryVXRException::exceptionMessage() const
{
    // This class is unrelated to std::bad_alloc, so a handler for that type does not catch it.
    return "There are not enough resources to send these sequences to Zerodivovav.  Please resend a smaller set.";
}

std::string DeroraraduvAnswerLost::exceptionMessage() const
{
    // Here the data may or may not have arrived, whereas code 50 states that nothing was sent.
    // Exchanging the two would mislead a user deciding whether to send again.
    return "RW Zerodivovav ended or stopped answering before it replied.  What was sent to it may not have arrived; please try again.";
}

std::string DeroraraduvNotListening::exceptionMessage() const
{
    // The compiler joins the two adjacent literals, so the spaces between the sentences come from
    // the end of the first one.
    return "RW Zerodivovav did not take the connection, even after it was started again, so nothing was sent to it.  "
           "Please try again in a moment; if it still does not answer, re-install Readweaver.";
}

// A normal return means that no exception matched, so a caller continues after the call for code 0
// just as for an unlisted code.
void ThrowVxrExceptionForCode(int code)
{
    // Each table row becomes one case label, so giving two rows the same number stops the
    // compilation instead of hiding one class behind the other.
    switch (code) {
// The row X(3, NotStarted, VXRException) turns into "case 3: throw NotStarted();". The base goes
// unused but must be accepted because the table passes three arguments, and no break is needed
// since the throw leaves the switch.
#define RW_VXR_THROW_FOR_CODE(number, name, base) \
    case number:                                  \
        throw name();
        // A new row gains its class and its case from the table, but its exceptionMessage() must
        // still be defined above; without it the program does not link.
        RW_VXR_EXCEPTION_CLASSES(RW_VXR_THROW_FOR_CODE)
#undef RW_VXR_THROW_FOR_CODE
    default:
        // For example, 0 and 51 both arrive here and nothing is thrown.
        return;
    }
}
