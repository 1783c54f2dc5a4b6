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
    // Only false is offered: not PDF/A. Qt writes PDF 1.6; a file that restricts
    // something is encrypted with AES-256, which makes it PDF 1.7 extension level 8.
    bool PdfA = false;
    // Permissions for whoever opens the document. With all four allowed and no
    // user password nothing is restricted and the file is written unencrypted;
    // otherwise they go into the document's encryption dictionary.
    bool AllowPrint = true;
    bool AllowModify = true;
    bool AllowCopy = true;
    bool AllowAnnotate = true;
    QString UserPassword;
    // Empty: a random one for each encrypted export, never kept, so nobody can lift the permissions.
    QString OwnerPassword;

    bool RestrictsAnything() const
    {
        return !AllowPrint || !AllowModify || !AllowCopy || !AllowAnnotate || !UserPassword.isEmpty();
    }
};

// Writes the prepared pages as a PDF file carrying `settings`; throws Exception
// when the file cannot be written.
void ExportPagesToPdf(const std::vector<TPreparedPage>& pages, const QString& path, const TPdfExportSettings& settings);
