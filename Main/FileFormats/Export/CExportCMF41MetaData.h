// The CMF 4.1 export of a validated mtDNA profile: checks that the validation is fit for it, asks
// for the header and specimen metadata in DLOG 4003, checks and stores them (the preference
// "CMFmetaData"), asks for the XML file and has the validation write it (its import file layout).
//
// OK keeps the dialog open when a field is refused (the message is shown, the user's text stays)
// or when the save dialog is cancelled; it closes it once the file is written or writing failed
// (the failure is reported). Choosing a profile reloads every field from the stored record, so
// text typed since the last successful OK is lost.
#pragma once

#include "Main/FileFormats/Export/CMF41MetaData.h"
#include "Main/Framework/CDialog.h"

#include <cstdint>
#include <map>
#include <string>

class CMFExportValidation;
class CPopUpMenuExt;

constexpr SInt16 kCMFMetaDataDialogID = 4003;
constexpr long kCommandClearMetaData = 9110;
constexpr long kCommandFirstProfile = 18989;
constexpr long kCommandSecondProfile = 18990;

class CExportCMF41MetaDataDialog : public CDLOGDialog {
public:
    explicit CExportCMF41MetaDataDialog(CDirector* supervisor);
    CPane* CreateUserItem(const Rect* rect, CView* enclosure) override;
};

class CExportCMF41MetaDataDirector : public CDialogDirector {
public:
    enum LimitKind { kMaximum = 0, kExactly = 1, kNoLimit = 2 };

    // Centred over the parent window when there is one.
    CExportCMF41MetaDataDirector(CDirectorOwner* application, CWindow* parent, const CMFExportValidation& validation);
    ~CExportCMF41MetaDataDirector() override;

    // The checks, then the modal run; 101 when a check refuses.
    long RunModal(long defaultCommand) override;
    void HandleCommand(long command) override;
    void OnSourceChanged(CCollaborator* source, long reason, void* info) override;

    void SetUpFields();
    void SetUpTextField(std::int32_t item, std::int32_t limit, const std::string& value, const std::string& help,
                        LimitKind kind);
    void SetUpPopUp(std::int32_t item, const std::string& value);
    // Copies the fields into the record through its setters (the first refusal throws, fields
    // copied before it stay in the record); then the required-fields test; then the preference.
    void StoreFields();
    // True when the dialog is to close.
    bool ExportXml();

    // The help text of the first field whose frame holds the point (window coordinates); the
    // platform's help tags of the dialog window ask it.
    std::string GetHelpTagText(Point point) const;

    std::int32_t GetProfileIndex() const { return profileIndex; }
    const CMF41MetaData& GetMetaData() const { return metadata; }

private:
    const CMFExportValidation& validation;
    std::int32_t profileIndex = 0;
    CMF41MetaData metadata{};
    std::map<std::int32_t, std::string> fieldHelp; // by item number, in item order
};

// The specimen id proposed for a profile: its row name cut to 24 characters, each forbidden
// character replaced by '_'.
std::string SpecimenIdForProfileName(const std::string& name);
