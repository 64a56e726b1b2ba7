// FileFormatSettings: the one process-wide record of the choices that steer imports and exports
// (item naming, the text export options, creator codes, SCF version, CAF export, the default export
// format). The preference store fills it through the setters at start-up, so a stored value outside
// a setter's range is dropped as that setter says. Main thread only.
//
// Export format codes name formats in settings, menus and scripts; ExportFormatCodeToType and
// FileTypeToExportFormatCode translate them through one fixed table (first match wins both ways).
#pragma once

#include <cstdint>

class FileFormatSettings {
public:
    static FileFormatSettings& Instance();

    std::uint8_t GetNameItemsAfterFile() const { return fNameItemsAfterFile; }
    void SetNameItemsAfterFile(bool value) { fNameItemsAfterFile = value; }
    std::uint8_t GetLowerCaseLetters() const { return fLowerCaseLetters; }
    void SetLowerCaseLetters(bool value) { fLowerCaseLetters = value; }
    std::uint8_t GetRemoveGaps() const { return fRemoveGaps; }
    void SetRemoveGaps(bool value) { fRemoveGaps = value; }
    std::uint8_t GetExportStrand() const { return fExportStrand; }
    void SetExportStrand(bool value) { fExportStrand = value; }
    std::uint8_t GetAmbiguitiesAsN() const { return fAmbiguitiesAsN; }
    void SetAmbiguitiesAsN(bool value) { fAmbiguitiesAsN = value; }
    std::uint8_t GetSpareTextOption() const { return fSpareTextOption; }
    void SetSpareTextOption(bool value) { fSpareTextOption = value; }
    std::uint8_t GetKeepShownOrientation() const { return fKeepShownOrientation; }
    void SetKeepShownOrientation(bool value) { fKeepShownOrientation = value; }
    std::uint8_t GetCafFolderContents() const { return fCafFolderContents; }
    void SetCafFolderContents(bool value) { fCafFolderContents = value; }
    std::uint8_t GetCafAmbiguitiesAsN() const { return fCafAmbiguitiesAsN; }
    void SetCafAmbiguitiesAsN(bool value) { fCafAmbiguitiesAsN = value; }
    std::int16_t GetTextCreatorChoice() const { return fTextCreatorChoice; }
    // Kept only for 0, 1 or 2.
    void SetTextCreatorChoice(std::int16_t value);
    std::int16_t GetPaupCreatorChoice() const { return fPaupCreatorChoice; }
    // Kept only for 0 or 1.
    void SetPaupCreatorChoice(std::int16_t value);
    std::int32_t GetScfVersion() const { return fScfVersion; }
    // Kept only for 2 or 3.
    void SetScfVersion(std::int32_t value);
    std::int16_t GetExportFormatCode() const { return fExportFormatCode; }
    // Stored when in -1..17 or 42..50 (as a 16-bit number); any other value stores 0.
    void SetExportFormatCode(std::int32_t value);
    std::uint32_t GetCustomCreator() const { return fCustomCreator; }
    void SetCustomCreator(std::uint32_t value) { fCustomCreator = value; }
    // A length byte and up to 30 characters.
    const unsigned char* GetCustomCreatorName() const { return fCustomCreatorName; }
    // Copies exactly 31 bytes.
    void SetCustomCreatorName(const unsigned char* pascalName);

    // The creator a new file of this type gets: for 'TEXT' the text creator choice (0 the
    // application's, 1 'ttxt', 2 the custom creator), for every other type the application's.
    std::uint32_t CreatorForFileType(std::uint32_t fileType) const;

    // Back to the defaults (for a preference reset).
    void Reset();

private:
    FileFormatSettings() { Reset(); }

    bool fNameItemsAfterFile = false;
    bool fLowerCaseLetters = false;
    bool fRemoveGaps = false;
    bool fExportStrand = false;
    bool fAmbiguitiesAsN = false;
    bool fSpareTextOption = false;
    bool fKeepShownOrientation = false;
    bool fCafFolderContents = false;
    bool fCafAmbiguitiesAsN = false;
    std::int16_t fTextCreatorChoice = 0;
    std::int16_t fPaupCreatorChoice = 0;
    std::int32_t fScfVersion = 3;
    std::int16_t fExportFormatCode = -1;
    std::uint32_t fCustomCreator = 0;
    unsigned char fCustomCreatorName[31] = {};
};

// The type code of the first table row with that export format code, 0 when none.
std::uint32_t ExportFormatCodeToType(std::int32_t code);
// The export format code of the first table row with that type code, 0 when none.
std::int16_t FileTypeToExportFormatCode(std::uint32_t type);
