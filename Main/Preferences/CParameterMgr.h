// The assembly parameters: the set a project keeps in its parameter record (its attributes hold the
// keys the record has no field for), the preference values that stand in when a project has no set
// of its own, and the shortcuts through which the engine reads the current project's set.
//
// Keys and defaults: algorithm 0 (0 "Dirty Data", 1 "Clean Data", 2 "Large Gap"; the engine
// compares nothing under any other value), maximum loop size 2, minimum overlap 20, minimum match
// 85 (whole percent), ReAligner off, Assemble to Reference off, spare setting 5 (8 when filled from
// the preferences).
//
// The project window's summary of these values is CParamStatus. Not here: a wrapper of the project
// header's counters and window settings (the project object holds the header record directly).
//
// It lives beside the preferences, not with the projects: the preference table's effective values
// and its conversions (CentralizedPreferenceManager) work on the current project's manager, and
// every value a manager without a set of its own answers is the table's, so the dialogs, the
// engine and the preference file never hold two copies that could differ.
#pragma once

#include "Main/UIExtensions/SequenceDataHelpers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CDBParameter;
class CHXNeoDatabase;

class CParameterMgr {
public:
    // Over a new record of the database (a record in memory when there is none). A new database
    // takes the preferences' values; every manager takes the handle settings from them.
    explicit CParameterMgr(CHXNeoDatabase* database, bool newDatabase = true);
    CParameterMgr(const CParameterMgr& other, CHXNeoDatabase* database);
    // Without a set of its own: every effective value comes from the preferences.
    static std::unique_ptr<CParameterMgr> WithoutRecord();
    virtual ~CParameterMgr();
    CParameterMgr& operator=(const CParameterMgr&) = delete;

    void FillFromPreferences();
    void TakeHandleSettingsFromPreferences();
    // Replaces the set by the database's stored one; CException 10015 when it stores none.
    void LoadStored(CHXNeoDatabase& database);
    void StoreInto(CHXNeoDatabase& database);
    // Replaces the set by a copy, in this manager's database, of the set another database stores;
    // CException 10015 when it stores none.
    void CopyStoredFrom(CHXNeoDatabase& database);
    // Writes the set's attributes into its record and marks the record changed, for the next save.
    void Write();
    bool HasRecord() const { return fRecord != nullptr; }
    CDBParameter* GetRecord() const { return fRecord.get(); }

    std::int16_t GetAlgorithm() const;
    void SetAlgorithm(std::int16_t value);
    std::int16_t GetMaxLoopSize() const;
    void SetMaxLoopSize(std::int16_t value);
    std::int16_t GetMinOverlap() const;
    void SetMinOverlap(std::int16_t value);
    std::int16_t GetMinMatchPercentage() const;
    std::int32_t GetMinMatchTenths() const { return GetMinMatchPercentage() * 10; }
    void SetMinMatchPercentage(std::int16_t value);
    bool GetUseRealigner() const;
    void SetUseRealigner(bool value);
    bool GetAssembleToReference() const;
    void SetAssembleToReference(bool value);
    std::int16_t GetSpareSetting() const;
    bool GetPrefer3PrimeGap() const;
    void SetPrefer3PrimeGap(bool value);
    std::uint16_t GetActiveAssemblyHandle() const;
    void SetActiveAssemblyHandle(std::uint16_t value);
    // Present but empty reads as a single space; absent as the empty text.
    std::string GetUserParseRules() const;
    void SetUserParseRules(const std::string& text);
    bool GetRuleComplex() const;
    void SetRuleComplex(bool value);
    bool GetExprIsDelimiter() const;
    void SetExprIsDelimiter(bool value);
    // Index 0..7 is "AssemblyUserHandleName1".."8"; any other index addresses name 1.
    std::string GetHandleName(std::int32_t index) const;
    void SetHandleName(std::int32_t index, const std::string& name);
    // "BinningMode", else the older "AssemblyUseAssemblyByName", else the preference.
    std::int32_t GetBinningMode() const;
    void SetBinningMode(std::int32_t mode);
    // Each setting read only when stored, else its default (on, 10, on, 10); all four written.
    BatchRevertEndsSettings GetBatchRevertEnds() const;
    void SetBatchRevertEnds(const BatchRevertEndsSettings& settings);

private:
    CParameterMgr() = default;
    std::int32_t GetInteger(const char* key) const;
    void SetInteger(const char* key, std::int32_t value);
    // Writes the record's attributes into its stored text after every change of one.
    void KeepAttributes();

    std::unique_ptr<CDBParameter> fRecord;
    CHXNeoDatabase* fDatabase = nullptr;
};

// The current project's set (none: no project is current, and the preferences answer). Not owned.
void SetCurrentParameterMgr(CParameterMgr* manager);
CParameterMgr* GetCurrentParameterMgr();

// What applying a set to the current project asks of the project's document, which lives above
// this library: marking it changed, so that closing it asks to save the new binning mode. The
// application installs it; without it the mode changes unmarked.
using ProjectChangeMark = void (*)();
void InstallProjectChangeMark(ProjectChangeMark mark);
ProjectChangeMark InstalledProjectChangeMark();

// The engine's names for the effective values (CentralizedPreferenceManager::GetEffective... and
// SetEffective...): the current project's own set when it has one, else the preferences.
std::int16_t GetProjectAssemblyAlgorithm();
void SetProjectAssemblyAlgorithm(std::int16_t value);
std::int16_t GetProjectMinMatchPercentage();
void SetProjectMinMatchPercentage(std::int16_t value);
std::int16_t GetProjectMinOverlap();
void SetProjectMinOverlap(std::int16_t value);
std::int16_t GetProjectMaxLoopSize();
void SetProjectMaxLoopSize(std::int16_t value);
bool GetProjectAssembleToReference();
void SetProjectAssembleToReference(bool value);
bool GetProjectUseRealigner();
void SetProjectUseRealigner(bool value);
bool GetProjectPrefer3PrimeGap();
std::uint16_t GetEffectiveActiveHandle();
std::string GetEffectiveHandleName(std::int32_t index);
std::string GetEffectiveParseRules();
bool GetEffectiveRuleComplex();
bool GetEffectiveExprIsDelimiter();
void SetEffectiveParseRules(const std::string& text);
void SetEffectiveRuleComplex(bool value);
void SetEffectiveExprIsDelimiter(bool value);

// "Dirty Data", "Clean Data" or "Large Gap" (the report writes "???" for another number).
const char* AlgorithmName(std::int16_t algorithm);
