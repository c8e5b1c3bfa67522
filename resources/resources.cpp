// The saver's resources as the layer sees them: the identity from the module
// definition (resources/strolla2.def, through the generated header) and the
// string table, the dialog templates and the icon.
#include <array>

#include "module_definition.h"
#include "platform/kernel/resources.h"
#include "resources/dialogs.h"
#include "resources/icons.h"
#include "resources/resource_ids.h"

namespace platform {

namespace {

// The size is written out: an eleventh entry needs it raised, and a removed one would leave an
// empty entry at the end. Some of these are file, section and key names, not messages, so
// rewording them changes where settings are looked up. LoadResourceStrings copies nine of them
// into fixed buffers, which cut a longer text short.
constexpr std::array<StringResource, 10> kStrings = {{
    {string_ids::kPwProtectedKey, "PWProtected"},
    {string_ids::kIniFile, "control.ini"},
    {string_ids::kPasswordSection, "ScreenSaver"},
    {string_ids::kPasswordKey, "Password"},
    {string_ids::kPasswordsDiffer, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {string_ids::kChangePasswordCaption, "Change Password"},
    {string_ids::kOldPasswordWrong,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
    {string_ids::kSectionName, "ScreenSaver.strolla2"},
    {string_ids::kHelpNoMemory,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and "
     "then try again."},
    {string_ids::kPasswordHelpFile, "control.hlp"},
}};

}  // namespace

// Each call returns the same object, so callers may keep the reference.
const ModuleResources& LinkedModuleResources() {
  // Static, like the object below that is initialised from it, so the pointers stay valid after
  // the function returns.
  static const controls::IconImage* const icons[] = {&ProgramIcon()};
  // Built once, on the first call. Designated initialisers must keep the order in which the struct
  // declares its fields.
  static const ModuleResources resources{
      .strings = kStrings,
      .module =
          {
              .name = module_definition::kName,
              .description = module_definition::kDescription,
              .displayName = module_definition::kDisplayName,
              .version = module_definition::kVersion,
              .exeType = module_definition::kExeType,
              .multipleData = module_definition::kMultipleData,
              .heapSize = module_definition::kHeapSize,
              .stackSize = module_definition::kStackSize,
              .exports = module_definition::kExports,
          },
      .dialogs = SaverDialogTemplates(),
      .icons = icons,
  };
  return resources;
}

}  // namespace platform
