#include "platform/report/TextLayout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

QString ResolveFontFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    const QStringList installed = QFontDatabase::families();
    QString result = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        static const QStringList arialStandIns = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        if (family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
            for (const QString& standIn : arialStandIns)
                if (installed.contains(standIn, Qt::CaseInsensitive)) {
                    result = standIn;
                    break;
                }
        }
    }
    resolved.insert(family, result);
    return result;
}

QFont MakeTextFont(const TReportFont& font)
{
    QFont result(ResolveFontFamily(font.Family));
    result.setPixelSize(qMax(1, qRound(font.Size * 25.4 / 72.0 * kTextUnitsPerMm)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

namespace {

void BreakParagraph(const QString& paragraph, const QFont& font, double widthUnits, bool wordWrap, QStringList& lines)
{
    if (paragraph.isEmpty() || !wordWrap) {
        lines.append(paragraph);
        return;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthUnits);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
}

} // namespace

TTextLines BreakTextLines(const QString& text, const TReportFont& font, double width, bool wordWrap)
{
    const QFont textFont = MakeTextFont(font);
    TTextLines result;
    result.LineHeight = QFontMetricsF(textFont).lineSpacing() / kTextUnitsPerMm;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    const double widthUnits = qMax(1.0, width * kTextUnitsPerMm);
    for (const QString& paragraph : normalized.split(u'\n'))
        BreakParagraph(paragraph, textFont, widthUnits, wordWrap, result.Lines);
    return result;
}

double TextWidth(const QString& text, const TReportFont& font)
{
    return QFontMetricsF(MakeTextFont(font)).horizontalAdvance(text) / kTextUnitsPerMm;
}
