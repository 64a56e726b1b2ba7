// Combinations of selects: AND and OR of up to four owned terms.
#pragma once

#include "Main/ObjectStore/CNeoSelect.h"

class CNeoComplexSelect : public CNeoSelect {
public:
    static constexpr int16_t kMaxTerms = 4;

    explicit CNeoComplexSelect(NeoTag type, CNeoSelect* firstTerm = nullptr);
    ~CNeoComplexSelect() override;

    uint32_t GetStoredSize(const CNeoFormat* format) const override;
    void ReadSelect(CNeoStream& stream, NeoTag type, int32_t mask, NeoTag tag) override;
    void WriteSelect(CNeoStream& stream, NeoTag tag) const override;
    CNeoSelect* GetLeadSelect() override;
    NeoTag GetKind() const override { return fType; }

    // Position -1 (or any position outside the terms) appends; otherwise the terms from
    // `position` on move up one place. The select owns the term from then on. A fifth term is
    // refused with CException -50: a combination never holds more than four.
    void AddTerm(CNeoSelect* term, int16_t position = -1);
    // Takes term `position` (-1: the last) out without destroying it and returns it.
    CNeoSelect* RemoveTerm(int16_t position = -1);
    void SwapTerms(int16_t i, int16_t j);
    int16_t GetTermCount() const { return fTermCount; }
    CNeoSelect* GetTerm(int16_t i) const { return i >= 0 && i < fTermCount ? fTerms[i] : nullptr; }
    bool GetReorder() const { return fReorder; }
    void SetReorder(bool reorder) { fReorder = reorder; }

protected:
    void CopyTermsTo(CNeoComplexSelect* other) const;

    CNeoSelect* fTerms[kMaxTerms] = {};
    int16_t fTermCount = 0;
};

class CNeoOrSelect : public CNeoComplexSelect {
public:
    explicit CNeoOrSelect(CNeoSelect* firstTerm = nullptr);
    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    CNeoSelect* Copy() const override;
};

class CNeoAndSelect : public CNeoComplexSelect {
public:
    explicit CNeoAndSelect(CNeoSelect* firstTerm = nullptr);
    int16_t Compare(CNeoPersist* target, int16_t index, int16_t& relation) override;
    bool CompareValues(const NeoEntryValues& entry, int16_t& relation, int16_t& match) override;
    CNeoAndSelect* AsAndSelect() override { return this; }
    CNeoSelect* Copy() const override;

    // The number of leading terms that the chosen index serves: the relation reported follows
    // them, the other terms only filter.
    int16_t GetPrefixCount() const { return fPrefixCount; }
    void SetPrefixCount(int16_t count) { fPrefixCount = count; }

private:
    int16_t fPrefixCount = 0;
};
