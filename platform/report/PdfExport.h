#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>
#include <vector>

// The document settings of a PDF export. Qt's PDF writer takes the title and
// the creator; the author and subject go into its XMP metadata and, with the
// permissions and the pictures' JPEG quality, into the written file through
// qpdf (PdfDocumentSettings.h).
struct TPdfExportSettings {
    QString Title;
    QString Author = QStringLiteral("FastReport");
    QString Subject = QStringLiteral("FastReport PDF export");
    QString Creator = QStringLiteral("Zelvar report engine");
    int ImageQuality = 95; // JPEG quality of the pictures, 1 to 100
    bool Outline = false;  // only false is offered: no document outline is written
    bool PdfA = false;     // only false is offered: the file is plain PDF 1.6
    // Permissions for whoever opens the document; they are written as the
    // document's encryption dictionary, with an empty user password unless set.
    bool AllowPrint = true;
    bool AllowModify = true;
    bool AllowCopy = true;
    bool AllowAnnotate = true;
    QString UserPassword;
    // Empty: a random one for each export, never kept, so nobody can lift the permissions.
    QString OwnerPassword;
};

// Writes the prepared pages as a PDF file carrying `settings`; throws Exception
// when the file cannot be written.
void ExportPagesToPdf(const std::vector<TPreparedPage>& pages, const QString& path, const TPdfExportSettings& settings);
