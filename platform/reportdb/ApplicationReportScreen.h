#pragma once

// The report screen of the application: warnings in a message box, the
// progress window of the screen platform and the preview through its
// interaction seam, so a scripted run records the preview instead of waiting
// on a window nobody will close.

#include "platform/report/ReportScreen.h"

// The one screen of the process; it keeps no state of its own.
IReportScreen& ApplicationReportScreen();
