// The saver's resources as the layer sees them: the identity from the module
// definition (resources/strolla2.def, through the generated header) and the
// string table, the dialog templates and the icon.
#include <array>

#include "module_definition.h"
#include "platform/resources.h"
#include "resources/dialogs.h"
#include "resources/icons.h"

namespace platform {

namespace {

constexpr std::array<StringResource, 10> kStrings = {{
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
    {1007, "ScreenSaver.strolla2"},
    {1008,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and "
     "then try again."},
    {1009, "control.hlp"},
}};

}  // namespace

const ModuleResources& LinkedModuleResources() {
  static const controls::IconImage* const icons[] = {&ProgramIcon()};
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
