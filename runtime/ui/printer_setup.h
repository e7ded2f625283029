// The PrinterSetup class's settings, for the print jobs that use them.
#pragma once
#include "core/objects.h"
#include "ui/printer_settings.h"

namespace qx::printing {

// The settings a PrinterSetup object holds (o not nil).
PrinterSettings& setupSettings(QxObject* o);

}  // namespace qx::printing
