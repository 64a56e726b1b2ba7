#include "Main/ContigModel/CParameterMgr.h"
#include "Main/ContigModel/CProject.h"

#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoParameter.h"

#include <vector>

namespace {
CParameterMgr* gCurrent = nullptr;

std::string HandleKey(std::int32_t index)
{
    if (index < 0 || index > 7)
        index = 0;
    return "AssemblyUserHandleName" + std::to_string(index + 1);
}
} // namespace

AssemblyPreferenceValues& AssemblyPreferences()
{
    static AssemblyPreferenceValues values;
    return values;
}

CParameterMgr::CParameterMgr(CHXNeoDatabase* database, bool newDatabase) : fDatabase(database)
{
    if (database)
        fRecord = database->NewParameterRecord();
    else
        fRecord = std::make_unique<CNeoDBParameter>();
    fRecord->SetMaxLoopSize(2);
    fRecord->SetMinOverlap(20);
    fRecord->SetMinMatchPercentage(85);
    fRecord->SetSpareSetting(5);
    if (newDatabase)
        FillFromPreferences();
    TakeHandleSettingsFromPreferences();
}

CParameterMgr::CParameterMgr(const CParameterMgr& other, CHXNeoDatabase* database) : CParameterMgr(database, false)
{
    if (!other.fRecord) {
        fRecord.reset();
        return;
    }
    fRecord->CopyFrom(*other.fRecord, true);
    SetPrefer3PrimeGap(other.GetPrefer3PrimeGap());
    SetBinningMode(other.GetBinningMode());
    SetRuleComplex(other.GetRuleComplex());
    SetExprIsDelimiter(other.GetExprIsDelimiter());
    SetActiveAssemblyHandle(other.GetActiveAssemblyHandle());
    if (other.fRecord->HasAttribute("AssemblyUserParseRules"))
        SetUserParseRules(other.fRecord->GetAttributeString("AssemblyUserParseRules"));
    SetBatchRevertEnds(other.GetBatchRevertEnds());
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
    if (gCurrent == this)
        gCurrent = nullptr;
}

void CParameterMgr::FillFromPreferences()
{
    const AssemblyPreferenceValues& preferences = AssemblyPreferences();
    const std::vector<std::uint8_t> zeros(256, 0);
    fRecord->SetSettingsBlock(zeros.data(), 256);
    fRecord->SetMinMatchPercentage(preferences.minMatchPercentage);
    fRecord->SetMinOverlap(preferences.minOverlap);
    fRecord->SetMaxLoopSize(preferences.maxLoopSize);
    fRecord->SetAlgorithm(preferences.algorithm);
    fRecord->SetAssembleToReference(false);
    fRecord->SetUseRealigner(preferences.useRealigner);
    fRecord->SetSpareSetting(8);
    SetPrefer3PrimeGap(preferences.prefer3PrimeGap);
    SetActiveAssemblyHandle(preferences.activeHandle);
    SetUserParseRules(preferences.userParseRules);
    SetRuleComplex(preferences.ruleComplex);
    SetExprIsDelimiter(preferences.exprIsDelimiter);
    for (std::int32_t index = 0; index < 8; ++index)
        SetHandleName(index, preferences.handleNames[std::size_t(index)]);
}

void CParameterMgr::TakeHandleSettingsFromPreferences()
{
    const AssemblyPreferenceValues& preferences = AssemblyPreferences();
    for (std::int32_t index = 0; index < 8; ++index)
        SetHandleName(index, preferences.handleNames[std::size_t(index)]);
    SetUserParseRules(preferences.userParseRules);
    SetActiveAssemblyHandle(preferences.activeHandle);
    fRecord->SetAlgorithm(preferences.algorithm);
}

void CParameterMgr::LoadStored(CHXNeoDatabase& database)
{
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
    CParameterMgr stored;
    try {
        stored.LoadStored(database);
    } catch (...) {
        if (fDatabase)
            fDatabase->MakeCurrent();
        throw;
    }
    if (fDatabase)
        fDatabase->MakeCurrent();
    CParameterMgr copy(stored, fDatabase);
    fRecord = std::move(copy.fRecord);
}

void CParameterMgr::Write()
{
    if (!fRecord)
        return;
    fRecord->SaveAttributes();
    fRecord->MarkDirty(2);
}

BatchRevertEndsSettings CParameterMgr::GetBatchRevertEnds() const
{
    BatchRevertEndsSettings settings;
    const auto read = [&](const char* key, std::int32_t fallback) {
        return fRecord && fRecord->HasAttribute(key) ? fRecord->GetAttributeInteger(key) : fallback;
    };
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
    KeepAttributes();
}

std::int32_t CParameterMgr::GetInteger(const char* key) const
{
    return fRecord && fRecord->HasAttribute(key) ? fRecord->GetAttributeInteger(key) : 0;
}

void CParameterMgr::SetInteger(const char* key, std::int32_t value)
{
    if (fRecord) {
        fRecord->SetAttributeInteger(key, value);
        KeepAttributes();
    }
}

void CParameterMgr::KeepAttributes()
{
    // The attributes reach the record's stored text (and mark it changed) only when saved, and
    // saving the project commits the record as it is: without this, a project's handle names,
    // parse rules and binning were lost on every save.
    fRecord->SaveAttributes();
}

std::int16_t CParameterMgr::GetAlgorithm() const { return fRecord ? fRecord->GetAlgorithm() : AssemblyPreferences().algorithm; }
void CParameterMgr::SetAlgorithm(std::int16_t value)
{
    if (fRecord)
        fRecord->SetAlgorithm(value);
}
std::int16_t CParameterMgr::GetMaxLoopSize() const { return fRecord ? fRecord->GetMaxLoopSize() : AssemblyPreferences().maxLoopSize; }
void CParameterMgr::SetMaxLoopSize(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMaxLoopSize(value);
}
std::int16_t CParameterMgr::GetMinOverlap() const { return fRecord ? fRecord->GetMinOverlap() : AssemblyPreferences().minOverlap; }
void CParameterMgr::SetMinOverlap(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMinOverlap(value);
}
std::int16_t CParameterMgr::GetMinMatchPercentage() const
{
    return fRecord ? fRecord->GetMinMatchPercentage() : AssemblyPreferences().minMatchPercentage;
}
void CParameterMgr::SetMinMatchPercentage(std::int16_t value)
{
    if (fRecord)
        fRecord->SetMinMatchPercentage(value);
}
bool CParameterMgr::GetUseRealigner() const { return fRecord ? fRecord->GetUseRealigner() : AssemblyPreferences().useRealigner; }
void CParameterMgr::SetUseRealigner(bool value)
{
    if (fRecord)
        fRecord->SetUseRealigner(value);
}
bool CParameterMgr::GetAssembleToReference() const { return fRecord && fRecord->GetAssembleToReference(); }
void CParameterMgr::SetAssembleToReference(bool value)
{
    if (fRecord)
        fRecord->SetAssembleToReference(value);
}
std::int16_t CParameterMgr::GetSpareSetting() const { return fRecord ? fRecord->GetSpareSetting() : 5; }
bool CParameterMgr::GetPrefer3PrimeGap() const
{
    return fRecord ? GetInteger("AssemblyPrefer3PrimeGap") != 0 : AssemblyPreferences().prefer3PrimeGap;
}
void CParameterMgr::SetPrefer3PrimeGap(bool value) { SetInteger("AssemblyPrefer3PrimeGap", value ? 1 : 0); }
std::uint16_t CParameterMgr::GetActiveAssemblyHandle() const
{
    return fRecord ? std::uint16_t(GetInteger("AssemblyActiveAssemblyHandle")) : AssemblyPreferences().activeHandle;
}
void CParameterMgr::SetActiveAssemblyHandle(std::uint16_t value) { SetInteger("AssemblyActiveAssemblyHandle", value); }

std::string CParameterMgr::GetUserParseRules() const
{
    if (!fRecord)
        return AssemblyPreferences().userParseRules;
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
    return fRecord ? GetInteger("AssemblyParseRuleComplex") != 0 : AssemblyPreferences().ruleComplex;
}
void CParameterMgr::SetRuleComplex(bool value) { SetInteger("AssemblyParseRuleComplex", value ? 1 : 0); }
bool CParameterMgr::GetExprIsDelimiter() const
{
    return fRecord ? GetInteger("AssemblyExprIsDelimiter") != 0 : AssemblyPreferences().exprIsDelimiter;
}
void CParameterMgr::SetExprIsDelimiter(bool value) { SetInteger("AssemblyExprIsDelimiter", value ? 1 : 0); }

std::string CParameterMgr::GetHandleName(std::int32_t index) const
{
    if (!fRecord)
        return AssemblyPreferences().handleNames[std::size_t(index < 0 || index > 7 ? 0 : index)];
    const std::string key = HandleKey(index);
    return fRecord->HasAttribute(key) ? fRecord->GetAttributeString(key) : std::string();
}
void CParameterMgr::SetHandleName(std::int32_t index, const std::string& name)
{
    if (fRecord) {
        fRecord->SetAttributeString(HandleKey(index), name);
        KeepAttributes();
    }
}

std::int32_t CParameterMgr::GetBinningMode() const
{
    if (fRecord && fRecord->HasAttribute("BinningMode"))
        return fRecord->GetAttributeInteger("BinningMode");
    if (fRecord && fRecord->HasAttribute("AssemblyUseAssemblyByName"))
        return fRecord->GetAttributeInteger("AssemblyUseAssemblyByName") != 0 ? 1 : 0;
    return AssemblyPreferences().binningMode;
}
void CParameterMgr::SetBinningMode(std::int32_t mode)
{
    SetInteger("BinningMode", mode);
    SetInteger("AssemblyUseAssemblyByName", mode == 1 ? 1 : 0);
    AssemblyPreferences().binningMode = mode;
}

void SetCurrentParameterMgr(CParameterMgr* manager) { gCurrent = manager; }
CParameterMgr* GetCurrentParameterMgr() { return gCurrent; }

namespace {
// The set the engine reads: the current project's own, else a record-less one over the preferences.
CParameterMgr& Effective()
{
    static std::unique_ptr<CParameterMgr> preferencesOnly = CParameterMgr::WithoutRecord();
    return gCurrent && gCurrent->HasRecord() ? *gCurrent : *preferencesOnly;
}
AssemblyPreferenceValues* PreferenceTarget()
{
    return gCurrent && gCurrent->HasRecord() ? nullptr : &AssemblyPreferences();
}
} // namespace

namespace {
// An effective setter writes the preference when the project has no set of its own.
template <class T>
void SetEffective(T AssemblyPreferenceValues::*preference, void (CParameterMgr::*setter)(T), T value)
{
    if (auto* preferences = PreferenceTarget())
        preferences->*preference = value;
    else
        (gCurrent->*setter)(value);
}
} // namespace

std::int16_t GetProjectAssemblyAlgorithm() { return Effective().GetAlgorithm(); }
void SetProjectAssemblyAlgorithm(std::int16_t value)
{
    SetEffective(&AssemblyPreferenceValues::algorithm, &CParameterMgr::SetAlgorithm, value);
}
std::int16_t GetProjectMinMatchPercentage() { return Effective().GetMinMatchPercentage(); }
void SetProjectMinMatchPercentage(std::int16_t value)
{
    SetEffective(&AssemblyPreferenceValues::minMatchPercentage, &CParameterMgr::SetMinMatchPercentage, value);
}
std::int16_t GetProjectMinOverlap() { return Effective().GetMinOverlap(); }
void SetProjectMinOverlap(std::int16_t value)
{
    SetEffective(&AssemblyPreferenceValues::minOverlap, &CParameterMgr::SetMinOverlap, value);
}
std::int16_t GetProjectMaxLoopSize() { return Effective().GetMaxLoopSize(); }
void SetProjectMaxLoopSize(std::int16_t value)
{
    SetEffective(&AssemblyPreferenceValues::maxLoopSize, &CParameterMgr::SetMaxLoopSize, value);
}
bool GetProjectAssembleToReference() { return gCurrent && gCurrent->GetAssembleToReference(); }
void SetProjectAssembleToReference(bool value)
{
    if (gCurrent)
        gCurrent->SetAssembleToReference(value);
}
bool GetProjectUseRealigner() { return Effective().GetUseRealigner(); }
void SetProjectUseRealigner(bool value)
{
    SetEffective(&AssemblyPreferenceValues::useRealigner, &CParameterMgr::SetUseRealigner, value);
}
bool GetProjectPrefer3PrimeGap() { return Effective().GetPrefer3PrimeGap(); }
std::uint16_t GetEffectiveActiveHandle() { return Effective().GetActiveAssemblyHandle(); }
std::string GetEffectiveHandleName(std::int32_t index)
{
    if (index < 0 || index > 7)
        return {};
    return Effective().GetHandleName(index);
}
std::string GetEffectiveParseRules() { return Effective().GetUserParseRules(); }
bool GetEffectiveRuleComplex() { return Effective().GetRuleComplex(); }
bool GetEffectiveExprIsDelimiter() { return Effective().GetExprIsDelimiter(); }
void SetEffectiveParseRules(const std::string& text)
{
    if (auto* preferences = PreferenceTarget())
        preferences->userParseRules = text;
    else
        gCurrent->SetUserParseRules(text);
}
void SetEffectiveRuleComplex(bool value)
{
    SetEffective(&AssemblyPreferenceValues::ruleComplex, &CParameterMgr::SetRuleComplex, value);
}
void SetEffectiveExprIsDelimiter(bool value)
{
    SetEffective(&AssemblyPreferenceValues::exprIsDelimiter, &CParameterMgr::SetExprIsDelimiter, value);
}

const char* AlgorithmName(std::int16_t algorithm)
{
    switch (algorithm) {
    case 0: return "Dirty Data";
    case 1: return "Clean Data";
    case 2: return "Large Gap";
    default: return "???";
    }
}

BatchRevertEndsSettings GetBatchRevertEndsSettings(const CProject& project)
{
    const CParameterMgr* parameters = project.GetParameterManager();
    return parameters ? parameters->GetBatchRevertEnds() : BatchRevertEndsSettings{};
}

void SetBatchRevertEndsSettings(const BatchRevertEndsSettings& settings, CProject& project)
{
    if (CParameterMgr* parameters = project.GetParameterManager())
        parameters->SetBatchRevertEnds(settings);
}
