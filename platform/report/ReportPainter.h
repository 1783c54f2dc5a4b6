#pragma once

#include "platform/report/PreparedReport.h"

class QPainter;
class QPaintDevice;

// Paints a prepared page with the painter's user space in millimetres from the
// paper's top left corner; preview, printer and PDF all paint through here.
void PaintPreparedPage(const TPreparedPage& page, QPainter& painter);

// Scales the painter so that one unit is one millimetre on `device`.
void ScalePainterToMillimetres(QPainter& painter, const QPaintDevice& device);
