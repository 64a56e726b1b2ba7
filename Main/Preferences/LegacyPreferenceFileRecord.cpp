/*
 * Keeps the preferences as one fixed-size block of bytes, with each value reached by its offset.
 * In memory the numbers are in the machine's own byte order; FromFileBytes and ToFileBytes convert
 * from and to the big-endian file form, so the other methods must run between those two. Texts are
 * a length byte followed by their characters. SetFactoryDefaults fills a new record and
 * RepairValues completes one that was read. PublishTo and CollectFrom carry part of the fields to
 * the shared LegacyPreferenceValues and back, and must mirror each other.
 */
#include "Main/Preferences/LegacyPreferenceFileRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Every 16-bit and 32-bit field of the record, reserved ones included: offset, count, width.
struct MultiByteField {
    // A run of equal values starts at offset: {24, 4, 2} covers bytes 24 to 31 as four separate
    // 16-bit values.
    std::uint16_t offset;
    std::uint8_t count;
    std::uint8_t width;
};

// ByteSwapped reverses just what is listed here, so single bytes and texts are left out on
// purpose. A number missing from the table would be misread on a little-endian machine, and one
// listed twice would be turned back again. The width matters as much as the offset: two 16-bit
// values entered as one 32-bit value would change places.
constexpr MultiByteField kMultiByteFields[] = {
    {0, 1, 4}, // version
    {4, 1, 2}, // reserved
    {6, 1, 2}, // speakTicksPerBase
    {8, 1, 2}, // reserved
    {10, 1, 2}, // reserved
    {12, 1, 2}, // playWelcomeSound
    {14, 1, 2}, // marginTop
    {16, 1, 2}, // marginLeft
    {18, 1, 2}, // marginBottom
    {20, 1, 2}, // marginRight
    {22, 1, 2}, // marginGutter
    {24, 4, 2}, // multiTraceFrame
    {32, 1, 2}, // useMultiTraceFrame
    {144, 1, 2}, // cellLineSpacing
    {146, 1, 2}, // cellGroupSize
    {148, 1, 2}, // cellUpperCase
    {150, 1, 2}, // cellBasesPerLine
    {152, 1, 2}, // cellFontSize
    {826, 1, 2}, // reserved
    {828, 1, 4}, // reserved
    {1092, 1, 2}, // aminoAcidNameStyle
    {1094, 1, 4}, // motifColorCommand
    {1098, 1, 4}, // reserved
    {1102, 1, 2}, // motifLowerCase
    {1104, 1, 2}, // motifUnderline
    {1106, 4, 2}, // reserved
    {1114, 1, 4}, // defaultFeatureColorCommand
    {1118, 1, 4}, // defaultFeatureShapeCommand
    {1122, 1, 2}, // defaultFeatureFlagA
    {1124, 1, 2}, // defaultFeatureFlagB
    {1126, 6, 2}, // reserved
    {1138, 1, 2}, // lastPreferenceCategory
    {1140, 2, 2}, // preferencesWindowTopLeft
    {1144, 1, 4}, // reserved
    {1148, 1, 2}, // chromatogramOptionA
    {1150, 1, 2}, // contigChromatogramMode
    {1152, 1, 2}, // chromatogramOptionB
    {1154, 1, 2}, // contigChromatogramOption
    {1156, 1, 2}, // chromatogramOptionC
    {1158, 2, 2}, // reserved
    {1162, 1, 4}, // reserved
    {1166, 1, 4}, // reserved
    {1170, 2, 2}, // reserved
    {1174, 1, 2}, // keepReservedBlock
    {1176, 6, 4}, // reserved block
    {1200, 5, 2}, // reserved
    {1210, 1, 2}, // confirmationChoice
    {1212, 4, 2}, // contigEditorBounds
    {1220, 1, 2}, // useContigEditorBounds
    {1222, 2, 2}, // reserved
    {1226, 1, 2}, // chromatogramOptionD
    {1228, 1, 2}, // chromatogramOptionE
    {1230, 2, 2}, // reserved
    {1234, 1, 2}, // fileFormatFlag3
    {1236, 1, 2}, // fileFormatChoice
    {1238, 1, 4}, // customCreator
    {1274, 1, 2}, // textCreatorChoice
    {1276, 1, 2}, // reserved
    {1278, 1, 2}, // exportFormatCode
    {1280, 1, 2}, // fileFormatFlag2
    {1282, 1, 2}, // fileFormatFlag4
    {1284, 1, 2}, // fileFormatFlag6
    {1286, 1, 2}, // cellDisplayMode
    {1288, 3, 2}, // reserved
    {1298, 3, 2}, // reserved
    {1304, 1, 2}, // autoSaveOn
    {1306, 1, 4}, // autoSaveIntervalTicks
    {1310, 1, 4}, // autoSaveIdleTicks
    {1318, 1, 4}, // finderModeCommand
    {1322, 1, 2}, // headerModeA
    {1324, 1, 2}, // headerModeB
    {1326, 1, 2}, // headerModeC
    {1328, 1, 2}, // reserved
    {1354, 1, 2}, // reserved
    {1364, 1, 2}, // chromatogramOptionF
    {1366, 1, 2}, // chromatogramOptionG
    {1368, 1, 2}, // openKeyOnCommand10071
    {1370, 1, 2}, // textOption
    {1372, 1, 2}, // fileFormatFlag1
    {1374, 2, 2}, // reserved
    {1378, 1, 2}, // autoSaveMode
    {1380, 2, 2}, // reserved
    {1384, 1, 2}, // autoSaveAsk
    {1386, 1, 2}, // reserved
    {1408, 12, 4}, // trimValues
    {1464, 1, 2}, // heterozygoteThreshold
    {1694, 1, 4}, // lastLabelColor
    {1698, 7, 4}, // labelColors
    {1726, 3, 4}, // reserved
    {1738, 1, 2}, // reserved
    {1774, 1, 2}, // trimViewOption
    {1776, 1, 2}, // openPreferencesAtStartup
    {1778, 1, 2}, // writeSessionLog
    {1942, 1, 2}, // orfOptionB
    {1944, 1, 2}, // orfOptionC
    {1946, 1, 2}, // minimumOrfLength
    {1948, 1, 4}, // sequenceDisplayBits
    {1952, 1, 4}, // overviewLayoutBits
    {1960, 1, 4}, // scfVersion
    {1970, 2, 4}, // trimExtraValues
    {1980, 2, 4}, // trimFinalValues
    {1992, 1, 2}, // editorFontSize
    {2060, 1, 4}, // defaultDatabaseKind
    {2066, 22, 4}, // aminoAcidCodes
    {2156, 6, 4}, // importFileCreators
    {2180, 6, 4}, // importFileTypes
    {2204, 1, 2}, // fileFormatFlag5
    {2206, 4, 4}, // recentGenomeSizes
    {2234, 12, 2}, // reserved
    {2258, 1, 2}, // fileFormatFlag7
    {2260, 1, 2}, // reserved
    {2262, 1, 4}, // xmlLength
};

} // namespace

// Copies the bytes because a value in the block need not be aligned for direct access. The result
// is in the machine's byte order, and the caller must keep both bytes inside the record.
std::int16_t LegacyPreferenceFileRecord::Int16(std::size_t offset) const
{
    std::int16_t value = 0;
    std::memcpy(&value, &bytes[offset], 2);
    return value;
}

void LegacyPreferenceFileRecord::SetInt16(std::size_t offset, std::int16_t value)
{
    std::memcpy(&bytes[offset], &value, 2);
}

// Several 32-bit fields start at offsets not divisible by four, such as 1094 and 1306, so the copy
// is needed here too.
std::int32_t LegacyPreferenceFileRecord::Int32(std::size_t offset) const
{
    std::int32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

void LegacyPreferenceFileRecord::SetInt32(std::size_t offset, std::int32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}

// The stored length is held to the capacity, so a damaged length byte cannot pull in the fields
// that follow: a length of 200 in a field for 31 gives 31 characters.
std::string LegacyPreferenceFileRecord::Text(std::size_t offset, std::size_t capacity) const
{
    const std::size_t length = std::min<std::size_t>(bytes[offset], capacity);
    return std::string(reinterpret_cast<const char*>(&bytes[offset + 1]), length);
}

// The field takes capacity + 1 bytes, and all of them are cleared first so that nothing of a
// longer old text remains. "Contig" with capacity 31 becomes the byte 6, six letters and 25 zeros.
// Longer text is cut. The capacity must not exceed 255, since the length is kept in one byte.
void LegacyPreferenceFileRecord::SetText(std::size_t offset, std::size_t capacity, const std::string& text)
{
    const std::size_t length = std::min(text.size(), capacity);
    std::fill_n(&bytes[offset], capacity + 1, std::uint8_t(0));
    bytes[offset] = std::uint8_t(length);
    std::memcpy(&bytes[offset + 1], text.data(), length);
}

// Returns a copy with each listed number reversed in place, the second value of the run at 1408
// being bytes 1412 to 1415. Applying it twice gives the first record again, which is why one
// method serves both reading and writing.
LegacyPreferenceFileRecord LegacyPreferenceFileRecord::ByteSwapped() const
{
    LegacyPreferenceFileRecord swapped = *this;
    for (const MultiByteField& field : kMultiByteFields)
        for (std::size_t i = 0; i < field.count; ++i) {
            std::uint8_t* value = &swapped.bytes[field.offset + i * field.width];
            std::reverse(value, value + field.width);
        }
    return swapped;
}

// The file form is big-endian, so a big-endian machine hands out the bytes as they are and others
// swap first. The record itself does not change.
std::array<std::uint8_t, LegacyPreferenceFileRecord::kSize> LegacyPreferenceFileRecord::ToFileBytes() const
{
    return std::endian::native == std::endian::big ? bytes : ByteSwapped().bytes;
}

// Data longer than the record is cut off; with shorter data the remaining bytes keep what a new
// record starts with. The swap comes after the copy, since it has to work on the file's bytes.
// Values are not checked here; filling in unset ones is the work of RepairValues.
LegacyPreferenceFileRecord LegacyPreferenceFileRecord::FromFileBytes(const std::uint8_t* data, std::size_t count)
{
    LegacyPreferenceFileRecord record;
    std::memcpy(record.bytes.data(), data, std::min(count, kSize));
    return std::endian::native == std::endian::big ? record : record.ByteSwapped();
}

// Clears the whole block first, so a field not set below has the default 0 or an empty text. The
// values are written in the machine's byte order, ready for use in memory.
void LegacyPreferenceFileRecord::SetFactoryDefaults()
{
    bytes.fill(0);
    SetInt32(LegacyOffset::version, std::int32_t(LegacyPreferenceFileRecord::kVersion));
    // 20 ticks per base are three bases a second, which the sound page shows as 3.
    SetInt16(LegacyOffset::speakTicksPerBase, 20);
    // The five margins lie next to each other, two bytes apart, from offset 14 to 22.
    for (std::size_t margin = 0; margin < 5; ++margin)
        SetInt16(LegacyOffset::marginTop + 2 * margin, 72);
    SetInt16(LegacyOffset::cellLineSpacing, 1);
    SetInt16(LegacyOffset::cellGroupSize, 10);
    SetInt16(LegacyOffset::cellUpperCase, 1);
    SetInt16(LegacyOffset::cellBasesPerLine, 40);
    SetInt16(LegacyOffset::cellFontSize, 12);
    SetInt32(LegacyOffset::finderModeCommand, 10109);
    SetInt16(LegacyOffset::aminoAcidNameStyle, 1);
    // In ticks, sixty to the second: 10 minutes between saves and 2 minutes idle, the same values
    // the autosave page puts in for unusable ones.
    SetInt32(LegacyOffset::autoSaveIntervalTicks, 36000);
    SetInt32(LegacyOffset::autoSaveIdleTicks, 7200);
    SetInt32(LegacyOffset::defaultFeatureColorCommand, 1030);
    SetInt32(LegacyOffset::motifColorCommand, 1030);
    // PublishTo reads this 3 as a horizontal scale of 2, and CollectFrom leaves it in place as
    // long as the scale is not changed to 1.
    SetInt16(LegacyOffset::chromatogramOptionB, 3);
    SetInt32(LegacyOffset::reserved1166, 400);
    SetByte(LegacyOffset::contigFragmentOrder, 3);
    SetByte(LegacyOffset::lowConfidence, 20);
    SetByte(LegacyOffset::highConfidence, 40);
    SetByte(LegacyOffset::confidenceRedrawFlag, 1);
    SetByte(LegacyOffset::showOptionC, 1);
    // The default names and page texts; the program's own wording. The preference manager takes
    // the page texts from the print vocabulary when the application's resources hold it; these
    // say the same.
    SetText(LegacyOffset::pageHeaderText, 255, "Page <page> of <pages>");
    SetText(LegacyOffset::pageFooterText, 255, "<date> <time>");
    SetText(LegacyOffset::spareDefaultName, 31, "Untitled");
    SetText(LegacyOffset::otherFragmentName, 31, "Fragment");
    SetText(LegacyOffset::contigName, 31, "Contig");
    SetInt32(LegacyOffset::customCreator, 0x3F3F3F3F);
    SetText(LegacyOffset::customCreatorName, 31, "Unknown Creator");
    // Four bare letters with no length byte, so SetText, which would write one, is not used.
    std::memcpy(&bytes[LegacyOffset::baseLetters], "ACGT", 4);
    SetInt16(LegacyOffset::keepReservedBlock, 1);
    const std::int32_t labelColors[7] = {4, 5, 3, 6, 2, 7, 0};
    for (std::size_t label = 0; label < 7; ++label)
        SetInt32(LegacyOffset::labelColors + 4 * label, labelColors[label]);
}

// Completes a record that was read, mostly by taking 0 for "not set". It compares numbers in the
// machine's byte order, so it belongs after FromFileBytes. Running it a second time changes
// nothing more.
void LegacyPreferenceFileRecord::RepairValues()
{
    if (Int32(LegacyOffset::reserved1166) == 0)
        SetInt32(LegacyOffset::reserved1166, 400);
    // Bounds that are not in use are wiped, all four 16-bit values, so stale ones cannot come back
    // when the flag is set later.
    if (Int16(LegacyOffset::useContigEditorBounds) == 0)
        std::fill_n(&bytes[LegacyOffset::contigEditorBounds], 8, std::uint8_t(0));
    if (Int32(LegacyOffset::customCreator) == 0) {
        SetInt32(LegacyOffset::customCreator, 0x3F3F3F3F);
        SetText(LegacyOffset::customCreatorName, 31, "Unknown Creator");
    }
    if (bytes[LegacyOffset::baseLetters] == 0)
        std::memcpy(&bytes[LegacyOffset::baseLetters], "ACGT", 4);
    // Brings the style into 1 to 3: an unset 0 becomes 1, and a 7 becomes 3.
    SetInt16(LegacyOffset::aminoAcidNameStyle, std::int16_t(std::clamp<std::int16_t>(Int16(LegacyOffset::aminoAcidNameStyle), 1, 3)));
    // This group is filled in once per record. The flag is set with it, so a value the user later
    // sets to 0 or switches off stays that way, unlike the fields below, where a 0 is replaced on
    // each run.
    if (Byte(LegacyOffset::trimDefaultsApplied) == 0) {
        SetByte(LegacyOffset::trimDefaultsApplied, 1);
        for (const std::size_t flag : {1399, 1401, 1402, 1404, 1968, 1979})
            SetByte(flag, 1);
        // Offsets within the run of twelve 32-bit values that starts at 1408. The ones at 1416 and
        // 1440 are not set here and keep what the record holds.
        const std::pair<std::size_t, std::int32_t> values[] = {{1408, 25}, {1412, 3}, {1420, 25}, {1424, 3},
                                                               {1428, 100}, {1432, 25}, {1436, 3}, {1444, 3}};
        for (const auto& [offset, value] : values)
            SetInt32(offset, value);
        SetByte(LegacyOffset::heterozygoteOptionB, 1);
        SetInt16(LegacyOffset::headerModeC, 2);
    }
    // The last two values of the same run are tested outside the one-time group, so they are also
    // filled in where trimDefaultsApplied was already set.
    if (Int32(1448) == 0)
        SetInt32(1448, 20);
    if (Int32(1452) == 0)
        SetInt32(1452, 25);
    // The first value speaks for all three: when it is 0, the number at 1974 and the single byte
    // at 1978 are replaced too, whatever they held. The group at 1980 works the same way.
    if (Int32(1970) == 0) {
        SetInt32(1970, 25);
        SetInt32(1974, 3);
        SetByte(1978, 25);
    }
    if (Int32(1980) == 0) {
        SetInt32(1980, 25);
        SetInt32(1984, 3);
        SetByte(1988, 25);
    }
    if (Int16(LegacyOffset::editorFontSize) == 0)
        SetInt16(LegacyOffset::editorFontSize, 9);
    // The byte at the start of a text is its length, so 0 means that no font name is stored.
    if (Byte(LegacyOffset::editorFontName) == 0)
        SetText(LegacyOffset::editorFontName, 63, "Monaco");
}

// Packs four settings into one byte: the colour 0 to 7 in bits 0 to 2, flag A in bit 3, the shape
// 1 to 3 in bits 4 and 5, flag B in bit 7; bit 6 stays clear. Colour command 1032, shape command
// 3762 and flag A give 2 + 8 + 32, or 0x2A. A command outside its range leaves its bits 0.
std::uint8_t LegacyPreferenceFileRecord::GetDefaultFeatureStyle() const
{
    const std::int32_t colorCommand = Int32(LegacyOffset::defaultFeatureColorCommand);
    std::uint8_t style = (colorCommand >= 1030 && colorCommand <= 1037) ? std::uint8_t(colorCommand - 1030) : 0;
    if (Int16(LegacyOffset::defaultFeatureFlagA))
        style |= 0x08;
    const std::int32_t shape = Int32(LegacyOffset::defaultFeatureShapeCommand);
    if (shape >= 3761 && shape <= 3763)
        style |= std::uint8_t((shape - 3760) << 4);
    if (Int16(LegacyOffset::defaultFeatureFlagB))
        style |= 0x80;
    return style;
}

// Copies the shared part of the record into values and changes nothing in the record. Each
// assignment has its counterpart in CollectFrom; a field handled in one only would be lost or go
// stale on the way round.
void LegacyPreferenceFileRecord::PublishTo(LegacyPreferenceValues& values) const
{
    values.lowConfidence = Byte(LegacyOffset::lowConfidence);
    values.highConfidence = Byte(LegacyOffset::highConfidence);
    values.aminoAcidNameStyle = Int16(LegacyOffset::aminoAcidNameStyle);
    values.headerModeA = Int16(LegacyOffset::headerModeA);
    values.headerModeB = Int16(LegacyOffset::headerModeB);
    values.headerModeC = Int16(LegacyOffset::headerModeC);
    values.lastLabelText = Text(LegacyOffset::lastLabelText, kLabelTextLimit);
    values.lastLabelColor = Int32(LegacyOffset::lastLabelColor);
    for (std::size_t label = 0; label < 7; ++label) {
        // The names lie 20 bytes apart, length byte included, so kLabelTextLimit must not exceed
        // 19, or storing one label would clear the start of the next.
        values.labelNames[label] = Text(LegacyOffset::labelNames + 20 * label, kLabelTextLimit);
        values.labelColors[label] = Int32(LegacyOffset::labelColors + 4 * label);
    }
    values.lastVectorName = Text(LegacyOffset::lastVectorName, kVectorNameLimit);
    values.orfMode = Byte(LegacyOffset::orfOptionA);
    values.orfMinimumStartToStop = Int16(LegacyOffset::orfOptionB);
    values.orfMinimumStopToStop = Int16(LegacyOffset::orfOptionC);
    values.minimumOrfLength = Int16(LegacyOffset::minimumOrfLength);
    // The heterozygote dialog's switches 0, 1, 3 and 4 are options A, B, C and D.
    values.heterozygoteThreshold = Int16(LegacyOffset::heterozygoteThreshold);
    values.revertMarkedBases = Byte(LegacyOffset::heterozygoteOptionA);
    values.revertNBases = Byte(LegacyOffset::heterozygoteOptionB);
    values.heterozygoteRangeOnly = Byte(LegacyOffset::heterozygoteOptionC);
    values.revertAmbiguityOnly = Byte(LegacyOffset::heterozygoteOptionD);
    values.traceSize = Int16(LegacyOffset::chromatogramOptionF);
    values.tracePatternMode = Int16(LegacyOffset::chromatogramOptionA) != 0;
    // Stored the other way round from its neighbours: 0 means the complement colours are on, so a
    // cleared record has them on.
    values.traceComplementColours = Int16(LegacyOffset::chromatogramOptionC) == 0;
    values.traceCalledBasesHidden = Int16(LegacyOffset::chromatogramOptionD) != 0;
    values.traceZoomShown = Int16(LegacyOffset::chromatogramOptionE) != 0;
    values.tracePlainLetters = Int16(LegacyOffset::chromatogramOptionG) != 0;
    // Only a stored 1 gives scale 1; the factory 3, a 2 and an unset 0 all give 2.
    values.traceHorizontalScale = Int16(LegacyOffset::chromatogramOptionB) == 1 ? 1 : 2;
    values.multiTraceColumns = Int16(LegacyOffset::contigChromatogramMode);
    values.multiTraceFollowHint = Int16(LegacyOffset::contigChromatogramOption) != 0;
    for (std::size_t side = 0; side < 4; ++side)
        values.multiTraceFrame[side] = Int16(LegacyOffset::multiTraceFrame + 2 * side);
    values.useMultiTraceFrame = Int16(LegacyOffset::useMultiTraceFrame) != 0;
    // The cast changes only the type; all 32 bits pass through, the top one included.
    values.overviewOptionsWord = std::uint32_t(Int32(LegacyOffset::overviewLayoutBits));
    values.findAlsoInReference = Byte(LegacyOffset::findTextOption) != 0;
    values.selectItemsCaseSensitive = Byte(LegacyOffset::findFragmentsOptions) != 0;
    values.selectItemsAllDaysSince = Byte(LegacyOffset::findFragmentsOptions + 1) != 0;
    for (std::size_t entry = 0; entry < values.aminoAcidCodes.size() / 4; ++entry) {
        // The codes are swapped in the file as 32-bit words, so their bytes lie reversed in memory
        // on a little-endian machine and cannot be copied straight across. Shifting takes the high
        // byte first on either kind: 0x41424344 gives 0x41, 0x42, 0x43, 0x44.
        const auto word = std::uint32_t(Int32(LegacyOffset::aminoAcidCodes + 4 * entry));
        for (std::size_t byte = 0; byte < 4; ++byte)
            values.aminoAcidCodes[4 * entry + byte] = std::uint8_t(word >> (24 - 8 * byte));
    }
}

// Writes back just the fields that PublishTo hands out; the rest of the record stays as it was. It
// therefore has to be called on the loaded record, before ToFileBytes, and not on a blank one,
// which would lose the other settings.
void LegacyPreferenceFileRecord::CollectFrom(const LegacyPreferenceValues& values)
{
    SetByte(LegacyOffset::lowConfidence, values.lowConfidence);
    SetByte(LegacyOffset::highConfidence, values.highConfidence);
    SetInt16(LegacyOffset::aminoAcidNameStyle, values.aminoAcidNameStyle);
    SetInt16(LegacyOffset::headerModeA, values.headerModeA);
    SetInt16(LegacyOffset::headerModeB, values.headerModeB);
    SetInt16(LegacyOffset::headerModeC, values.headerModeC);
    SetText(LegacyOffset::lastLabelText, kLabelTextLimit, values.lastLabelText);
    SetInt32(LegacyOffset::lastLabelColor, values.lastLabelColor);
    for (std::size_t label = 0; label < 7; ++label) {
        // SetText cuts a name that is too long and clears the rest of its slot, so a shorter name
        // leaves nothing of the old one behind.
        SetText(LegacyOffset::labelNames + 20 * label, kLabelTextLimit, values.labelNames[label]);
        SetInt32(LegacyOffset::labelColors + 4 * label, values.labelColors[label]);
    }
    SetText(LegacyOffset::lastVectorName, kVectorNameLimit, values.lastVectorName);
    SetByte(LegacyOffset::orfOptionA, values.orfMode);
    SetInt16(LegacyOffset::orfOptionB, values.orfMinimumStartToStop);
    SetInt16(LegacyOffset::orfOptionC, values.orfMinimumStopToStop);
    SetInt16(LegacyOffset::minimumOrfLength, values.minimumOrfLength);
    SetInt16(LegacyOffset::heterozygoteThreshold, values.heterozygoteThreshold);
    SetByte(LegacyOffset::heterozygoteOptionA, values.revertMarkedBases);
    SetByte(LegacyOffset::heterozygoteOptionB, values.revertNBases);
    SetByte(LegacyOffset::heterozygoteOptionC, values.heterozygoteRangeOnly);
    SetByte(LegacyOffset::heterozygoteOptionD, values.revertAmbiguityOnly);
    SetInt16(LegacyOffset::chromatogramOptionF, values.traceSize);
    SetInt16(LegacyOffset::chromatogramOptionA, values.tracePatternMode ? 1 : 0);
    // Turned round again to match PublishTo: complement colours on are stored as 0.
    SetInt16(LegacyOffset::chromatogramOptionC, values.traceComplementColours ? 0 : 1);
    SetInt16(LegacyOffset::chromatogramOptionD, values.traceCalledBasesHidden ? 1 : 0);
    SetInt16(LegacyOffset::chromatogramOptionE, values.traceZoomShown ? 1 : 0);
    SetInt16(LegacyOffset::chromatogramOptionG, values.tracePlainLetters ? 1 : 0);
    // The record's default 3 means two pixels per sample as 2 does; a 3 stays a 3.
    if ((Int16(LegacyOffset::chromatogramOptionB) == 1) != (values.traceHorizontalScale == 1))
        SetInt16(LegacyOffset::chromatogramOptionB, values.traceHorizontalScale == 1 ? 1 : 2);
    SetInt16(LegacyOffset::contigChromatogramMode, values.multiTraceColumns);
    SetInt16(LegacyOffset::contigChromatogramOption, values.multiTraceFollowHint ? 1 : 0);
    for (std::size_t side = 0; side < 4; ++side)
        SetInt16(LegacyOffset::multiTraceFrame + 2 * side, values.multiTraceFrame[side]);
    SetInt16(LegacyOffset::useMultiTraceFrame, values.useMultiTraceFrame ? 1 : 0);
    SetInt32(LegacyOffset::overviewLayoutBits, std::int32_t(values.overviewOptionsWord));
    SetByte(LegacyOffset::findTextOption, values.findAlsoInReference ? 1 : 0);
    SetByte(LegacyOffset::findFragmentsOptions, values.selectItemsCaseSensitive ? 1 : 0);
    SetByte(LegacyOffset::findFragmentsOptions + 1, values.selectItemsAllDaysSince ? 1 : 0);
    for (std::size_t entry = 0; entry < values.aminoAcidCodes.size() / 4; ++entry) {
        // Rebuilds the word with the first code in the high byte, the reverse of the loop in
        // PublishTo: 0x41, 0x42, 0x43, 0x44 become 0x41424344. Starting from 0 for each group of
        // four keeps the groups apart.
        std::uint32_t word = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            word = word << 8 | values.aminoAcidCodes[4 * entry + byte];
        SetInt32(LegacyOffset::aminoAcidCodes + 4 * entry, std::int32_t(word));
    }
}
