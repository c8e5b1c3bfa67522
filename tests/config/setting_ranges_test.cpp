// Every range of the settings table at both ends and just outside, through
// the dialog that shows the setting: what it makes of a stored value, and
// what its OK stores or refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/setup_fixture.h"

namespace {

using namespace strolla2_test;

constexpr char kOpenTimedText[] = "click-id 2023\n";

// The values at the ends of the row's range and just outside it, as far as
// 16 bits hold them.
std::vector<std::uint16_t> Edges(const SettingRow& row) {
  std::vector<std::uint16_t> values;
  if (row.low > 0) values.push_back(static_cast<std::uint16_t>(row.low - 1));
  values.push_back(row.low);
  values.push_back(row.high);
  if (row.high < 0xFFFF) values.push_back(static_cast<std::uint16_t>(row.high + 1));
  return values;
}

bool Inside(const SettingRow& row, std::uint16_t value) { return value >= row.low && value <= row.high; }

bool IsRadioButton(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  const auto type = static_cast<DWORD>(GetWindowLong(item, GWL_STYLE)) & 0x0F;
  return item != 0 && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Whether `id` is a button of another radio group of the row's dialog.
bool InAnotherGroup(const SettingRow& row, int id) {
  for (const SettingRow& other : kSettings)
    if (&other != &row && other.kind == SettingKind::RadioGroup && other.dialog == row.dialog && id >= other.low &&
        id <= other.high)
      return true;
  return false;
}

// The script that opens the row's dialog, runs `probe` in it and confirms it.
std::string ConfirmScript(const SettingRow& row) {
  if (row.dialog == SettingDialog::TimedText)
    return std::string(kOpenTimedText) + "probe open\nclick-id 1\nkey Escape\n";
  return "probe open\nclick-id 1\n";
}

using SettingRanges = SetupFixture;

// A stored value: a radio group shows it where one of its buttons has that
// id and its default elsewhere; a scroll bar shows it within its range; a
// check box is ticked for any value but 0. OK stores what was shown.
TEST_F(SettingRanges, EachDialogShowsAStoredValueAtTheEndsOfItsRangeAndStoresWhatItShowed) {
  for (const SettingRow& row : kSettings) {
    if (row.kind != SettingKind::RadioGroup && row.kind != SettingKind::ScrollBar && row.kind != SettingKind::CheckBox)
      continue;
    for (const std::uint16_t stored : Edges(row)) {
      const std::string what = std::string(row.key) + "=" + std::to_string(stored);
      std::uint16_t shown = stored;
      if (row.kind == SettingKind::RadioGroup && !Inside(row, stored)) shown = row.fallback;
      if (row.kind == SettingKind::ScrollBar) shown = std::clamp(stored, row.low, row.high);
      if (row.kind == SettingKind::CheckBox) shown = stored != 0 ? 1 : 0;

      windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\n" + what + "\n");
      bool looked = false;
      probes["open"] = [&] {
        looked = true;
        HWND dialog = GetActiveWindow();
        switch (row.kind) {
          case SettingKind::RadioGroup:
            // The range is the group's buttons, no more and no fewer: a
            // radio button beside it belongs to another group.
            for (const int beside : {row.low - 1, row.high + 1})
              EXPECT_EQ(IsRadioButton(dialog, beside), InAnotherGroup(row, beside)) << what << " button " << beside;
            for (int id = row.low; id <= row.high; ++id) {
              EXPECT_TRUE(IsRadioButton(dialog, id)) << what << " button " << id;
              EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == shown ? 1u : 0u) << what << " button " << id;
            }
            break;
          case SettingKind::ScrollBar: {
            int min = 0, max = 0;
            GetScrollRange(GetDlgItem(dialog, row.control), SB_CTL, &min, &max);
            EXPECT_EQ(min, row.low) << what;
            EXPECT_EQ(max, row.high) << what;
            EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, row.control), SB_CTL), shown) << what;
            break;
          }
          default: EXPECT_EQ(IsDlgButtonChecked(dialog, row.control), UINT{shown}) << what; break;
        }
      };
      EXPECT_EQ(RunSetupAgain(ConfirmScript(row)), 1) << what;
      EXPECT_TRUE(looked) << what;
      EXPECT_FALSE(ScriptRanOut()) << what;
      EXPECT_EQ(Key(row.key), std::to_string(shown)) << what;
    }
  }
}

// A time typed into the timed-text dialog: OK takes it within the range and
// refuses it beyond, writing nothing.
TEST_F(SettingRanges, TheTimedTextDialogTakesTimesAtTheEndsOfTheirRangesAndRefusesTheNext) {
  for (const SettingRow& row : kSettings) {
    if (row.kind != SettingKind::TimeField) continue;
    // A clock's hours and minutes, whatever the table says.
    EXPECT_EQ(row.high, std::string(row.key).ends_with("Hr") ? 12 : 59) << row.key;
    for (const std::uint16_t typed : Edges(row)) {
      const std::string what = std::string(row.key) + " typed " + std::to_string(typed);
      windir.Write("[ScreenSaver.strolla2]\nMaxStrings=1\nString0=x\nFromHr=3\nFromMin=3\nToHr=3\nToMin=3\n");
      ShownBox box;
      probes["refused"] = [&] { box = MessageBoxShown(); };
      const std::string retype = "focus-id " + std::to_string(row.control) +
                                 "\nkey Home\nkeydown Shift\nkey End\nkeyup Shift\nkey Delete\ntype " +
                                 std::to_string(typed) + "\n";
      const bool inside = Inside(row, typed);
      std::string script = std::string(kOpenTimedText) + retype + "click-id 1\n";
      script += inside ? "key Escape\n" : "probe refused\nkey Return\nkey Escape\nkey Escape\n";
      EXPECT_EQ(RunSetupAgain(script), 1) << what;
      EXPECT_FALSE(ScriptRanOut()) << what;
      if (inside) {
        EXPECT_EQ(Key(row.key), std::to_string(typed)) << what;
      } else {
        EXPECT_EQ(box.text, "One of the times you have entered is invalid.") << what;
        EXPECT_EQ(Key(row.key), "3") << what;
        EXPECT_EQ(Key("Enable"), "(none)") << what;
      }
    }
  }
}

}  // namespace
