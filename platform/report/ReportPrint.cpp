/*
 * Prints prepared pages, turning the printer's page range, counted from 1, into the range counted
 * from 0 that the painter takes.
 */
#include "platform/report/ReportPrint.h"

#include "platform/report/ReportPainter.h"

#include <QPrintDialog>
#include <QPrinter>

void PrintPages(const std::vector<TPreparedPage>& pages, QPrinter& printer)
{
    if (pages.empty())
        return;
    const int count = static_cast<int>(pages.size());
    // With 10 pages, a range of 3 to 20 becomes 3 to 10, painted as indexes 2 to 9. An end before
    // the start is raised to the start.
    const int first = printer.fromPage() > 0 ? qBound(1, printer.fromPage(), count) : 1;
    const int last = printer.toPage() > 0 ? qBound(first, printer.toPage(), count) : count;
    printer.setFullPage(true);
    PaintPreparedPages(pages, first - 1, last - 1, printer,
                       QStringLiteral("Cannot start printing on \"%1\"").arg(printer.printerName()));
}

bool PrintPagesWithDialog(const std::vector<TPreparedPage>& pages, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    // An empty report still needs a valid range, so the maximum is at least 1.
    dialog.setMinMax(1, qMax(1, static_cast<int>(pages.size())));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // PrintPages looks only at the from and to numbers, so any other choice in the dialog must
    // clear them to mean all pages.
    if (printer.printRange() != QPrinter::PageRange)
        printer.setFromTo(0, 0);
    PrintPages(pages, printer);
    return true;
}
