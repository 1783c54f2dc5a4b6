/*
 * Compares the report engine's text layout with Qt's own results. For line breaking, QtLines runs
 * a QTextLayout over each paragraph and its lines are matched with those of BreakTextLines at
 * widths close to the fitting one. For painting, the same box is drawn once by PaintPreparedPage
 * and once by QPainter::drawText, and the two images must be equal. Sizes are in millimetres and
 * are multiplied by kTextUnitsPerMm wherever Qt measures or draws with a font from MakeTextFont.
 */
#include "platform/report/ReportPainter.h"
#include "platform/report/TextLayout.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// What Qt's line breaker makes of a paragraph at `width` mm: the lines the
// report engine must print, however it gets to them.
QStringList QtLines(const QString& text, const TReportFont& font, double width)
{
    QStringList lines;
    QString normalized = text;
    // Done before the split so that a CR LF pair ends one paragraph and leaves no stray CR at its
    // end.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : normalized.split(u'\n')) {
        // An empty paragraph still takes up a line: "Dos\r\nlíneas de texto\n\nfin" has four
        // paragraphs, and the third is blank.
        if (paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, MakeTextFont(font));
        QTextOption option;
        // Breaks between words where possible and inside a word when it is wider than the line, as
        // the long single word in the test needs.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The floor of one unit matters for short texts: the test asks for the fitting width
            // less 5 mm, which can fall below zero for "W".
            line.setLineWidth(qMax(1.0, width * kTextUnitsPerMm));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // A line's length includes the blanks at its end, which the expected lines leave out.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
    }
    return lines;
}

TReportFont Font(double size, bool bold = false, bool italic = false)
{
    TReportFont font;
    font.Size = size;
    font.Bold = bold;
    font.Italic = italic;
    return font;
}

// Widths at and around where each text stops fitting on one line, in both a
// regular and a bold font (whose lines differ at the same width), asked twice
// so answers kept from the first time are checked too.
TEST(TextLayout, LinesAreThoseOfQtsLineBreakerAroundEveryFittingWidth)
{
    const QStringList texts = {QStringLiteral("Información Empleado :"),
                               QStringLiteral("APELLIDO1234 SEGUNDO NOMBRE1234"),
                               QStringLiteral("Trailing blanks   "),
                               QStringLiteral("Palabraextremadamentelargaquenocabe"),
                               QStringLiteral("Dos\r\nlíneas de texto\n\nfin"),
                               QStringLiteral("Tab\tseparado y\u00a0duro"),
                               QStringLiteral("W")};
    const std::vector<TReportFont> fonts = {Font(9), Font(9, true), Font(6, true, true)};
    for (int pass = 0; pass < 2; ++pass)
        for (const TReportFont& font : fonts)
            for (const QString& text : texts) {
                // The width at which the text just fits is measured per font, so the offsets below
                // land on both sides of the limit for each combination. Seven texts, three fonts
                // and seven widths make 147 comparisons in a pass, 294 in both.
                const double fitting = TextWidth(text, font);
                for (const double width : {fitting - 5, fitting - 0.05, fitting, fitting + 0.005, fitting + 0.05,
                                           fitting + 1, fitting + 30}) {
                    SCOPED_TRACE(QStringLiteral("%1 at %2 mm, %3 pt bold %4")
                                     .arg(text).arg(width).arg(font.Size).arg(font.Bold).toStdString());
                    EXPECT_EQ(BreakTextLines(text, font, width, true).Lines, QtLines(text, font, width));
                }
            }
}

TEST(TextLayout, WithoutWordWrapOnlyTheTextsBreaksMakeLines)
{
    // At 2 mm the first three words would wrap if wrapping were on. The lone CR still starts a new
    // line, so it counts as a break just as a line feed does.
    const TTextLines lines = BreakTextLines(QStringLiteral("uno dos tres\rcuatro"), Font(10), 2, false);
    EXPECT_EQ(lines.Lines, QStringList({QStringLiteral("uno dos tres"), QStringLiteral("cuatro")}));
    EXPECT_GT(lines.LineHeight, 0);
    // Both fonts are bold, so only the size, 10 against 6, can make the difference in height.
    EXPECT_GT(BreakTextLines(QStringLiteral("x"), Font(10, true), 2, false).LineHeight,
              BreakTextLines(QStringLiteral("x"), Font(6, true), 2, false).LineHeight);
}

// Lines are painted from their kept shapes; on paper they must be exactly what
// QPainter::drawText makes of them in the box, for every alignment.
TEST(TextLayout, PaintedLinesMatchQPainterDrawTextInEveryAlignment)
{
    const double pixelsPerMm = 12;
    // 80 by 40 mm at 12 pixels per mm gives an image of 960 by 480 pixels, the same area as the
    // page below.
    const QSize size(int(80 * pixelsPerMm), int(40 * pixelsPerMm));
    const QStringList lines = {QStringLiteral("Nómina - Reserva"), QStringLiteral("de Cesantías 1234")};
    for (const THAlign align : {THAlign::Left, THAlign::Center, THAlign::Right}) {
        SCOPED_TRACE(int(align));
        TTextBox box;
        box.Bounds = QRectF(5.3, 4.7, 60, 12);
        box.Lines = lines;
        // Centred text is also bold, which brings a second font into the comparison without
        // another loop.
        box.Font = Font(10, align == THAlign::Center);
        box.Font.Color = QColor(20, 40, 160);
        box.LineHeight = BreakTextLines(lines.front(), box.Font, 60, true).LineHeight;
        box.GapX = 1;
        box.GapY = 0.5;
        box.HAlign = align;
        TPreparedPage page{QSizeF(80, 40), {box}};

        QImage painted(size, QImage::Format_RGB32);
        painted.fill(Qt::white);
        {
            // The inner block ends the painter before the image is compared; the same holds for
            // the second image.
            QPainter painter(&painted);
            painter.scale(pixelsPerMm, pixelsPerMm);
            PaintPreparedPage(page, painter);
        }

        QImage expected(size, QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            // Here one unit is a text unit, not a millimetre, so the scale is divided by
            // kTextUnitsPerMm and every measure below is multiplied by it. The font then comes out
            // at the same size on both images.
            painter.scale(pixelsPerMm / kTextUnitsPerMm, pixelsPerMm / kTextUnitsPerMm);
            painter.setFont(MakeTextFont(box.Font));
            painter.setPen(box.Font.Color);
            const Qt::Alignment horizontal = align == THAlign::Left ? Qt::AlignLeft
                : align == THAlign::Center                          ? Qt::AlignHCenter
                                                                    : Qt::AlignRight;
            const int flags = int(horizontal | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip;
            double top = (box.Bounds.top() + box.GapY) * kTextUnitsPerMm;
            for (const QString& line : lines) {
                // The gap is taken off both sides: the box starts at 5.3 and is 60 wide, so with a
                // gap of 1 the text area starts at 6.3 and is 58 wide. Its first line begins at
                // 4.7 + 0.5 = 5.2 mm.
                painter.drawText(QRectF((box.Bounds.left() + box.GapX) * kTextUnitsPerMm, top,
                                        (box.Bounds.width() - 2 * box.GapX) * kTextUnitsPerMm,
                                        box.LineHeight * kTextUnitsPerMm),
                                 flags, line);
                top += box.LineHeight * kTextUnitsPerMm;
            }
        }
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // Two empty images would also be equal, so this makes sure that something was painted
        // before the match below counts.
        EXPECT_FALSE(painted == blank);
        // Equality is pixel for pixel, with no tolerance, so even a shift of a fraction of a pixel
        // can fail the test.
        EXPECT_TRUE(painted == expected);
    }
}

} // namespace
