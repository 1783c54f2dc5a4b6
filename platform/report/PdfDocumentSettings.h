#pragma once

#include "platform/report/PdfExport.h"

#include <QByteArray>

// Rewrites a PDF that Qt wrote: author, subject and title into the document
// information, pictures re-encoded as JPEG at the settings' quality, any outline
// removed, and, when they restrict anything, the permissions as an AES-256
// encryption dictionary; a file that restricts nothing stays unencrypted. Throws
// Exception when qpdf cannot read the document.
QByteArray ApplyPdfDocumentSettings(const QByteArray& pdf, const TPdfExportSettings& settings);
