// The numbers of the saver's resources: its templates, strings and icon, and
// the controls of each dialog. The templates (resources/dialogs.cpp) and the
// saver's code both use these names, so a number is written once.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

inline constexpr UINT kProgramIconId = 100;

// Dialog templates; the timed-text dialog is found by name.
namespace template_ids {
inline constexpr UINT kChangePassword = 2000;
inline constexpr UINT kPasswordPrompt = 2001;
inline constexpr UINT kInvalidPassword = 2002;
inline constexpr UINT kConfigure = 2003;
inline constexpr char kTimedText[] = "TIMEDTEXT";
}  // namespace template_ids

// The string table.
namespace string_ids {
inline constexpr UINT kPwProtectedKey = 1000;
inline constexpr UINT kIniFile = 1001;
inline constexpr UINT kPasswordSection = 1002;
inline constexpr UINT kPasswordKey = 1003;
inline constexpr UINT kPasswordsDiffer = 1004;
inline constexpr UINT kChangePasswordCaption = 1005;
inline constexpr UINT kOldPasswordWrong = 1006;
inline constexpr UINT kSectionName = 1007;
inline constexpr UINT kHelpNoMemory = 1008;
inline constexpr UINT kPasswordHelpFile = 1009;
}  // namespace string_ids

// The radio buttons whose ids are the values their settings store: the
// marked button of each group is what Movement, String, FromAmPm and ToAmPm
// hold.
inline constexpr std::uint16_t kMovementBouncing = 300;
inline constexpr std::uint16_t kMovementVertical = 301;
inline constexpr std::uint16_t kMovementHorizontalCentred = 302;
inline constexpr std::uint16_t kMovementHorizontalRandomHeight = 303;
inline constexpr std::uint16_t kMovementRandom = 304;
inline constexpr std::uint16_t kTextAtRandom = 2009;
inline constexpr std::uint16_t kTextFixed = 2010;
inline constexpr std::uint16_t kFromAm = 1000;
inline constexpr std::uint16_t kFromPm = 1001;
inline constexpr std::uint16_t kToAm = 1002;
inline constexpr std::uint16_t kToPm = 1003;

// The configuration dialog (2003), besides OK, Cancel and its radio buttons.
namespace config_ids {
inline constexpr int kSpeed = 101;
inline constexpr int kPasswordProtected = 108;
inline constexpr int kSetPassword = 109;
inline constexpr int kHelp = 110;
inline constexpr int kFormatText = 180;
inline constexpr int kAbout = 2004;
inline constexpr int kSpeedGroup = 2005;
inline constexpr int kTextList = 2006;
inline constexpr int kMovementGroup = 2007;
inline constexpr int kTextGroup = 2008;
inline constexpr int kDurationLabel = 2011;
inline constexpr int kDuration = 2012;
inline constexpr int kShortestLabel = 2013;
inline constexpr int kOneSessionLabel = 2014;
inline constexpr int kEditText = 2019;
inline constexpr int kEditTextLabel = 2020;
inline constexpr int kAdd = 2021;
inline constexpr int kDelete = 2022;
inline constexpr int kTimedText = 2023;
}  // namespace config_ids

// The timed-text dialog ("TimedText"), besides OK, Cancel and its am/pm
// buttons.
namespace timed_text_ids {
inline constexpr int kExplanation = 101;
inline constexpr int kTextLabel = 102;
inline constexpr int kText = 103;
inline constexpr int kTimeGroup = 104;
inline constexpr int kBetweenLabel = 105;
inline constexpr int kAndLabel = 107;
inline constexpr int kHelp = 110;
inline constexpr int kFromHour = 120;
inline constexpr int kToHour = 121;
inline constexpr int kFromMinute = 130;
inline constexpr int kToMinute = 131;
inline constexpr int kEnable = 1004;
}  // namespace timed_text_ids

// The unlock prompt (2001) and the incorrect-password notice (2002).
namespace password_prompt_ids {
inline constexpr int kLabel = 103;
inline constexpr int kPassword = 107;
inline constexpr int kIcon = 108;
}  // namespace password_prompt_ids

// The change-password dialog (2000), besides OK and Cancel.
namespace change_password_ids {
inline constexpr int kOldLabel = 100;
inline constexpr int kNewLabel = 101;
inline constexpr int kRetypeLabel = 102;
inline constexpr int kOld = 104;
inline constexpr int kNew = 105;
inline constexpr int kRetype = 106;
inline constexpr int kHelp = 109;
}  // namespace change_password_ids
