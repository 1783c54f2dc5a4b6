/*
 * Finishes a PDF in memory with qpdf. ApplyPdfDocumentSettings parses the bytes, changes the
 * object tree in place (information, outline, pictures) and then has a QPDFWriter serialise it,
 * encrypted if the settings restrict something. The changes must come before the write, since the
 * writer outputs the tree as it then stands. A picture that cannot be decoded or encoded keeps its
 * old data, while other failures in qpdf end the export with an Exception.
 */
#include "platform/report/PdfDocumentSettings.h"

#include "platform/rtl/Exceptions.h"

// qpdf 11: use std::shared_ptr in its API, without the transition warning.
#define POINTERHOLDER_TRANSITION 4

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

void WriteDocumentInformation(QPDF& pdf, const TPdfExportSettings& settings)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        // PDF wants the information dictionary as an indirect object, so a new one is registered
        // with the document before the trailer refers to it.
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(settings.Title)));
    info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(Utf8(settings.Author)));
    info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(Utf8(settings.Subject)));
}

void RemoveOutline(QPDF& pdf)
{
    QPDFObjectHandle root = pdf.getRoot();
    root.removeKey("/Outlines");
    // Without this a viewer could still be told to open its bookmark panel, though there is
    // nothing to show in it.
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseNone"));
}

// A JPEG stays as it is: decoding and encoding it again would only lose detail.
bool IsJpeg(QPDFObjectHandle& dict)
{
    QPDFObjectHandle filter = dict.getKey("/Filter");
    // Filters are listed in decoding order, so the last one tells how the samples themselves are
    // coded: [/FlateDecode /DCTDecode] is a JPEG inside a deflate stream.
    if (filter.isArray() && filter.getArrayNItems() > 0)
        filter = filter.getArrayItem(filter.getArrayNItems() - 1);
    return filter.isName() && filter.getName() == "/DCTDecode";
}

// Decoded samples of an 8-bit RGB or grey image as a QImage; null for any other kind.
QImage DecodedImage(QPDFObjectHandle& image)
{
    QPDFObjectHandle dict = image.getDict();
    if (IsJpeg(dict))
        return {};
    if (dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue())
        return {};
    if (!dict.getKey("/Width").isInteger() || !dict.getKey("/Height").isInteger()
        || !dict.getKey("/BitsPerComponent").isInteger() || dict.getKey("/BitsPerComponent").getIntValue() != 8)
        return {};
    QPDFObjectHandle colorSpace = dict.getKey("/ColorSpace");
    // Colour spaces given as arrays, such as indexed or ICC-based ones, need more than the raw
    // samples to be understood, so those pictures are left alone.
    if (!colorSpace.isName())
        return {};
    const bool rgb = colorSpace.getName() == "/DeviceRGB";
    if (!rgb && colorSpace.getName() != "/DeviceGray")
        return {};
    const int width = dict.getKey("/Width").getIntValueAsInt();
    const int height = dict.getKey("/Height").getIntValueAsInt();
    const int channels = rgb ? 3 : 1;
    std::shared_ptr<Buffer> data;
    try {
        data = image.getStreamData(qpdf_dl_all);
    } catch (const std::exception&) {
        return {};
    }
    // QImage reads the buffer without knowing its length, so the size must match exactly: 100 x 50
    // RGB needs 15000 bytes. The cast comes first so that the product is computed in size_t and
    // not in int.
    if (width <= 0 || height <= 0 || data->getSize() != size_t(width) * height * channels)
        return {};
    // PDF rows of 8-bit samples are packed without padding, while QImage assumes rows aligned to 4
    // bytes unless told otherwise: 5 RGB pixels take 15 bytes, not 16.
    const QImage view(data->getBuffer(), width, height, width * channels,
                      rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    // The view only borrows the buffer, which is freed on return, so the caller needs a deep copy.
    return view.copy();
}

QByteArray JpegData(const QImage& image, int quality)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return jpeg;
}

bool IsImage(QPDFObjectHandle& object)
{
    return object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image");
}

// Each picture is stored once however many pages show it, so the file's image
// streams are visited once each rather than page by page.
void RecompressImages(QPDF& pdf, int quality)
{
    for (QPDFObjectHandle& image : pdf.getAllObjects()) {
        if (!IsImage(image))
            continue;
        const QImage decoded = DecodedImage(image);
        if (decoded.isNull())
            continue;
        const QByteArray jpeg = JpegData(decoded, quality);
        if (jpeg.isEmpty())
            continue;
        // The old decode parameters belong to the old filter and are cleared with it. Width,
        // height and colour space stay in the dictionary, so the JPEG must keep the picture's size
        // and channels.
        image.replaceStreamData(jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
    }
}

QByteArray RandomOwnerPassword()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    // 256 random bits become 64 hex digits. Raw bytes could contain a zero, which would end the
    // password early when it is passed as a C string.
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

void SetPermissions(QPDFWriter& writer, const TPdfExportSettings& settings)
{
    const QByteArray user = settings.UserPassword.toUtf8();
    const QByteArray owner = settings.OwnerPassword.isEmpty() ? RandomOwnerPassword() : settings.OwnerPassword.toUtf8();
    // Modifying also covers assembling pages, and annotating also covers filling in forms. Access
    // for screen readers stays allowed whatever the settings say.
    writer.setR6EncryptionParameters(user.constData(), owner.constData(),
                                     /*allow_accessibility*/ true,
                                     /*allow_extract*/ settings.AllowCopy,
                                     /*allow_assemble*/ settings.AllowModify,
                                     /*allow_annotate_and_form*/ settings.AllowAnnotate,
                                     /*allow_form_filling*/ settings.AllowAnnotate,
                                     /*allow_modify_other*/ settings.AllowModify,
                                     settings.AllowPrint ? qpdf_r3p_full : qpdf_r3p_none,
                                     /*encrypt_metadata*/ true);
}

} // namespace

QByteArray ApplyPdfDocumentSettings(const QByteArray& input, const TPdfExportSettings& settings)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads from this memory without copying it, so `input` has to stay alive until the
        // write is done.
        pdf.processMemoryFile("report", input.constData(), size_t(input.size()));
        WriteDocumentInformation(pdf, settings);
        RemoveOutline(pdf);
        // Out-of-range values are clamped: 0 becomes 1 and 250 becomes 100.
        RecompressImages(pdf, qBound(1, settings.ImageQuality, 100));
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        if (settings.RestrictsAnything())
            SetPermissions(writer, settings);
        writer.write();
        const std::shared_ptr<Buffer> output = writer.getBufferSharedPointer();
        // Copies the bytes, because qpdf's buffer goes away with `output`.
        return QByteArray(reinterpret_cast<const char*>(output->getBuffer()), qsizetype(output->getSize()));
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Cannot complete the PDF document: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}
