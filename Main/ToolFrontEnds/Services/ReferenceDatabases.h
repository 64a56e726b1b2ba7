// Saved reference databases (GSNAP) and indexes (BWA): built once from a FASTA file or from the
// one sequence selected in the project window, into root / "GSNAP_Databases" (or "BWA_Indexes") /
// database name, and named in later alignments as a persistent reference.
#pragma once

#include "Main/ToolFrontEnds/Services/FileSystemMonitor.h"
#include "Main/ToolFrontEnds/Services/Sessions.h"

#include <string>
#include <vector>

// Describes one build. The base for both kinds, which differ in their folder and in the label
// shown to the user.
class PersistentReferenceDatabaseOptions : public ServiceOptions {
public:
    // InvalidSelectionException (around the kind label) for more than one selected item.
    PersistentReferenceDatabaseOptions(const Path& inputFolder, const ServiceSettings& settings,
                                       const std::vector<CPersistentAlignment*>& selection, const std::string& referenceFastaName,
                                       const std::vector<std::string>& inputFiles, const std::string& databaseName);
    void SaveAsDefaults() override;
    std::string Describe() const override;
    virtual std::string KindLabel() const = 0;

    bool HasProjectSelection() const { return !fSelection.empty(); }
    std::string SelectedSequenceName() const { return fSelection.empty() ? std::string() : fSelection.front()->GetName(); }
    // Null means that the build reads a FASTA file; both the dialog and the service branch on
    // this.
    CPersistentAlignment* SelectedSequence() const { return fSelection.empty() ? nullptr : fSelection.front().Get(); }
    const std::vector<std::string>& InputFiles() const { return fInputFiles; }
    const std::string& DatabaseName() const { return fDatabaseName; }
    const std::string& ReferenceFastaName() const { return fReferenceFastaName; }
    // Lets the dialog replace a sequence name that cannot serve as a file name, before it makes
    // the session from these options.
    void SetReferenceFastaName(const std::string& name) { fReferenceFastaName = name; }
    // Where the built database lies: ToolFolder() / database name.
    Path DatabaseFolder() const { return ToolFolder() / fDatabaseName; }

private:
    // Zero or one entry, enforced by the constructor. The counted handle shares the sequence, so
    // the raw pointer from SelectedSequence is valid while these options hold it.
    std::vector<HXCounted<CPersistentAlignment>> fSelection;
    std::string fReferenceFastaName;
    std::vector<std::string> fInputFiles;
    std::string fDatabaseName;
};

class PersistentGsnapReferenceDatabaseOptions : public PersistentReferenceDatabaseOptions {
public:
    using PersistentReferenceDatabaseOptions::PersistentReferenceDatabaseOptions;
    // Serves as folder name and as package name in the bridge call. A database named "hg" lies in
    // root / "GSNAP_Databases" / "hg", and changing the text would make databases built earlier
    // impossible to find there.
    static constexpr const char* kPackage = "GSNAP_Databases";
    Path ToolFolder() const override { return RootFolder() / kPackage; }
    std::string KindLabel() const override { return "GSNAP Database"; }
};

class PersistentBwaReferenceIndexOptions : public PersistentReferenceDatabaseOptions {
public:
    using PersistentReferenceDatabaseOptions::PersistentReferenceDatabaseOptions;
    static constexpr const char* kPackage = "BWA_Indexes";
    // The dialog looks for an existing name in this folder, so a BWA index and a GSNAP database
    // may bear the same name.
    Path ToolFolder() const override { return RootFolder() / kPackage; }
    std::string KindLabel() const override { return "BWA Index"; }
};

// The builds; the options outlive the service.
class PersistentReferenceDatabaseService : public BasicService {
public:
    // Keeps a reference to the options, not a copy, so a temporary must not be passed.
    explicit PersistentReferenceDatabaseService(const PersistentReferenceDatabaseOptions& options, bool bwa)
        : fOptions(options), fBwa(bwa)
    {
    }
    void Run(const ServiceDone& done) override;
    void Cancel() override;
    void CheckForFailure() override;
    Path RunFolder() const override { return fOptions.RunFolderPath(); }
    // The same texts as the two kPackage constants; they have to be changed together.
    std::string ToolName() const override { return fBwa ? "BWA_Indexes" : "GSNAP_Databases"; }

private:
    const PersistentReferenceDatabaseOptions& fOptions;
    bool fBwa;
};

// Fixes the flag to GSNAP and takes GSNAP options alone, so that tool and options cannot be
// mismatched.
class PersistentGsnapReferenceDatabaseService : public PersistentReferenceDatabaseService {
public:
    explicit PersistentGsnapReferenceDatabaseService(const PersistentGsnapReferenceDatabaseOptions& options)
        : PersistentReferenceDatabaseService(options, false)
    {
    }
    static void VerifyAvailable();
};

class PersistentBwaReferenceIndexService : public PersistentReferenceDatabaseService {
public:
    explicit PersistentBwaReferenceIndexService(const PersistentBwaReferenceIndexOptions& options)
        : PersistentReferenceDatabaseService(options, true)
    {
    }
    // Static, so availability can be checked before any options or service exist.
    static void VerifyAvailable();
};

// Builds under the monitor titled "Building"; the options are stored as the defaults when made.
template <class Service, class Options>
class PersistentReferenceDatabaseSession : public BasicSession {
public:
    // The service is bound to the session's own copy of the options, not to the argument, which
    // may be a temporary as in the dialog's CreateSession.
    explicit PersistentReferenceDatabaseSession(const Options& options) : fOptions(options), fService(fOptions)
    {
        fOptions.SaveAsDefaults();
    }
    void Run(CDirectorOwner* supervisor) override;
    void AfterRun() override {}
    bool Cancelled() const { return fCancelled; }

private:
    // Declared before fService on purpose: members are built in this order and destroyed in
    // reverse, so the options exist for the service's whole life.
    Options fOptions;
    Service fService;
    // False until Run has finished, so it tells nothing about a session that was not run.
    bool fCancelled = false;
};

using PersistentGsnapReferenceDatabaseSession =
    PersistentReferenceDatabaseSession<PersistentGsnapReferenceDatabaseService, PersistentGsnapReferenceDatabaseOptions>;
using PersistentBwaReferenceIndexSession =
    PersistentReferenceDatabaseSession<PersistentBwaReferenceIndexService, PersistentBwaReferenceIndexOptions>;
