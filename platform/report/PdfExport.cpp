/*
 * Turns prepared pages into a PDF file in three steps. PaintPdf draws them through Qt's PDF writer
 * into memory, ApplyPdfDocumentSettings rewrites those bytes with what Qt's writer does not offer,
 * and the result is saved in one go. Title, author and subject are written twice, as XMP here and
 * as document information in the second step, so both must come from the same settings.
 */
#include "platform/report/PdfExport.h"

#include "platform/report/PdfDocumentSettings.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/TextLayout.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// Dublin Core title, creator (the author) and description (the subject), as the
// document information says them.
QByteArray XmpMetadata(const TPdfExportSettings& settings)
{
    QByteArray xmp;
    QXmlStreamWriter w(&xmp);
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
    // Prefixes are spelled out in the element names; writeNamespace only adds the declaration, and
    // must directly follow the start of the element that is to carry it.
    w.writeStartElement(QStringLiteral("x:xmpmeta"));
    w.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    w.writeStartElement(QStringLiteral("rdf:RDF"));
    w.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    w.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    // XMP stores title and description as a list of language alternatives, with x-default as the
    // fallback entry. The creator is an ordered list instead, so it is written separately.
    auto alternative = [&w](const QString& element, const QString& text) {
        w.writeStartElement(element);
        w.writeStartElement(QStringLiteral("rdf:Alt"));
        w.writeStartElement(QStringLiteral("rdf:li"));
        w.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    };
    alternative(QStringLiteral("dc:title"), settings.Title);
    w.writeStartElement(QStringLiteral("dc:creator"));
    w.writeStartElement(QStringLiteral("rdf:Seq"));
    w.writeTextElement(QStringLiteral("rdf:li"), settings.Author);
    w.writeEndElement();
    w.writeEndElement();
    alternative(QStringLiteral("dc:description"), settings.Subject);
    w.writeTextElement(QStringLiteral("xmp:CreatorTool"), settings.Creator);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
    return xmp;
}

QByteArray PaintPdf(const std::vector<TPreparedPage>& pages, const TPdfExportSettings& settings)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    // One device unit is one text unit (0.01 mm), so texts are written without
    // a transformation of their own.
    writer.setResolution(qRound(25.4 * kTextUnitsPerMm));
    writer.setTitle(settings.Title);
    writer.setCreator(settings.Creator);
    writer.setDocumentXmpMetadata(XmpMetadata(settings));
    PaintPreparedPages(pages, 0, static_cast<int>(pages.size()) - 1, writer,
                       QStringLiteral("Cannot start the PDF document"));
    return pdf;
}

} // namespace

void ExportPagesToPdf(const std::vector<TPreparedPage>& pages, const QString& path, const TPdfExportSettings& settings)
{
    // The whole document is built before the file is opened, so a failure up to here leaves an
    // existing file untouched.
    const QByteArray pdf = ApplyPdfDocumentSettings(PaintPdf(pages, settings), settings);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a short
    // write does not damage the old file either.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(path, file.errorString()));
}
