// The exceptions of the tool service framework. Each class is empty: the bridge library's catch
// ladders turn the class alone into a failure code, so the order of derivation matters (the more
// derived classes are caught first) and must not change.
#pragma once

#include <exception>

#define RW_SERVICES_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        const char* what() const noexcept override { return #Name; }                               \
    }

namespace Services {

RW_SERVICES_EXCEPTION(ExternalProcessError, std::exception);
// A tool could not be started: missing or not executable, or its working folder not enterable.
RW_SERVICES_EXCEPTION(ExternalProcessNotFound, ExternalProcessError);
// A tool ended with a non-zero wait status, or its result could not be used.
RW_SERVICES_EXCEPTION(ExternalProcessFailed, ExternalProcessError);
// The user's saved argument set could not be read (and has been moved aside).
RW_SERVICES_EXCEPTION(CurrentParamsUnusable, ExternalProcessError);
// The shipped default argument set or the installation is missing or unreadable.
RW_SERVICES_EXCEPTION(ServiceInstallationError, ExternalProcessError);
// A folder handed to an outside viewer is not the run folder of any runner.
RW_SERVICES_EXCEPTION(ExternalProcessNotRecognized, ExternalProcessError);
RW_SERVICES_EXCEPTION(GsnapReferenceDatabaseInputFileCopyFailed, ExternalProcessError);
RW_SERVICES_EXCEPTION(BwaIndexInputFileCopyFailed, ExternalProcessError);
// An installed tool is older than the runner supports.
RW_SERVICES_EXCEPTION(UnsupportedVersion, std::exception);

// Tools of the RNA-Seq, variant and quality-control runners.
RW_SERVICES_EXCEPTION(SamToolsUnsupportedVersion, UnsupportedVersion);
RW_SERVICES_EXCEPTION(SamToolsExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(CufflinksUnsupportedVersion, UnsupportedVersion);
RW_SERVICES_EXCEPTION(CufflinksExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(CuffmergeExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(CuffdiffUnsupportedVersion, UnsupportedVersion);
RW_SERVICES_EXCEPTION(CuffdiffExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(CuffquantUnsupportedVersion, UnsupportedVersion);
RW_SERVICES_EXCEPTION(CuffquantExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(CuffnormUnsupportedVersion, UnsupportedVersion);
RW_SERVICES_EXCEPTION(CuffnormExternalProcessNotFound, ExternalProcessError);
// Not a version class: FastQC's "too old" is a sibling of its not-found class.
RW_SERVICES_EXCEPTION(FastQcUnsupportedVersion, ExternalProcessError);
RW_SERVICES_EXCEPTION(FastQcExternalProcessNotFound, ExternalProcessError);
RW_SERVICES_EXCEPTION(JavaExternalProcessNotFound, ExternalProcessError);

} // namespace Services

// A run folder handed to a viewer does not exist.
RW_SERVICES_EXCEPTION(ExternalDataHomeDNE, std::exception);
// A Maq input file could not be copied into the run folder.
RW_SERVICES_EXCEPTION(MaqInputFileCopyFailed, std::exception);
