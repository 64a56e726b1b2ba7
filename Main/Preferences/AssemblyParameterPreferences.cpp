// The preference table's assembly parameters: the stored keys, the effective values that choose
// between the current project's own set and the keys, and the conversion with a parameter manager.
#include "Main/Preferences/CentralizedPreferenceManager.h"

#include "Main/Preferences/CParameterMgr.h"
#include "Main/ProjectRecords/CDBParameter.h"

#include <algorithm>

// Holds the one process-wide record in a function-local static, so it is built with its defaults
// on the first call and lives until exit. Callers get a mutable reference: a write through it is
// seen by the next reader, and nothing here locks it.
AssemblyPreferenceValues& AssemblyPreferences()
{
    static AssemblyPreferenceValues values;
    return values;
}

namespace {
// The current project's manager when it holds a set of its own: the effective values' target.
CParameterMgr* ProjectOwnSet()
{
    // A manager can be current and still hold no record. Its setters would then drop the value, so
    // null is answered for it and the effective setters write the preferences instead.
    CParameterMgr* current = GetCurrentParameterMgr();
    return current && current->HasRecord() ? current : nullptr;
}

// Indexes count from 0 but the stored keys count from 1: index 0 gives "AssemblyUserHandleName1"
// and index 7 gives "AssemblyUserHandleName8". There is no range check here, so callers test the
// index first.
std::string AssemblyHandleNameKey(std::int32_t index) { return "AssemblyUserHandleName" + std::to_string(index + 1); }
} // namespace

// ---- the stored keys

std::int16_t CentralizedPreferenceManager::GetAssemblyAlgorithm() const
{
    // The getters of the stored keys share this choice: with a user store the key is read, without
    // one the in-memory record answers. The algorithm is narrowed to 16 bits but not checked
    // against the known algorithms.
    return userStore ? std::int16_t(GetInteger("AssemblyAlgorithm")) : AssemblyPreferences().algorithm;
}

void CentralizedPreferenceManager::SetAssemblyAlgorithm(std::int32_t value)
{
    // The record is updated only while there is no user store, since only then do the getters read
    // it. The table's own setter below runs in both cases.
    if (!userStore)
        AssemblyPreferences().algorithm = std::int16_t(value);
    SetInteger("AssemblyAlgorithm", std::int16_t(value));
}

std::int16_t CentralizedPreferenceManager::GetAssemblyMaxLoopSize() const
{
    // Answers the stored number as it stands, even outside 0 to 6. Code that needs a usable value
    // goes through the effective getter, which clamps it.
    return userStore ? std::int16_t(GetInteger("AssemblyMaxLoopSize")) : AssemblyPreferences().maxLoopSize;
}

void CentralizedPreferenceManager::SetAssemblyMaxLoopSize(std::int32_t value)
{
    // The same clamp is applied for the record and for the key, so both receive the same number: 9
    // is kept as 6 in either place.
    if (!userStore)
        AssemblyPreferences().maxLoopSize = ClampedAssemblyMaxLoopSize(value);
    SetInteger("AssemblyMaxLoopSize", ClampedAssemblyMaxLoopSize(value));
}

std::int32_t CentralizedPreferenceManager::GetAssemblyMinMatchPercentage() const
{
    return userStore ? GetInteger("AssemblyMinMatchPercentage") : AssemblyPreferences().minMatchPercentage;
}

void CentralizedPreferenceManager::SetAssemblyMinMatchPercentage(std::int32_t value)
{
    // Clamping comes before the cast to 16 bits, so the narrowing cannot change the value: what is
    // left lies between 60 and 100.
    if (!userStore)
        AssemblyPreferences().minMatchPercentage = std::int16_t(ClampedAssemblyMinMatchPercentage(value));
    SetInteger("AssemblyMinMatchPercentage", ClampedAssemblyMinMatchPercentage(value));
}

std::int16_t CentralizedPreferenceManager::GetAssemblyMinOverlap() const
{
    return userStore ? std::int16_t(GetInteger("AssemblyMinOverlap")) : AssemblyPreferences().minOverlap;
}

void CentralizedPreferenceManager::SetAssemblyMinOverlap(std::int32_t value)
{
    // An overlap of 0 is kept as 1 and one of 800 as 500. The setter holds the range, but the
    // matching getter does not, because a key may have been filled by other means.
    if (!userStore)
        AssemblyPreferences().minOverlap = ClampedAssemblyMinOverlap(value);
    SetInteger("AssemblyMinOverlap", ClampedAssemblyMinOverlap(value));
}

std::int32_t CentralizedPreferenceManager::GetAssemblyActiveAssemblyHandle() const
{
    return userStore ? GetInteger("AssemblyActiveAssemblyHandle") : AssemblyPreferences().activeHandle;
}

void CentralizedPreferenceManager::SetAssemblyActiveAssemblyHandle(std::int32_t value)
{
    // The record's field is an unsigned 16-bit number while the key takes the full integer.
    // Handles from 0 to 65535 read back the same from both.
    if (!userStore)
        AssemblyPreferences().activeHandle = std::uint16_t(value);
    SetInteger("AssemblyActiveAssemblyHandle", value);
}

bool CentralizedPreferenceManager::GetAssemblyUseRealigner() const
{
    return userStore ? GetFlag("AssemblyUseRealigner") : AssemblyPreferences().useRealigner;
}

void CentralizedPreferenceManager::SetAssemblyUseRealigner(bool value)
{
    if (!userStore)
        AssemblyPreferences().useRealigner = value;
    SetFlag("AssemblyUseRealigner", value);
}

bool CentralizedPreferenceManager::GetAssemblyPrefer3PrimeGap() const
{
    return userStore ? GetFlag("AssemblyPrefer3PrimeGap") : AssemblyPreferences().prefer3PrimeGap;
}

void CentralizedPreferenceManager::SetAssemblyPrefer3PrimeGap(bool value)
{
    if (!userStore)
        AssemblyPreferences().prefer3PrimeGap = value;
    SetFlag("AssemblyPrefer3PrimeGap", value);
}

bool CentralizedPreferenceManager::GetAssemblyUserParseRuleComplex() const
{
    // This key is spelled "AssemblyUserParseRuleComplex", whereas CParameterMgr keeps the same
    // setting in its record as "AssemblyParseRuleComplex". Both spellings name stored data, so
    // renaming either would leave existing values unread.
    return userStore ? GetFlag("AssemblyUserParseRuleComplex") : AssemblyPreferences().ruleComplex;
}

void CentralizedPreferenceManager::SetAssemblyUserParseRuleComplex(bool value)
{
    if (!userStore)
        AssemblyPreferences().ruleComplex = value;
    SetFlag("AssemblyUserParseRuleComplex", value);
}

bool CentralizedPreferenceManager::GetAssemblyExprIsDelimiter() const
{
    return userStore ? GetFlag("AssemblyExprIsDelimiter") : AssemblyPreferences().exprIsDelimiter;
}

void CentralizedPreferenceManager::SetAssemblyExprIsDelimiter(bool value)
{
    if (!userStore)
        AssemblyPreferences().exprIsDelimiter = value;
    SetFlag("AssemblyExprIsDelimiter", value);
}

std::string CentralizedPreferenceManager::GetAssemblyUserParseRules() const
{
    // An empty rule text is answered as empty here. A parameter manager with a record differs: it
    // answers a present but empty text as a single space.
    return userStore ? GetString("AssemblyUserParseRules") : AssemblyPreferences().userParseRules;
}

void CentralizedPreferenceManager::SetAssemblyUserParseRules(const std::string& value)
{
    if (!userStore)
        AssemblyPreferences().userParseRules = value;
    SetString("AssemblyUserParseRules", value);
}

std::string CentralizedPreferenceManager::GetAssemblyUserHandleName(std::int32_t index) const
{
    // The check protects the array access below and keeps a key from being formed for a handle
    // that does not exist. The bound must not exceed the eight elements of handleNames.
    if (index < 0 || index >= kAssemblyHandleNames)
        return {};
    return userStore ? GetString(AssemblyHandleNameKey(index)) : AssemblyPreferences().handleNames[std::size_t(index)];
}

void CentralizedPreferenceManager::SetAssemblyUserHandleName(std::int32_t index, const std::string& name)
{
    if (index < 0 || index >= kAssemblyHandleNames)
        return;
    // The name is cut once, before the choice of target, so the record and the key hold the same
    // text. A name shorter than the limit passes unchanged, because substr stops at the end of the
    // string.
    const std::string kept = name.substr(0, kAssemblyHandleNameLimit);
    if (!userStore)
        AssemblyPreferences().handleNames[std::size_t(index)] = kept;
    SetString(AssemblyHandleNameKey(index), kept);
}

std::int16_t CentralizedPreferenceManager::ClampedAssemblyMaxLoopSize(std::int32_t value)
{
    // The value is narrowed to 16 bits first and clamped afterwards, so the limits act on the
    // narrowed number: 9 gives 6, -3 gives 0, and 65538 wraps to 2 and stays 2.
    return std::int16_t(std::clamp<std::int32_t>(std::int16_t(value), 0, 6));
}

std::int32_t CentralizedPreferenceManager::ClampedAssemblyMinMatchPercentage(std::int32_t value)
{
    // Here the full 32-bit value is clamped, with no narrowing before it: 59 gives 60, 101 gives
    // 100, and 65621 also gives 100. Callers may therefore cast the result to 16 bits without
    // loss.
    return std::clamp<std::int32_t>(value, 60, 100);
}

std::int16_t CentralizedPreferenceManager::ClampedAssemblyMinOverlap(std::int32_t value)
{
    // Narrows before clamping, as the loop size does: 0 gives 1, 501 gives 500, and 65546 wraps to
    // 10 and stays 10.
    return std::int16_t(std::clamp<std::int32_t>(std::int16_t(value), 1, 500));
}

// ---- the effective values

std::int16_t CentralizedPreferenceManager::GetEffectiveAssemblyAlgorithm() const
{
    // The current set is looked up on each call and nothing is cached, so making another project
    // current changes the answer of the next call without any refresh.
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetAlgorithm() : GetAssemblyAlgorithm();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyAlgorithm(std::int32_t value)
{
    // Exactly one target is written. A project with its own set keeps the change to itself, and
    // the preferences stay as they were; otherwise the change becomes the preference.
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetAlgorithm(std::int16_t(value));
    else
        SetAssemblyAlgorithm(value);
}

// A set without a record answers the preferences held to their ranges, as the engine needs them.
std::int16_t CentralizedPreferenceManager::GetEffectiveAssemblyMaxLoopSize() const
{
    // Only the preference branch is clamped. A project's own value is returned as its record gives
    // it.
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetMaxLoopSize() : ClampedAssemblyMaxLoopSize(GetAssemblyMaxLoopSize());
}

void CentralizedPreferenceManager::SetEffectiveAssemblyMaxLoopSize(std::int32_t value)
{
    // Clamps before choosing the target, because CParameterMgr passes the number to its record
    // without a range check of its own. The preference setter clamps again, which leaves a value
    // already in range unchanged.
    const std::int16_t clamped = ClampedAssemblyMaxLoopSize(value);
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetMaxLoopSize(clamped);
    else
        SetAssemblyMaxLoopSize(clamped);
}

bool CentralizedPreferenceManager::GetEffectiveAssemblyUseRealigner() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetUseRealigner() : GetAssemblyUseRealigner();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyUseRealigner(bool value)
{
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetUseRealigner(value);
    else
        SetAssemblyUseRealigner(value);
}

bool CentralizedPreferenceManager::GetEffectiveAssemblyPrefer3PrimeGap() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetPrefer3PrimeGap() : GetAssemblyPrefer3PrimeGap();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyPrefer3PrimeGap(bool value)
{
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetPrefer3PrimeGap(value);
    else
        SetAssemblyPrefer3PrimeGap(value);
}

std::int32_t CentralizedPreferenceManager::GetEffectiveAssemblyMinMatchPercentage() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetMinMatchPercentage() : ClampedAssemblyMinMatchPercentage(GetAssemblyMinMatchPercentage());
}

void CentralizedPreferenceManager::SetEffectiveAssemblyMinMatchPercentage(std::int32_t value)
{
    // The full value is clamped before it is narrowed for the project's set. In the other order
    // 65621 would wrap to 85 and look like a valid percentage; this way it becomes 100.
    const std::int32_t clamped = ClampedAssemblyMinMatchPercentage(value);
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetMinMatchPercentage(std::int16_t(clamped));
    else
        SetAssemblyMinMatchPercentage(clamped);
}

std::int16_t CentralizedPreferenceManager::GetEffectiveAssemblyMinOverlap() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetMinOverlap() : ClampedAssemblyMinOverlap(GetAssemblyMinOverlap());
}

void CentralizedPreferenceManager::SetEffectiveAssemblyMinOverlap(std::int32_t value)
{
    const std::int16_t clamped = ClampedAssemblyMinOverlap(value);
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetMinOverlap(clamped);
    else
        SetAssemblyMinOverlap(clamped);
}

std::int32_t CentralizedPreferenceManager::GetEffectiveAssemblyActiveAssemblyHandle() const
{
    const CParameterMgr* project = ProjectOwnSet();
    // The project's handle is an unsigned 16-bit number, so widening it keeps 65535 as 65535 and
    // never yields a negative handle.
    return project ? std::int32_t(project->GetActiveAssemblyHandle()) : GetAssemblyActiveAssemblyHandle();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyActiveAssemblyHandle(std::int32_t value)
{
    // The project's set receives only the low 16 bits, so 65537 would arrive there as 1. Callers
    // should stay within 0 to 65535.
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetActiveAssemblyHandle(std::uint16_t(value));
    else
        SetAssemblyActiveAssemblyHandle(value);
}

bool CentralizedPreferenceManager::GetEffectiveAssemblyUserParseRuleComplex() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetRuleComplex() : GetAssemblyUserParseRuleComplex();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyUserParseRuleComplex(bool value)
{
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetRuleComplex(value);
    else
        SetAssemblyUserParseRuleComplex(value);
}

bool CentralizedPreferenceManager::GetEffectiveAssemblyExprIsDelimiter() const
{
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetExprIsDelimiter() : GetAssemblyExprIsDelimiter();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyExprIsDelimiter(bool value)
{
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetExprIsDelimiter(value);
    else
        SetAssemblyExprIsDelimiter(value);
}

std::string CentralizedPreferenceManager::GetEffectiveAssemblyUserParseRules() const
{
    const CParameterMgr* project = ProjectOwnSet();
    // A project's own set answers for itself even when it has no rules: a missing text comes back
    // empty and does not fall through to the preference.
    return project ? project->GetUserParseRules() : GetAssemblyUserParseRules();
}

void CentralizedPreferenceManager::SetEffectiveAssemblyUserParseRules(const std::string& value)
{
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetUserParseRules(value);
    else
        SetAssemblyUserParseRules(value);
}

std::string CentralizedPreferenceManager::GetEffectiveAssemblyUserHandleName(std::int32_t index) const
{
    // Must come before the project is asked: CParameterMgr treats an index outside 0 to 7 as 0, so
    // without this test index 9 would answer the first handle's name.
    if (index < 0 || index >= kAssemblyHandleNames)
        return {};
    const CParameterMgr* project = ProjectOwnSet();
    return project ? project->GetHandleName(index) : GetAssemblyUserHandleName(index);
}

void CentralizedPreferenceManager::SetEffectiveAssemblyUserHandleName(std::int32_t index, const std::string& name)
{
    // Without this test a bad index would overwrite the first handle's name in the project's set,
    // since the manager maps it to 0. The name is handed on uncut here; the length limit is
    // applied in the preference setter.
    if (index < 0 || index >= kAssemblyHandleNames)
        return;
    if (CParameterMgr* project = ProjectOwnSet())
        project->SetHandleName(index, name);
    else
        SetAssemblyUserHandleName(index, name);
}

// ---- the conversion with a parameter manager

std::unique_ptr<CParameterMgr> CentralizedPreferenceManager::NewParameterMgrFromPreferences() const
{
    // Built without a database, so the manager makes a record of its own. It is not made the
    // current set, and the caller owns it.
    auto manager = std::make_unique<CParameterMgr>(nullptr);
    LoadParameterMgrFromPreferences(*manager);
    return manager;
}

std::unique_ptr<CParameterMgr> CentralizedPreferenceManager::NewParameterMgrFromEffectiveParameters() const
{
    auto manager = std::make_unique<CParameterMgr>(nullptr);
    // Copies what is in force now, from the project's own set or the preferences. The load leaves
    // the binning mode out, so it is added separately, and only when some manager is current.
    LoadParameterMgrFromEffectiveParameters(*manager);
    // Straight into the record: the manager's own setter would also make it the preference.
    if (const CParameterMgr* current = GetCurrentParameterMgr(); current && manager->GetRecord())
        manager->GetRecord()->SetAttributeInteger("BinningMode", current->GetBinningMode());
    return manager;
}

void CentralizedPreferenceManager::LoadParameterMgrFromPreferences(CParameterMgr& manager) const
{
    // The target needs a record, since its setters do nothing without one. Loop size, match
    // percentage and overlap are clamped on the way because the stored getters return whatever the
    // keys hold; binning mode is not touched.
    manager.SetAlgorithm(GetAssemblyAlgorithm());
    manager.SetMaxLoopSize(ClampedAssemblyMaxLoopSize(GetAssemblyMaxLoopSize()));
    manager.SetUseRealigner(GetAssemblyUseRealigner());
    manager.SetPrefer3PrimeGap(GetAssemblyPrefer3PrimeGap());
    manager.SetMinMatchPercentage(std::int16_t(ClampedAssemblyMinMatchPercentage(GetAssemblyMinMatchPercentage())));
    manager.SetMinOverlap(ClampedAssemblyMinOverlap(GetAssemblyMinOverlap()));
    manager.SetActiveAssemblyHandle(std::uint16_t(GetAssemblyActiveAssemblyHandle()));
    manager.SetRuleComplex(GetAssemblyUserParseRuleComplex());
    manager.SetExprIsDelimiter(GetAssemblyExprIsDelimiter());
    manager.SetUserParseRules(GetAssemblyUserParseRules());
    // Empty names are copied too, so a name the manager held before does not survive under a
    // handle the preferences leave unnamed.
    for (std::int32_t index = 0; index < kAssemblyHandleNames; ++index)
        manager.SetHandleName(index, GetAssemblyUserHandleName(index));
}

void CentralizedPreferenceManager::LoadParameterMgrFromEffectiveParameters(CParameterMgr& manager) const
{
    // No clamps are needed in this list: the effective getters have already held the preference
    // values to their ranges, and a project's own values are copied as they are.
    manager.SetAlgorithm(GetEffectiveAssemblyAlgorithm());
    manager.SetMaxLoopSize(GetEffectiveAssemblyMaxLoopSize());
    manager.SetUseRealigner(GetEffectiveAssemblyUseRealigner());
    manager.SetPrefer3PrimeGap(GetEffectiveAssemblyPrefer3PrimeGap());
    manager.SetMinMatchPercentage(std::int16_t(GetEffectiveAssemblyMinMatchPercentage()));
    manager.SetMinOverlap(GetEffectiveAssemblyMinOverlap());
    manager.SetActiveAssemblyHandle(std::uint16_t(GetEffectiveAssemblyActiveAssemblyHandle()));
    manager.SetRuleComplex(GetEffectiveAssemblyUserParseRuleComplex());
    manager.SetExprIsDelimiter(GetEffectiveAssemblyExprIsDelimiter());
    manager.SetUserParseRules(GetEffectiveAssemblyUserParseRules());
    for (std::int32_t index = 0; index < kAssemblyHandleNames; ++index)
        manager.SetHandleName(index, GetEffectiveAssemblyUserHandleName(index));
}

void CentralizedPreferenceManager::StoreParameterMgrAsPreferences(const CParameterMgr& manager)
{
    // Writes the preferences even while a project with its own set is current, unlike
    // ApplyParameterMgr. The setters clamp, so a set holding a loop size of 9 is stored as 6.
    SetAssemblyAlgorithm(manager.GetAlgorithm());
    SetAssemblyMaxLoopSize(manager.GetMaxLoopSize());
    SetAssemblyUseRealigner(manager.GetUseRealigner());
    SetAssemblyPrefer3PrimeGap(manager.GetPrefer3PrimeGap());
    SetAssemblyMinMatchPercentage(manager.GetMinMatchPercentage());
    SetAssemblyMinOverlap(manager.GetMinOverlap());
    SetAssemblyActiveAssemblyHandle(manager.GetActiveAssemblyHandle());
    SetAssemblyUserParseRuleComplex(manager.GetRuleComplex());
    SetAssemblyExprIsDelimiter(manager.GetExprIsDelimiter());
    // A set whose rule text is present but empty is stored as a single space, because that is what
    // the manager's getter answers for it.
    SetAssemblyUserParseRules(manager.GetUserParseRules());
    for (std::int32_t index = 0; index < kAssemblyHandleNames; ++index)
        SetAssemblyUserHandleName(index, manager.GetHandleName(index));
}

bool CentralizedPreferenceManager::ApplyParameterMgr(const CParameterMgr& manager)
{
    // Reports a change of the binning mode only. Changes to the other parameters do not turn it
    // true, so callers cannot use it as a general "something changed" answer.
    bool binningChanged = false;
    CParameterMgr* current = GetCurrentParameterMgr();
    // Binning is compared with the current manager whether or not it has a record. With no current
    // manager, or when the current one is applied to itself, the mode is left alone and false is
    // returned.
    if (current && current != &manager && current->GetBinningMode() != manager.GetBinningMode()) {
        // Besides the current set, this call also updates the binning preference, so the new mode
        // reaches both places.
        current->SetBinningMode(manager.GetBinningMode());
        // The callback is optional, so it is tested before use. It runs only for a changed binning
        // mode and after the new mode is in place.
        if (const ProjectChangeMark mark = InstalledProjectChangeMark())
            mark();
        binningChanged = true;
    }
    // From here each value goes through an effective setter, which sends it to the current
    // project's own set or, without one, to the preferences. The numeric ranges are enforced
    // there.
    SetEffectiveAssemblyAlgorithm(manager.GetAlgorithm());
    SetEffectiveAssemblyMaxLoopSize(manager.GetMaxLoopSize());
    SetEffectiveAssemblyUseRealigner(manager.GetUseRealigner());
    SetEffectiveAssemblyPrefer3PrimeGap(manager.GetPrefer3PrimeGap());
    SetEffectiveAssemblyMinMatchPercentage(manager.GetMinMatchPercentage());
    SetEffectiveAssemblyMinOverlap(manager.GetMinOverlap());
    SetEffectiveAssemblyActiveAssemblyHandle(manager.GetActiveAssemblyHandle());
    SetEffectiveAssemblyUserParseRuleComplex(manager.GetRuleComplex());
    SetEffectiveAssemblyExprIsDelimiter(manager.GetExprIsDelimiter());
    SetEffectiveAssemblyUserParseRules(manager.GetUserParseRules());
    for (std::int32_t index = 0; index < kAssemblyHandleNames; ++index)
        SetEffectiveAssemblyUserHandleName(index, manager.GetHandleName(index));
    return binningChanged;
}
