// Legacy base conversion, the trim preferences and the five legacy contig exports.
#include "BridgeGateWay/LegacyContig.h"

#include "BridgeGateWay/Exports.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"
#include "Model/Contig.h"
#include "Model/Fragment.h"
#include "Model/TrimContext.h"
#include "Utilities/Assert.h"

#include <boost/lexical_cast.hpp>

#include <memory>

namespace LegacyBases {

namespace {

// A negative confidence means that the caller has none for this base.
HXModel::Base fromLegacy(unsigned char legacy, int confidence, unsigned short peak)
{
    const bool codeIsGap = (legacy & 0x0F) == 0;
    const bool flaggedGap = (legacy & 0x10) != 0;
    // The flag and the code must agree: 0x10 is a proper gap, while 0x00 (code 0, no flag) and
    // 0x11 (flag with a code) are reported.
    HXASSERT(codeIsGap == flaggedGap, "Invalid Base: inconsistent gap definition");
    std::uint8_t bits = legacy & 0x0F;
    if (legacy & 0x80)
        bits |= HXModel::Base::EditedBit;
    // A gap gets no confidence even when the array supplies one. For example, legacy 0x81 with
    // confidence 30 keeps code 1, the edited bit and score 30, but 0x10 with 30 drops the score.
    const std::uint8_t score = (codeIsGap || confidence < 0) ? HXModel::Base::NoConfidence : std::uint8_t(confidence);
    return HXModel::Base(peak, score, bits);
}

} // namespace

HXModel::BaseContainer makeFromLegacy(unsigned char const* basesBegin, unsigned char const* basesEnd,
    unsigned char const* confidencesBegin, unsigned char const* confidencesEnd, unsigned short const* peaksBegin,
    unsigned short const* peaksEnd, bool sequencedStrand)
{
    const std::size_t n = std::size_t(basesEnd - basesBegin);
    const std::size_t q = std::size_t(confidencesEnd - confidencesBegin);
    const std::size_t p = std::size_t(peaksEnd - peaksBegin);
    // Which arrays to combine: peaks alone, confidences alone, both, or the bases alone. Arrays
    // whose count differs from the bases' are ignored, and peaks too when the confidences differ.
    const bool usePeaks = (q == 0 && p == n) || (p == n && q == n);
    // Peaks of a wrong count also rule out the confidences. With 100 bases, 100 confidences and no
    // peaks, the confidences are used; with 100 confidences and 50 peaks, neither array is, and
    // only the bases remain.
    const bool useConfidences = q == n && (p == 0 || p == n);
    HXModel::BaseContainer::Bases bases;
    bases.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        bases.push_back(fromLegacy(basesBegin[i], useConfidences ? confidencesBegin[i] : -1, usePeaks ? peaksBegin[i] : 0));
    // When the data itself shows its strand, the container works the strand out and the argument
    // serves only as a cross-check. Otherwise the argument is the sole source and is passed on
    // below.
    if (HXModel::BaseContainer::canDiscriminateSequencedStrandData(bases)) {
        HXASSERT(HXModel::BaseContainer::isSequencedStrandData(bases) == sequencedStrand, "Inconsistent strandedness");
        return HXModel::BaseContainer(bases);
    }
    return HXModel::BaseContainer(bases, sequencedStrand);
}

} // namespace LegacyBases

namespace {

// Reads a preference and converts it; an unreadable one is rewritten with its default.
template <class Value, class Convert>
Value preference(const char* key, const std::string& defaultText, Value defaultValue, Convert convert)
{
    // A failed read and a failed conversion are handled alike: "abc" for a trim limit makes
    // lexical_cast throw, "50" is written back and 50 is returned.
    try {
        return convert(PersistentPreferences::read(key, defaultText));
    } catch (const std::exception&) {
        // Repairing the stored value is best effort. If the write fails too, the caller still gets
        // its default and the next read tries again.
        try {
            PersistentPreferences::write(key, defaultText);
        } catch (const std::exception&) {
        }
        return defaultValue;
    }
}

} // namespace

int ApplicationPreferences::trim5primeMax() const
{
    return preference("EvidenceBasedEndsTrim5primeMax", defaultStringEvidenceBasedEndsTrim5primeMax(),
        defaultEvidenceBasedEndsTrim5primeMax(), [](const std::string& text) { return boost::lexical_cast<int>(text); });
}

int ApplicationPreferences::trim3primeMax() const
{
    return preference("EvidenceBasedEndsTrim3primeMax", defaultStringEvidenceBasedEndsTrim3primeMax(),
        defaultEvidenceBasedEndsTrim3primeMax(), [](const std::string& text) { return boost::lexical_cast<int>(text); });
}

bool ApplicationPreferences::trimIsStrandSensitive() const
{
    return preference("EvidenceBasedEndsTrimIsStrandSensitive", defaultStringEvidenceBasedEndsTrimIsStrandSensitive(),
        defaultEvidenceBasedEndsTrimIsStrandSensitive(), [](const std::string& text) {
            // The match is exact, so "true" or "01" falls through to the throw, which makes
            // preference() write "0" and return false.
            if (text == "1" || text == "+1")
                return true;
            if (text == "0" || text == "+0" || text == "-0")
                return false;
            throw std::invalid_argument("not a flag: " + text);
        });
}

namespace {

// Staging area for one fragment: beginFragment fills in the description, fragmentSetBases the
// bases, and addToContig turns both into a model fragment.
struct FragmentData {
    std::string name;
    bool sequencedStrand = true;
    bool reference = false;
    HXModel::BaseContainer bases;
};

// The one contig under construction, shared by the exports below and kept between calls, so
// contigs have to be built one after another.
std::unique_ptr<HXModel::Contig>& currentContigPtr()
{
    static std::unique_ptr<HXModel::Contig> contig;
    return contig;
}

FragmentData& fd()
{
    static FragmentData staged;
    return staged;
}

} // namespace

void beginContig(const char* name)
{
    auto contig = std::make_unique<HXModel::Contig>();
    contig->setName(name ? name : "", false);
    // The new contig is complete before it replaces and destroys the previous one, so an exception
    // above leaves the old contig in place.
    currentContigPtr() = std::move(contig);
}

void beginFragment(const char* name, bool sequencedStrand, bool reference)
{
    // Every staged field is set again, so nothing carries over from the previous fragment; without
    // a later fragmentSetBases the fragment has no bases.
    fd().name = name ? name : "";
    fd().sequencedStrand = sequencedStrand;
    fd().reference = reference;
    fd().bases = HXModel::BaseContainer();
}

void fragmentSetBases(unsigned char const* basesBegin, unsigned char const* basesEnd, unsigned char const* confidencesBegin,
    unsigned char const* confidencesEnd, unsigned short const* peaksBegin, unsigned short const* peaksEnd)
{
    // Uses the strand staged by beginFragment, which therefore has to be called first; calling it
    // afterwards would also clear these bases.
    fd().bases = LegacyBases::makeFromLegacy(basesBegin, basesEnd, confidencesBegin, confidencesEnd, peaksBegin, peaksEnd,
        fd().sequencedStrand);
}

void addToContig(int contigOffset)
{
    // Outside the contract without beginContig: a contig is made rather than crashing.
    if (!currentContigPtr())
        beginContig("");
    HXModel::BaseContainer bases = std::move(fd().bases);
    // A moved-from container has no promised content, so it is replaced by an empty one. A second
    // addToContig without new bases then adds an empty fragment under the same name.
    fd().bases = HXModel::BaseContainer();
    auto fragment = std::make_unique<HXModel::Fragment>(bases);
    fragment->setName(fd().name, false);
    fragment->setIsReferenceSequence(fd().reference);
    // release() keeps the unique_ptr from deleting the fragment on return, since the contig is
    // handed the object itself by reference.
    currentContigPtr()->push_back(*fragment.release(), contigOffset);
}

void evidenceBasedEndsTrim(void (*callback)(int, int))
{
    if (!currentContigPtr() || !callback)
        return; // outside the contract: nothing to trim or nobody to tell
    // The limits are read anew for each trim, so a changed preference takes effect without
    // rebuilding the contig.
    const ApplicationPreferences preferences;
    const int max5p = preferences.trim5primeMax();
    const int max3p = preferences.trim3primeMax();
    const HXModel::TrimContext context(max5p, max3p);
    const bool strandSensitive = preferences.trimIsStrandSensitive();
    // The callback is a plain function pointer, so the lambda unpacks each interval into two ints
    // for it. The contig stays current afterwards, until the next beginContig.
    currentContigPtr()->evidenceBasedEndsTrim(
        [callback](const HXUtilities::Intervals::Interval& kept) { callback(kept.beginIndex(), kept.endIndex()); }, context,
        strandSensitive);
}
