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
constexpr std::size_t version = 0;
constexpr std::size_t speakTicksPerBase = 6;
constexpr std::size_t savedAsZero = 10;
constexpr std::size_t playWelcomeSound = 12;
constexpr std::size_t marginTop = 14; // then left, bottom, right, gutter
// The multi-trace window's last frame (top, left, bottom, right) and whether it opens there, in
// the zero block after the margins: older files hold zeros there, which leave the flag off.
constexpr std::size_t multiTraceFrame = 24;
constexpr std::size_t useMultiTraceFrame = 32;
constexpr std::size_t cellLineSpacing = 144;
constexpr std::size_t cellGroupSize = 146;
constexpr std::size_t cellUpperCase = 148;
constexpr std::size_t cellBasesPerLine = 150;
constexpr std::size_t cellFontSize = 152;
constexpr std::size_t cellFontName = 154; // Str63
constexpr std::size_t spareDefaultName = 218;
constexpr std::size_t otherFragmentName = 250;
constexpr std::size_t contigName = 282;
constexpr std::size_t pageHeaderText = 314;
constexpr std::size_t pageFooterText = 570;
constexpr std::size_t soundsFileName = 832; // Str255; empty: the application's own sounds file
constexpr std::size_t aminoAcidNameStyle = 1092;
constexpr std::size_t motifColorCommand = 1094;
constexpr std::size_t motifLowerCase = 1102;
constexpr std::size_t motifUnderline = 1104;
constexpr std::size_t defaultFeatureColorCommand = 1114;
constexpr std::size_t defaultFeatureShapeCommand = 1118;
constexpr std::size_t defaultFeatureFlagA = 1122;
constexpr std::size_t defaultFeatureFlagB = 1124;
constexpr std::size_t lastPreferenceCategory = 1138;
constexpr std::size_t preferencesWindowTopLeft = 1140; // vertical, then horizontal
constexpr std::size_t chromatogramOptionB = 1152;
// The trace displays' options as the chromatogram pages use them: A pattern mode, B the
// horizontal scale (1 one pixel per sample, else two), C complement colours off (0: on), D
// called bases hidden, E the zoom percentage shown, F the trace size (1 to 4), G the plain letter
// font; the contig chromatogram mode is the multi-trace columns (0 to 4) and its option the
// following of the placement hint.
constexpr std::size_t chromatogramOptionA = 1148;
constexpr std::size_t contigChromatogramMode = 1150;
constexpr std::size_t contigChromatogramOption = 1154;
constexpr std::size_t chromatogramOptionC = 1156;
constexpr std::size_t chromatogramOptionD = 1226;
constexpr std::size_t chromatogramOptionE = 1228;
constexpr std::size_t chromatogramOptionF = 1364;
constexpr std::size_t chromatogramOptionG = 1366;
constexpr std::size_t reserved1166 = 1166;
constexpr std::size_t keepReservedBlock = 1174;
constexpr std::size_t reservedBlock = 1176;
constexpr std::size_t contigEditorBounds = 1212;
constexpr std::size_t useContigEditorBounds = 1220;
// The file-format settings' mirror: switches 1 to 9 (16-bit, apart from the 8-bit 8 and 9), the
// two-way choice, the text creator choice, the export format code and the SCF version.
constexpr std::size_t fileFormatFlag2 = 1280;
constexpr std::size_t fileFormatFlag3 = 1234;
constexpr std::size_t fileFormatFlag4 = 1282;
constexpr std::size_t fileFormatFlag5 = 2204;
constexpr std::size_t fileFormatFlag6 = 1284;
constexpr std::size_t fileFormatFlag7 = 2258;
constexpr std::size_t fileFormatFlag8 = 1964;
constexpr std::size_t fileFormatFlag9 = 2154;
constexpr std::size_t fileFormatChoice = 1236;
constexpr std::size_t textCreatorChoice = 1274;
constexpr std::size_t exportFormatCode = 1278;
constexpr std::size_t scfVersion = 1960;
constexpr std::size_t customCreator = 1238;
constexpr std::size_t customCreatorName = 1242;
constexpr std::size_t baseLetters = 1294;
constexpr std::size_t autoSaveOn = 1304;
constexpr std::size_t autoSaveIntervalTicks = 1306;
constexpr std::size_t autoSaveIdleTicks = 1310;
constexpr std::size_t featureTagComplement = 1314;
constexpr std::size_t featureTagRna = 1315;
constexpr std::size_t featureTagTranslation = 1316;
constexpr std::size_t finderModeCommand = 1318;
constexpr std::size_t cellDisplayMode = 1286;
constexpr std::size_t fileFormatFlag1 = 1372; // mirror of the file-format settings' naming switch
constexpr std::size_t headerModeA = 1322;
constexpr std::size_t headerModeB = 1324;
constexpr std::size_t headerModeC = 1326;
constexpr std::size_t lastVectorName = 1330; // Str23
// The base displays' switches of the Display menu: A colour bases (command 10151), B motifs
// (10154), C features (10153), D the base drawing switch of command 99999.
constexpr std::size_t showOptionA = 1360;
constexpr std::size_t showOptionB = 1361;
constexpr std::size_t showOptionC = 1362;
constexpr std::size_t showOptionD = 1363;
constexpr std::size_t openKeyOnCommand10071 = 1368;
constexpr std::size_t autoSaveMode = 1378;
constexpr std::size_t autoSaveAsk = 1384;
constexpr std::size_t trimDefaultsApplied = 1388;
constexpr std::size_t importTrimAll = 1389; // then short, with original, with N (8-bit each)
constexpr std::size_t importTrimShort = 1390;
constexpr std::size_t importTrimWithOriginal = 1391;
constexpr std::size_t importTrimWithN = 1392;
// The mirror of the trim settings' first phase: 8 flag bytes and 12 32-bit values, then the
// extra flag, two values and two bytes, and the final two values and byte.
constexpr std::size_t trimFlags = 1398;
constexpr std::size_t trimValues = 1408;
constexpr std::size_t trimExtraFlag = 1968;
constexpr std::size_t trimExtraValues = 1970;
constexpr std::size_t trimExtraBytes = 1978;
constexpr std::size_t trimFinalValues = 1980;
constexpr std::size_t trimFinalByte = 1988;
constexpr std::size_t heterozygoteOptionA = 1466;
constexpr std::size_t heterozygoteOptionB = 1467;
constexpr std::size_t heterozygoteOptionC = 1469;
constexpr std::size_t heterozygoteOptionD = 1470;
constexpr std::size_t heterozygoteThreshold = 1464;
constexpr std::size_t lastLabelText = 1474;
constexpr std::size_t labelNames = 1494; // 7 x Str19
constexpr std::size_t lastLabelColor = 1694;
constexpr std::size_t labelColors = 1698; // 7 x 32-bit
constexpr std::size_t defaultFeatureName = 1740; // Str31
constexpr std::size_t rulerFlag = 1772;
constexpr std::size_t openPreferencesAtStartup = 1776;
constexpr std::size_t legacyCommandKeyItems = 1780; // 5 x Str31, keys 6, 7, 8, 9, 0
constexpr std::size_t orfOptionA = 1940;               // orfOptionA, 8-bit
constexpr std::size_t orfOptionB = 1942; // orfOptionB
constexpr std::size_t orfOptionC = 1944;  // orfOptionC
constexpr std::size_t minimumOrfLength = 1946;
constexpr std::size_t sequenceDisplayBits = 1948;  // the contig summary's options
constexpr std::size_t overviewLayoutBits = 1952;   // the contig overview's options
// The select items dialog's two switches, 8-bit each: Case Sensitive, then And All Days Since.
constexpr std::size_t findFragmentsOptions = 1956;
constexpr std::size_t confidenceRedrawFlag = 1958;
constexpr std::size_t highConfidence = 1965;
constexpr std::size_t findTextOption = 1969; // the find bases dialog's "also in the reference" switch
constexpr std::size_t lowConfidence = 1966;
constexpr std::size_t contigFragmentOrder = 1990;
constexpr std::size_t editorFontSize = 1992;
constexpr std::size_t editorFontName = 1994;
constexpr std::size_t defaultDatabaseKind = 2060;
// The amino acid abbreviations: 22 32-bit words in table order, each the three abbreviation
// characters (the first most significant) and the letter in the low byte.
constexpr std::size_t aminoAcidCodes = 2066;
constexpr std::size_t importFileCreators = 2156; // 6 x 32-bit
constexpr std::size_t importFileTypes = 2180;    // 6 x 32-bit
constexpr std::size_t recentGenomeSizes = 2206;
constexpr std::size_t reserved2260 = 2260;
constexpr std::size_t xmlLength = 2262;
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
