// The legacy preference record as the preference file holds it: 2266 bytes, packed, every 16-bit
// and 32-bit field big-endian in the file and in the processor's order in memory. Text fields are
// length-prefixed (a length byte and up to n characters). Fields nobody uses still keep their
// place and width, so a load and a save hand them back unchanged (apart from the 16-bit field at
// 10, which every save writes as 0, and the block at 1176, cleared while keepReservedBlock is 0).
//
// The process-wide values that other subsystems read (LegacyPreferenceValues) are published from
// this record and collected back into it; the record itself is the preference manager's.
#pragma once

#include "Main/Preferences/LegacyPreferences.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace LegacyOffset {
constexpr std::size_t kVersion = 0;
constexpr std::size_t kSpeakTicksPerBase = 6;
constexpr std::size_t kSavedAsZero = 10;
constexpr std::size_t kPlayWelcomeSound = 12;
constexpr std::size_t kMarginTop = 14; // then left, bottom, right, gutter
// The multi-trace window's last frame (top, left, bottom, right) and whether it opens there, in
// the zero block after the margins: older files hold zeros there, which leave the flag off.
constexpr std::size_t kMultiTraceFrame = 24;
constexpr std::size_t kUseMultiTraceFrame = 32;
constexpr std::size_t kCellLineSpacing = 144;
constexpr std::size_t kCellGroupSize = 146;
constexpr std::size_t kCellUpperCase = 148;
constexpr std::size_t kCellBasesPerLine = 150;
constexpr std::size_t kCellFontSize = 152;
constexpr std::size_t kCellFontName = 154; // Str63
constexpr std::size_t kSpareDefaultName = 218;
constexpr std::size_t kOtherFragmentName = 250;
constexpr std::size_t kContigName = 282;
constexpr std::size_t kPageHeaderText = 314;
constexpr std::size_t kPageFooterText = 570;
constexpr std::size_t kAminoAcidNameStyle = 1092;
constexpr std::size_t kMotifColorCommand = 1094;
constexpr std::size_t kMotifLowerCase = 1102;
constexpr std::size_t kMotifUnderline = 1104;
constexpr std::size_t kDefaultFeatureColorCommand = 1114;
constexpr std::size_t kDefaultFeatureShapeCommand = 1118;
constexpr std::size_t kDefaultFeatureFlagA = 1122;
constexpr std::size_t kDefaultFeatureFlagB = 1124;
constexpr std::size_t kLastPreferenceCategory = 1138;
constexpr std::size_t kPreferencesWindowTopLeft = 1140; // vertical, then horizontal
constexpr std::size_t kChromatogramOptionB = 1152;
// The trace displays' options as the chromatogram pages use them: A pattern mode, B the
// horizontal scale (1 one pixel per sample, else two), C complement colours off (0: on), D
// called bases hidden, E the zoom percentage shown, F the trace size (1 to 4), G the plain letter
// font; the contig chromatogram mode is the multi-trace columns (0 to 4) and its option the
// following of the placement hint.
constexpr std::size_t kChromatogramOptionA = 1148;
constexpr std::size_t kContigChromatogramMode = 1150;
constexpr std::size_t kContigChromatogramOption = 1154;
constexpr std::size_t kChromatogramOptionC = 1156;
constexpr std::size_t kChromatogramOptionD = 1226;
constexpr std::size_t kChromatogramOptionE = 1228;
constexpr std::size_t kChromatogramOptionF = 1364;
constexpr std::size_t kChromatogramOptionG = 1366;
constexpr std::size_t kReserved1166 = 1166;
constexpr std::size_t kKeepReservedBlock = 1174;
constexpr std::size_t kReservedBlock = 1176;
constexpr std::size_t kContigEditorBounds = 1212;
constexpr std::size_t kUseContigEditorBounds = 1220;
constexpr std::size_t kCustomCreator = 1238;
constexpr std::size_t kCustomCreatorName = 1242;
constexpr std::size_t kBaseLetters = 1294;
constexpr std::size_t kAutoSaveOn = 1304;
constexpr std::size_t kAutoSaveIntervalTicks = 1306;
constexpr std::size_t kAutoSaveIdleTicks = 1310;
constexpr std::size_t kFeatureTagComplement = 1314;
constexpr std::size_t kFeatureTagRna = 1315;
constexpr std::size_t kFeatureTagTranslation = 1316;
constexpr std::size_t kFinderModeCommand = 1318;
constexpr std::size_t kCellDisplayMode = 1286;
constexpr std::size_t kFileFormatFlag1 = 1372; // mirror of the file-format settings' naming switch
constexpr std::size_t kHeaderModeA = 1322;
constexpr std::size_t kHeaderModeB = 1324;
constexpr std::size_t kHeaderModeC = 1326;
constexpr std::size_t kLastVectorName = 1330; // Str23
// The base displays' switches of the Display menu: A colour bases (command 10151), B motifs
// (10154), C features (10153), D the base drawing switch of command 99999.
constexpr std::size_t kShowOptionA = 1360;
constexpr std::size_t kShowOptionB = 1361;
constexpr std::size_t kShowOptionC = 1362;
constexpr std::size_t kShowOptionD = 1363;
constexpr std::size_t kOpenKeyOnCommand10071 = 1368;
constexpr std::size_t kAutoSaveMode = 1378;
constexpr std::size_t kAutoSaveAsk = 1384;
constexpr std::size_t kTrimDefaultsApplied = 1388;
constexpr std::size_t kImportTrimAll = 1389; // then short, with original, with N (8-bit each)
constexpr std::size_t kImportTrimShort = 1390;
constexpr std::size_t kImportTrimWithOriginal = 1391;
constexpr std::size_t kImportTrimWithN = 1392;
constexpr std::size_t kHeterozygoteOptionA = 1466;
constexpr std::size_t kHeterozygoteOptionB = 1467;
constexpr std::size_t kHeterozygoteOptionC = 1469;
constexpr std::size_t kHeterozygoteOptionD = 1470;
constexpr std::size_t kHeterozygoteThreshold = 1464;
constexpr std::size_t kLastLabelText = 1474;
constexpr std::size_t kLabelNames = 1494; // 7 x Str19
constexpr std::size_t kLastLabelColor = 1694;
constexpr std::size_t kLabelColors = 1698; // 7 x 32-bit
constexpr std::size_t kDefaultFeatureName = 1740; // Str31
constexpr std::size_t kRulerFlag = 1772;
constexpr std::size_t kOpenPreferencesAtStartup = 1776;
constexpr std::size_t kLegacyCommandKeyItems = 1780; // 5 x Str31, keys 6, 7, 8, 9, 0
constexpr std::size_t kOrfMode = 1940;               // orfOptionA, 8-bit
constexpr std::size_t kOrfMinimumStartToStop = 1942; // orfOptionB
constexpr std::size_t kOrfMinimumStopToStop = 1944;  // orfOptionC
constexpr std::size_t kMinimumOrfLength = 1946;
constexpr std::size_t kSequenceDisplayBits = 1948;  // the contig summary's options
constexpr std::size_t kOverviewLayoutBits = 1952;   // the contig overview's options
// The select items dialog's two switches, 8-bit each: Case Sensitive, then And All Days Since.
constexpr std::size_t kFindFragmentsOptions = 1956;
constexpr std::size_t kConfidenceRedrawFlag = 1958;
constexpr std::size_t kHighConfidence = 1965;
constexpr std::size_t kFindTextOption = 1969; // the find bases dialog's "also in the reference" switch
constexpr std::size_t kLowConfidence = 1966;
constexpr std::size_t kContigFragmentOrder = 1990;
constexpr std::size_t kEditorFontSize = 1992;
constexpr std::size_t kEditorFontName = 1994;
constexpr std::size_t kDefaultDatabaseKind = 2060;
// The amino acid abbreviations: 22 32-bit words in table order, each the three abbreviation
// characters (the first most significant) and the letter in the low byte.
constexpr std::size_t kAminoAcidCodes = 2066;
constexpr std::size_t kImportFileCreators = 2156; // 6 x 32-bit
constexpr std::size_t kImportFileTypes = 2180;    // 6 x 32-bit
constexpr std::size_t kRecentGenomeSizes = 2206;
constexpr std::size_t kReserved2260 = 2260;
constexpr std::size_t kXmlLength = 2262;
} // namespace LegacyOffset

class LegacyPreferenceFileRecord {
public:
    static constexpr std::size_t kSize = 2266;
    // A file whose record ends before this many bytes is refused as too short.
    static constexpr std::size_t kShortestAccepted = 2156;
    static constexpr std::uint32_t kVersion = 5;

    std::array<std::uint8_t, kSize> bytes{};

    std::uint8_t Byte(std::size_t offset) const { return bytes[offset]; }
    void SetByte(std::size_t offset, std::uint8_t value) { bytes[offset] = value; }
    std::int16_t Int16(std::size_t offset) const;
    void SetInt16(std::size_t offset, std::int16_t value);
    std::int32_t Int32(std::size_t offset) const;
    void SetInt32(std::size_t offset, std::int32_t value);
    // A length-prefixed text of at most `capacity` characters (Str31: 31).
    std::string Text(std::size_t offset, std::size_t capacity) const;
    void SetText(std::size_t offset, std::size_t capacity, const std::string& text);

    // The record with its 16-bit and 32-bit fields swapped between the processor's order and
    // big-endian (the swap is its own inverse).
    LegacyPreferenceFileRecord ByteSwapped() const;
    std::array<std::uint8_t, kSize> ToFileBytes() const;
    // `count` bytes of the file's start; a shorter read leaves the tail zero.
    static LegacyPreferenceFileRecord FromFileBytes(const std::uint8_t* data, std::size_t count);

    // Zero-fill and the factory values of every field.
    void SetFactoryDefaults();
    // The repairs run after every load and reset (defaults for values that were never set, clamps).
    void RepairValues();

    // The byte of new features' style: colour index in bits 0-2, flag A bit 3, shape in bits 4-5,
    // flag B bit 7.
    std::uint8_t GetDefaultFeatureStyle() const;

    // To and from the process-wide values the rest of the program reads.
    void PublishTo(LegacyPreferenceValues& values) const;
    void CollectFrom(const LegacyPreferenceValues& values);
};
