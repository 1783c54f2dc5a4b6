#pragma once

#include "platform/report/PreparedReport.h"

#include <vector>

class QPrinter;
class QWidget;

// Prints the prepared pages on `printer`, paper corner as origin, honouring the
// printer's page range (1-based, 0 for all); throws Exception when the printer
// cannot start.
void PrintPages(const std::vector<TPreparedPage>& pages, QPrinter& printer);

// Shows the platform's print dialog and prints when it is accepted; returns
// whether it printed.
bool PrintPagesWithDialog(const std::vector<TPreparedPage>& pages, QWidget* parent);
