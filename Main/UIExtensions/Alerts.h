// The application's one set of functions for telling the user something: messages in alerts,
// error codes and exceptions turned into numbered messages, yes-or-no questions with chosen button
// titles, a please-wait notice that stays up while work runs, and a notice kept up for a minimum
// time. Texts reach the alerts through the four parameters ^0 to ^3; -128 (the user's cancel) is
// never reported. Everything modal is answerable by the platform's responder.
#pragma once

#include "Platform/MacTypes.h"
#include "Platform/UI/Dialogs.h"

#include <cstdint>
#include <exception>
#include <string>

// Message alerts. A null message only beeps.
void ShowMessageAlert(const char* message);
void ShowMessageAlertPString(ConstStr255Param message);
void ShowMessageAlertString(const std::string& message);
// "<message>  Error = <number>".
void ShowMessageWithErrorNumber(const char* message, std::int32_t number);
void ShowMessageAlert138(const char* message);
DialogItemIndex ShowIndexedStringAlert(std::int16_t listId, std::int16_t index);
DialogItemIndex ShowIndexedStringAlert1001(std::int16_t listId, std::int16_t index);
DialogItemIndex ShowIndexedStringAlertNearWindow(WindowPtr window, std::int16_t listId, std::int16_t index);
DialogItemIndex ShowAlertWithParams(std::int16_t alertId, ConstStr255Param p0, ConstStr255Param p1 = nullptr,
                                    ConstStr255Param p2 = nullptr, ConstStr255Param p3 = nullptr);
DialogItemIndex ShowAlertWithCStrings(const char* p0, const char* p1 = nullptr, const char* p2 = nullptr,
                                      const char* p3 = nullptr);
DialogItemIndex ShowAlertWithCStringParams(std::int16_t alertId, const char* p0, const char* p1 = nullptr,
                                           const char* p2 = nullptr, const char* p3 = nullptr);
DialogItemIndex ShowParamAlertNearWindow(ConstStr255Param message, std::int16_t alertId, WindowPtr window);
DialogItemIndex ShowParamAlertNearWindow(const std::string& message, std::int16_t alertId, WindowPtr window);

// Error reports: never raise, ignore 0 and -128.
void ReportErrorCode(std::int32_t code);
std::int16_t ReportException(const std::exception* exception, std::int16_t listId, std::int16_t index);
// The message of 'STR#' 3000 for the code; false for unknown codes (entry 1) and for 0 (empty).
bool GetErrorMessageText(std::int32_t code, Str255 text);

// Standard alerts: true when the first button was chosen; a platform failure raises CException.
bool StandardAlertFromPString(AlertType type, bool systemTitles, bool okDefault, ConstStr255Param message);
bool StandardAlertFromIndexedString(AlertType type, bool systemTitles, bool okDefault, std::int16_t listId,
                                    std::int16_t index);
bool StandardAlertFromString(AlertType type, bool systemTitles, bool okDefault, const std::string& message);
// A standard alert with the OK button alone, for what the user can only take note of (a refused
// edit): a Cancel beside it would offer a choice that does not exist.
void StandardNoticeFromString(AlertType type, const std::string& message);
bool ConfirmAlert(const char* message);
bool ConfirmAlertPString(ConstStr255Param message);
// Missing titles are "OK" and "Cancel"; titles are cut to 30 characters, the message to 254.
bool ConfirmAlertWithButtons(const char* message, const char* okTitle, const char* cancelTitle, bool cancelDefault,
                             AlertType type);
bool ConfirmAlertWithButtonsString(const std::string& message, const std::string& okTitle,
                                   const std::string& cancelTitle, bool cancelDefault, AlertType type);
bool ConfirmAlertWithButtonsPString(ConstStr255Param message, ConstStr255Param okTitle, ConstStr255Param cancelTitle,
                                    bool cancelDefault, AlertType type);

// The please-wait notice: modeless, never takes events of its own.
void OpenWaitNotice(std::int16_t dlogId);
void ShowWaitNotice(const std::string& title, const std::string& message);
void ShowProductWaitNotice(const std::string& first, const std::string& second, const std::string& third);
void SetWaitNoticeText(const std::string& text);
void RedrawWaitNotice();
DialogPtr GetWaitNotice();
void SetWaitNotice(DialogPtr notice);
void CloseWaitNotice();

// The timed notice: kept up at least a minimum number of ticks.
UInt32 ShowTimedNotice(std::int16_t dlogId);
void CloseTimedNotice(UInt32 minimumTicks);
void WaitTimedNotice(UInt32 minimumTicks);
void RedrawTimedNotice();
bool IsTimedNoticeOpen();

// The platform colour picker at where ((0, 0) centres it) with the prompt, cut to 255
// characters; true when the user confirmed, and outColor then holds the choice (it is left alone
// on a cancel).
bool AskForColor(Point where, const std::string& prompt, const RGBColor& inColor, RGBColor& outColor);
