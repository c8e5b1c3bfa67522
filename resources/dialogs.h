// The module's dialog templates, for the module's resource table.
#pragma once

#include <span>

#include "platform/kernel/dialog_template.h"

std::span<const platform::DialogTemplate> SaverDialogTemplates();
