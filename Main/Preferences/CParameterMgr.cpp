/*
 * Keeps one set of assembly parameters over a database record and answers from the stored
 * preferences when the set has no record. Some settings go through the record's own accessors;
 * handle names, parse rules, binning and several flags are named attributes, which have to be
 * saved into the record after a change. New sets start from defaults and preferences, and can then
 * be copied from another set or loaded from a database. A single global pointer names the current
 * set, and the free functions at the end mostly go through the preference table, which consults
 * that pointer to choose between project and preferences.
 */
#include "Main/Preferences/CParameterMgr.h"

#include "Main/ObjectStore/CException.h"
#include "Main/Preferences/CentralizedPreferenceManager.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoParameter.h"

#include <vector>

namespace {
// Does not own the manager. The destructor clears it when the current manager dies, so it cannot
// be left pointing at a destroyed set.
CParameterMgr* gCurrentParameters = nullptr;
// Stays null until a callback is installed, so users have to test it before calling.
ProjectChangeMark gProjectChangeMark = nullptr;

std::string ParameterHandleKey(std::int32_t index)
{
    // An index outside 0 to 7 falls back to the first handle: 9 gives "AssemblyUserHandleName1",
    // the same key as index 0. Callers that must tell a bad index apart have to check it
    // themselves.
    if (index < 0 || index > 7)
        index = 0;
    return "AssemblyUserHandleName" + std::to_string(index + 1);
}

// What a set without a record of its own answers: the stored preferences, held to the ranges
// their setters keep (a hand-edited or older file may store anything).
const CentralizedPreferenceManager& StoredPreferences() { return ThePreferenceTable(); }
} // namespace

CParameterMgr::CParameterMgr(CHXNeoDatabase* database, bool newDatabase) : fDatabase(database)
{
    if (database)
        fRecord = database->NewParameterRecord();
    else
        fRecord = std::make_unique<CNeoDBParameter>();
    // These defaults survive only when newDatabase is false. When it is true, FillFromPreferences
    // replaces them with the preferences and the spare setting ends as 8 instead of 5.
    fRecord->SetMaxLoopSize(2);
    fRecord->SetMinOverlap(20);
    fRecord->SetMinMatchPercentage(85);
    fRecord->SetSpareSetting(5);
    if (newDatabase)
        FillFromPreferences();
    // Runs in both cases, so the handle names, parse rules, active handle and algorithm start from
    // the preferences even for a set that keeps the fixed defaults above.
    TakeHandleSettingsFromPreferences();
}

CParameterMgr::CParameterMgr(const CParameterMgr& other, CHXNeoDatabase* database) : CParameterMgr(database, false)
{
    // A source without a record gives a copy without one. The record made by the delegated
    // constructor is dropped, so the copy answers from the preferences just as its source does.
    if (!other.fRecord) {
        fRecord.reset();
        return;
    }
    fRecord->CopyFrom(*other.fRecord, true);
    SetPrefer3PrimeGap(other.GetPrefer3PrimeGap());
    // Setting the binning mode also writes the preference table, so making a copy turns the
    // source's mode into the preference.
    SetBinningMode(other.GetBinningMode());
    SetRuleComplex(other.GetRuleComplex());
    SetExprIsDelimiter(other.GetExprIsDelimiter());
    SetActiveAssemblyHandle(other.GetActiveAssemblyHandle());
    // Reads the attribute directly because GetUserParseRules would answer an empty text as a
    // single space, and the copy would then store that space.
    if (other.fRecord->HasAttribute("AssemblyUserParseRules"))
        SetUserParseRules(other.fRecord->GetAttributeString("AssemblyUserParseRules"));
    SetBatchRevertEnds(other.GetBatchRevertEnds());
    // A name missing in the source is read as empty and written as such, which replaces the name
    // the delegated constructor took from the preferences.
    for (std::int32_t index = 0; index < 8; ++index)
        SetHandleName(index, other.GetHandleName(index));
    Write();
}

std::unique_ptr<CParameterMgr> CParameterMgr::WithoutRecord()
{
    return std::unique_ptr<CParameterMgr>(new CParameterMgr());
}

CParameterMgr::~CParameterMgr()
{
    // Only the current manager clears the pointer. Temporary managers, such as the two in
    // CopyStoredFrom, can be destroyed without disturbing it.
    if (gCurrentParameters == this)
        gCurrentParameters = nullptr;
}

void CParameterMgr::FillFromPreferences()
{
    // The block is cleared first, so the settings that follow are written after the zeros and not
    // wiped by them. The buffer must be at least as long as the count passed with it.
    const std::vector<std::uint8_t> zeros(256, 0);
    fRecord->SetSettingsBlock(zeros.data(), 256);
    fRecord->SetAssembleToReference(false);
    fRecord->SetSpareSetting(8);
    // The table calls back into this manager's setters, which do nothing without a record, so
    // fRecord must be in place before this step.
    ThePreferenceTable().LoadParameterMgrFromPreferences(*this);
}

void CParameterMgr::TakeHandleSettingsFromPreferences()
{
    const CentralizedPreferenceManager& preferences = StoredPreferences();
    for (std::int32_t index = 0; index < 8; ++index)
        SetHandleName(index, preferences.GetAssemblyUserHandleName(index));
    SetUserParseRules(preferences.GetAssemblyUserParseRules());
    SetActiveAssemblyHandle(std::uint16_t(preferences.GetAssemblyActiveAssemblyHandle()));
    // Goes straight to the record without a null test, so this method may run only once the record
    // has been made.
    fRecord->SetAlgorithm(preferences.GetAssemblyAlgorithm());
}

void CParameterMgr::LoadStored(CHXNeoDatabase& database)
{
    // The result stays in a local until it has passed the test below. If nothing is stored, the
    // exception leaves the set with the record it had before.
    std::unique_ptr<CNeoDBParameter> stored = database.FindParameterRecord();
    // The database hands out a fresh record when it stores none: that is no stored set.
    if (!stored || !stored->IsStored())
        throw CException(10015);
    fRecord = std::move(stored);
}

void CParameterMgr::StoreInto(CHXNeoDatabase& database)
{
    if (fRecord)
        fRecord->Store(database);
}

void CParameterMgr::CopyStoredFrom(CHXNeoDatabase& database)
{
    // A stored record is found in the current database, and a new one is made in it.
    database.MakeCurrent();
    // The foreign record is read into a temporary manager, so this set stays unchanged if loading
    // fails.
    CParameterMgr stored;
    try {
        stored.LoadStored(database);
    } catch (...) {
        // Switches back to this set's own database before the exception travels on; otherwise the
        // other database would stay current for the caller.
        if (fDatabase)
            fDatabase->MakeCurrent();
        throw;
    }
    // Has to happen before the copy is built, because the copy's record is made in the current
    // database.
    if (fDatabase)
        fDatabase->MakeCurrent();
    CParameterMgr copy(stored, fDatabase);
    // Only the record is taken over. This manager keeps its identity, so a global pointer to it
    // stays valid, and the previous record is released by the assignment.
    fRecord = std::move(copy.fRecord);
}

void CParameterMgr::Write()
{
    if (!fRecord)
        return;
    // The attributes are saved before the record is marked, so the record already carries their
    // current values when it is flagged as changed.
    fRecord->SaveAttributes();
    fRecord->MarkDirty(2);
}

BatchRevertEndsSettings CParameterMgr::GetBatchRevertEnds() const
{
    BatchRevertEndsSettings settings;
    // A missing record or key yields the fallback, which is the default already held in the
    // settings structure. A partly filled record thus keeps the defaults for the rest.
    const auto read = [&](const char* key, std::int32_t fallback) {
        return fRecord && fRecord->HasAttribute(key) ? fRecord->GetAttributeInteger(key) : fallback;
    };
    // The enabled flags are reduced to 0 or 1 on reading: a stored 5 comes back as 1. The sizes
    // are returned as stored.
    settings.fivePrimeEnabled = read(kBatchRevertKeys[0], settings.fivePrimeEnabled) != 0 ? 1 : 0;
    settings.fivePrimeSize = read(kBatchRevertKeys[1], settings.fivePrimeSize);
    settings.threePrimeEnabled = read(kBatchRevertKeys[2], settings.threePrimeEnabled) != 0 ? 1 : 0;
    settings.threePrimeSize = read(kBatchRevertKeys[3], settings.threePrimeSize);
    return settings;
}

void CParameterMgr::SetBatchRevertEnds(const BatchRevertEndsSettings& settings)
{
    if (!fRecord)
        return;
    fRecord->SetAttributeInteger(kBatchRevertKeys[0], settings.fivePrimeEnabled != 0 ? 1 : 0);
    fRecord->SetAttributeInteger(kBatchRevertKeys[1], settings.fivePrimeSize);
    fRecord->SetAttributeInteger(kBatchRevertKeys[2], settings.threePrimeEnabled != 0 ? 1 : 0);
    fRecord->SetAttributeInteger(kBatchRevertKeys[3], settings.threePrimeSize);
    // One save after the four attributes is enough, and it keeps them from being saved half
    // updated.
    KeepAttributes();
}

std::int32_t CParameterMgr::GetInteger(const char* key) const
{
    // No record and no such attribute both answer 0, so a caller cannot tell them from a stored 0.
    // Getters that fall back to the preferences test fRecord before coming here.
    return fRecord && fRecord->HasAttribute(key) ? fRecord->GetAttributeInteger(key) : 0;
}

void CParameterMgr::SetInteger(const char* key, std::int32_t value)
{
    if (fRecord) {
        fRecord->SetAttributeInteger(key, value);
        KeepAttributes();
    }
}

// Needs a record and does not test for one; the setters that call it do so first.
void CParameterMgr::KeepAttributes()
{
    // The attributes reach the record's stored text (and mark it changed) only when saved, and
    // saving the project commits the record as it is: without this, a project's handle names,
    // parse rules and binning were lost on every save.
    fRecord->SaveAttributes();
}

// The pattern of the getters below: the record answers if there is one, otherwise the preferences
// do. The setters have no such fallback and drop the value when there is no record.
std::int16_t CParameterMgr::GetAlgorithm() const { return fRecord ? fRecord->GetAlgorithm() : StoredPreferences().GetAssemblyAlgorithm(); }
void CParameterMgr::SetAlgorithm(std::int16_t value)
{
    if (fRecord)
        fRecord->SetAlgorithm(value);
}
std::int16_t CParameterMgr::GetMaxLoopSize() const { return fRecord ? fRecord->GetMaxLoopSize()
                   : CentralizedPreferenceManager::ClampedAssemblyMaxLoopSize(StoredPreferences().GetAssemblyMaxLoopSize()); }
// The value is passed on without a clamp. The range of 0 to 6 is held by the preference table's
// effective setter, so direct callers must bring a value in range.
void CParameterMgr::SetMaxLoopSize(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMaxLoopSize(value);
}
std::int16_t CParameterMgr::GetMinOverlap() const { return fRecord ? fRecord->GetMinOverlap()
                   : CentralizedPreferenceManager::ClampedAssemblyMinOverlap(StoredPreferences().GetAssemblyMinOverlap()); }
void CParameterMgr::SetMinOverlap(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMinOverlap(value);
}
std::int16_t CParameterMgr::GetMinMatchPercentage() const
{
    return fRecord ? fRecord->GetMinMatchPercentage()
                   : std::int16_t(CentralizedPreferenceManager::ClampedAssemblyMinMatchPercentage(
                         StoredPreferences().GetAssemblyMinMatchPercentage()));
}
void CParameterMgr::SetMinMatchPercentage(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMinMatchPercentage(value);
}
bool CParameterMgr::GetUseRealigner() const { return fRecord ? fRecord->GetUseRealigner() : StoredPreferences().GetAssemblyUseRealigner(); }
void CParameterMgr::SetUseRealigner(bool value)
{
    if (fRecord)
        fRecord->SetUseRealigner(value);
}
// Has no preference behind it, so a set without a record answers false.
bool CParameterMgr::GetAssembleToReference() const { return fRecord && fRecord->GetAssembleToReference(); }
void CParameterMgr::SetAssembleToReference(bool value)
{
    if (fRecord)
        fRecord->SetAssembleToReference(value);
}
std::int16_t CParameterMgr::GetSpareSetting() const { return fRecord ? fRecord->GetSpareSetting() : 5; }
bool CParameterMgr::GetPrefer3PrimeGap() const
{
    return fRecord ? GetInteger("AssemblyPrefer3PrimeGap") != 0 : StoredPreferences().GetAssemblyPrefer3PrimeGap();
}
void CParameterMgr::SetPrefer3PrimeGap(bool value) { SetInteger("AssemblyPrefer3PrimeGap", value ? 1 : 0); }
std::uint16_t CParameterMgr::GetActiveAssemblyHandle() const
{
    return fRecord ? std::uint16_t(GetInteger("AssemblyActiveAssemblyHandle")) : std::uint16_t(StoredPreferences().GetAssemblyActiveAssemblyHandle());
}
void CParameterMgr::SetActiveAssemblyHandle(std::uint16_t value) { SetInteger("AssemblyActiveAssemblyHandle", value); }

std::string CParameterMgr::GetUserParseRules() const
{
    if (!fRecord)
        return StoredPreferences().GetAssemblyUserParseRules();
    // Tells two cases apart: a missing attribute answers an empty string, while a present but
    // empty one answers a single space. Callers can thus see that rules were set, even to nothing.
    if (!fRecord->HasAttribute("AssemblyUserParseRules"))
        return {};
    std::string text = fRecord->GetAttributeString("AssemblyUserParseRules");
    return text.empty() ? " " : text;
}
void CParameterMgr::SetUserParseRules(const std::string& text)
{
    if (fRecord) {
        fRecord->SetAttributeString("AssemblyUserParseRules", text);
        KeepAttributes();
    }
}
bool CParameterMgr::GetRuleComplex() const
{
    // The record's key lacks the "User" that the preference key has. Reading and writing here must
    // use the same spelling, or the flag would always read as false.
    return fRecord ? GetInteger("AssemblyParseRuleComplex") != 0 : StoredPreferences().GetAssemblyUserParseRuleComplex();
}
void CParameterMgr::SetRuleComplex(bool value) { SetInteger("AssemblyParseRuleComplex", value ? 1 : 0); }
bool CParameterMgr::GetExprIsDelimiter() const
{
    return fRecord ? GetInteger("AssemblyExprIsDelimiter") != 0 : StoredPreferences().GetAssemblyExprIsDelimiter();
}
void CParameterMgr::SetExprIsDelimiter(bool value) { SetInteger("AssemblyExprIsDelimiter", value ? 1 : 0); }

std::string CParameterMgr::GetHandleName(std::int32_t index) const
{
    // Maps a bad index to 0 before asking the preferences, which would answer an empty name for
    // it. Both branches therefore treat index 9 as the first handle.
    if (!fRecord)
        return StoredPreferences().GetAssemblyUserHandleName(index < 0 || index > 7 ? 0 : index);
    const std::string key = ParameterHandleKey(index);
    return fRecord->HasAttribute(key) ? fRecord->GetAttributeString(key) : std::string();
}
void CParameterMgr::SetHandleName(std::int32_t index, const std::string& name)
{
    if (fRecord) {
        fRecord->SetAttributeString(ParameterHandleKey(index), name);
        KeepAttributes();
    }
}

std::int32_t CParameterMgr::GetBinningMode() const
{
    // The mode is looked for in three places in order: its own attribute, then the by-name flag,
    // which can only give 1 or 0, and last the preference. A record with neither attribute also
    // ends at the preference.
    if (fRecord && fRecord->HasAttribute("BinningMode"))
        return fRecord->GetAttributeInteger("BinningMode");
    if (fRecord && fRecord->HasAttribute("AssemblyUseAssemblyByName"))
        return fRecord->GetAttributeInteger("AssemblyUseAssemblyByName") != 0 ? 1 : 0;
    return StoredPreferences().GetBinningMode();
}
void CParameterMgr::SetBinningMode(std::int32_t mode)
{
    // Both attributes are written together so that they agree: mode 1 sets the flag to 1, and mode
    // 2 stores 2 with the flag at 0.
    SetInteger("BinningMode", mode);
    SetInteger("AssemblyUseAssemblyByName", mode == 1 ? 1 : 0);
    // Happens even when the set has no record and the two lines above did nothing, so the mode is
    // then kept as the preference alone.
    ThePreferenceTable().SetBinningMode(mode);
}

// Ownership stays with the caller, and null means that no set is current. The effective values
// follow the new pointer from the next call on.
void SetCurrentParameterMgr(CParameterMgr* manager) { gCurrentParameters = manager; }
CParameterMgr* GetCurrentParameterMgr() { return gCurrentParameters; }
void InstallProjectChangeMark(ProjectChangeMark mark) { gProjectChangeMark = mark; }
ProjectChangeMark InstalledProjectChangeMark() { return gProjectChangeMark; }

std::int16_t GetProjectAssemblyAlgorithm() { return ThePreferenceTable().GetEffectiveAssemblyAlgorithm(); }
void SetProjectAssemblyAlgorithm(std::int16_t value) { ThePreferenceTable().SetEffectiveAssemblyAlgorithm(value); }
std::int16_t GetProjectMinMatchPercentage() { return std::int16_t(ThePreferenceTable().GetEffectiveAssemblyMinMatchPercentage()); }
// The effective setter clamps, so 50 is kept as 60 whether it goes to the project's set or to the
// preferences.
void SetProjectMinMatchPercentage(std::int16_t value) { ThePreferenceTable().SetEffectiveAssemblyMinMatchPercentage(value); }
std::int16_t GetProjectMinOverlap() { return ThePreferenceTable().GetEffectiveAssemblyMinOverlap(); }
void SetProjectMinOverlap(std::int16_t value) { ThePreferenceTable().SetEffectiveAssemblyMinOverlap(value); }
std::int16_t GetProjectMaxLoopSize() { return ThePreferenceTable().GetEffectiveAssemblyMaxLoopSize(); }
void SetProjectMaxLoopSize(std::int16_t value) { ThePreferenceTable().SetEffectiveAssemblyMaxLoopSize(value); }
// Not a preference: only a project's own set assembles to a reference.
bool GetProjectAssembleToReference() { return gCurrentParameters && gCurrentParameters->GetAssembleToReference(); }
void SetProjectAssembleToReference(bool value)
{
    // Without a current set the value is dropped, since there is no preference that could hold it.
    if (gCurrentParameters)
        gCurrentParameters->SetAssembleToReference(value);
}
bool GetProjectUseRealigner() { return ThePreferenceTable().GetEffectiveAssemblyUseRealigner(); }
void SetProjectUseRealigner(bool value) { ThePreferenceTable().SetEffectiveAssemblyUseRealigner(value); }
bool GetProjectPrefer3PrimeGap() { return ThePreferenceTable().GetEffectiveAssemblyPrefer3PrimeGap(); }
std::uint16_t GetEffectiveActiveHandle() { return std::uint16_t(ThePreferenceTable().GetEffectiveAssemblyActiveAssemblyHandle()); }
std::string GetEffectiveHandleName(std::int32_t index) { return ThePreferenceTable().GetEffectiveAssemblyUserHandleName(index); }
std::string GetEffectiveParseRules() { return ThePreferenceTable().GetEffectiveAssemblyUserParseRules(); }
bool GetEffectiveRuleComplex() { return ThePreferenceTable().GetEffectiveAssemblyUserParseRuleComplex(); }
bool GetEffectiveExprIsDelimiter() { return ThePreferenceTable().GetEffectiveAssemblyExprIsDelimiter(); }
void SetEffectiveParseRules(const std::string& text) { ThePreferenceTable().SetEffectiveAssemblyUserParseRules(text); }
void SetEffectiveRuleComplex(bool value) { ThePreferenceTable().SetEffectiveAssemblyUserParseRuleComplex(value); }
void SetEffectiveExprIsDelimiter(bool value) { ThePreferenceTable().SetEffectiveAssemblyExprIsDelimiter(value); }

const char* AlgorithmName(std::int16_t algorithm)
{
    // Returns string literals, so the pointer stays valid and must not be freed. Stored algorithm
    // numbers are not range-checked, so the default case is reachable and keeps the result from
    // being null.
    switch (algorithm) {
    case 0: return "Dirty Data";
    case 1: return "Clean Data";
    case 2: return "Large Gap";
    default: return "???";
    }
}
