#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;

// Paints a prepared page with the painter's user space in millimetres from the
// paper's top left corner; preview, printer and PDF all paint through here.
void PaintPreparedPage(const TPreparedPage& page, QPainter& painter);

// Scales the painter so that one unit is one millimetre on `device`.
void ScalePainterToMillimetres(QPainter& painter, const QPaintDevice& device);

// Paints pages `first` to `last` (0-based; none when last < first) on a paged
// device, a printer or a PDF writer, each on paper of its own size with the
// paper's corner as origin. Throws Exception with `cannotStart` when the
// device does not start painting.
void PaintPreparedPages(const std::vector<TPreparedPage>& pages, int first, int last, QPagedPaintDevice& device,
                        const QString& cannotStart);
