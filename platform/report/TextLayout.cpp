/*
 * Measures, breaks and shapes text in units of 0.01 mm and remembers the results. The public
 * functions at the end lock CacheMutex(), fetch the shared cache and exchange the font for a small
 * id; the helpers they call rely on that lock and must not take it again. Breaking tries a cheap
 * width measurement before it runs a full text layout. Widths and heights enter and leave in
 * millimetres, except for a shaped line, which stays in text units for the painter.
 */
#include "platform/report/TextLayout.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QTextLayout>

#include <memory>

QString ResolveFontFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    static QMutex mutex;
    // BuildTextFont() comes here with CacheMutex() already held, so nothing under this lock may
    // take that one: the opposite order could deadlock.
    QMutexLocker lock(&mutex);
    const auto found = resolved.constFind(family);
    if (found != resolved.constEnd())
        return *found;
    // The list is consulted once per spelling of a name; a font installed later goes unnoticed for
    // names already resolved. A missing family other than Arial keeps its name and is left to Qt's
    // own font matching.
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

namespace {

QFont BuildTextFont(const TReportFont& font)
{
    QFont result(ResolveFontFamily(font.Family));
    // Converts points to text units: 10 points are 10 * 25.4 / 72 * 100 = 352.8, rounded to 353
    // pixels. The lower limit of 1 is there because setPixelSize() does not accept zero.
    result.setPixelSize(qMax(1, qRound(font.Size * 25.4 / 72.0 * kTextUnitsPerMm)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    // Hinting would fit glyphs to a pixel grid and change their advances, and widths measured here
    // would no longer hold at another scale.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

// What a text's shape depends on; the colour does not take part.
struct TFontKey {
    QString Family;
    double Size = 0;
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const TFontKey&, const TFontKey&) = default;
};

size_t qHash(const TFontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Family, key.Size, key.Bold, key.Italic);
}

TFontKey KeyOf(const TReportFont& font)
{
    return {font.Family, font.Size, font.Bold, font.Italic};
}

// Members are initialised in the order of declaration, so Metrics has to stay above LineSpacing,
// which is computed from it.
struct TMeasuringFont {
    explicit TMeasuringFont(const QFont& f) : Font(f), Metrics(f), LineSpacing(Metrics.lineSpacing()) {}
    QFont Font;
    QFontMetricsF Metrics;
    double LineSpacing;
};

// Width is in text units and compared exactly, so even slightly different widths get entries of
// their own.
struct TBreakKey {
    QString Text;
    int FontId = 0;
    double Width = 0;
    bool WordWrap = true;
    friend bool operator==(const TBreakKey&, const TBreakKey&) = default;
};

size_t qHash(const TBreakKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, key.FontId, key.Width, key.WordWrap);
}

struct TWidthKey {
    QString Text;
    int FontId = 0;
    friend bool operator==(const TWidthKey&, const TWidthKey&) = default;
};

size_t qHash(const TWidthKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Text, key.FontId);
}

// A report prints the same labels on every page and measures each value twice
// (breaking it, then checking its lines' widths), so fonts, line breaks and
// widths are kept. The caches belong to the application's font database and go
// with it; a cache that grows past its bound starts over. Every use holds
// CacheMutex().
QMutex& CacheMutex()
{
    static QMutex mutex;
    return mutex;
}

class TTextCache {
public:
    static TTextCache& Instance()
    {
        // A pointer rather than a static object, so that the routine run when the application
        // object is destroyed can delete the fonts in time. A later call then builds a new cache
        // and registers the routine again.
        static TTextCache* cache = nullptr;
        if (!cache) {
            cache = new TTextCache;
            qAddPostRoutine([] {
                QMutexLocker lock(&CacheMutex());
                delete cache;
                cache = nullptr;
            });
        }
        return *cache;
    }

    // An id is an index into fonts_, which only grows, so ids stored in the other caches' keys
    // stay valid for the cache's life. Removing or reordering fonts would make old entries answer
    // for the wrong font.
    int FontId(const TReportFont& font)
    {
        const TFontKey key = KeyOf(font);
        const auto found = fontIds_.constFind(key);
        if (found != fontIds_.constEnd())
            return *found;
        fonts_.push_back(std::make_unique<TMeasuringFont>(BuildTextFont(font)));
        const int id = int(fonts_.size()) - 1;
        fontIds_.insert(key, id);
        return id;
    }

    const TMeasuringFont& Font(int id) const { return *fonts_[size_t(id)]; }

    QHash<TBreakKey, QStringList> Breaks;
    QHash<TWidthKey, double> Widths;
    QHash<TWidthKey, TShapedLine> Shapes;

    // Called before an insertion, it spares the new entry: at 200000 entries nothing happens, the
    // insertion makes 200001, and the next call clears them. Clearing invalidates iterators, so
    // none may be in use across the call.
    void Bound()
    {
        constexpr qsizetype kMaxEntries = 200000;
        constexpr qsizetype kMaxShapes = 100000;
        if (Breaks.size() > kMaxEntries)
            Breaks.clear();
        if (Widths.size() > kMaxEntries)
            Widths.clear();
        if (Shapes.size() > kMaxShapes)
            Shapes.clear();
    }

private:
    QHash<TFontKey, int> fontIds_;
    std::vector<std::unique_ptr<TMeasuringFont>> fonts_;
};

// The result is in text units. It inserts without calling Bound(), which is left to the callers.
double MeasuredWidth(TTextCache& cache, const QString& text, int fontId)
{
    const TWidthKey key{text, fontId};
    const auto found = cache.Widths.constFind(key);
    if (found != cache.Widths.constEnd())
        return *found;
    const double width = cache.Font(fontId).Metrics.horizontalAdvance(text);
    cache.Widths.insert(key, width);
    return width;
}

// Characters the line breaker treats specially (tabs, separators, controls).
bool IsPlainLine(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar::SoftHyphen
            || c == QChar::Nbsp || c.unicode() == 0x7f)
            return false;
    return true;
}

QString WithoutTrailingSpaces(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

void BreakParagraph(TTextCache& cache, const QString& paragraph, int fontId, double widthUnits, bool wordWrap,
                    QStringList& lines)
{
    // An empty paragraph still makes a line, so blank lines keep their height. Unwrapped text
    // keeps its trailing spaces, unlike the wrapped lines below.
    if (paragraph.isEmpty() || !wordWrap) {
        lines.append(paragraph);
        return;
    }
    const TMeasuringFont& font = cache.Font(fontId);
    // A plain paragraph narrower than the width by more than a glyph's overhang
    // is the one line the line breaker would make of it.
    if (IsPlainLine(paragraph) && MeasuredWidth(cache, paragraph, fontId) + font.Font.pixelSize() <= widthUnits) {
        lines.append(WithoutTrailingSpaces(paragraph));
        return;
    }
    QTextLayout layout(paragraph, font.Font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next createLine(), since it decides where this line
        // ends and the next one starts.
        line.setLineWidth(widthUnits);
        lines.append(WithoutTrailingSpaces(paragraph.mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
}

QStringList BrokenLines(TTextCache& cache, const QString& text, int fontId, double widthUnits, bool wordWrap)
{
    const TBreakKey key{text, fontId, widthUnits, wordWrap};
    const auto found = cache.Breaks.constFind(key);
    if (found != cache.Breaks.constEnd())
        return *found;
    QStringList lines;
    if (!text.contains(u'\r') && !text.contains(u'\n')) {
        BreakParagraph(cache, text, fontId, widthUnits, wordWrap, lines);
    } else {
        QString normalized = text;
        // Pairs go first: replacing single "\r" beforehand would turn "a\r\nb" into three lines
        // with an empty one in the middle.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(u'\r', u'\n');
        for (const QString& paragraph : normalized.split(u'\n'))
            BreakParagraph(cache, paragraph, fontId, widthUnits, wordWrap, lines);
    }
    cache.Bound();
    cache.Breaks.insert(key, lines);
    return lines;
}

// The line as QPainter::drawText lays out a single line in a rectangle: one
// line of unbounded width at the rectangle's top.
TShapedLine Shaped(const QString& line, const TMeasuringFont& font)
{
    QTextLayout layout(line, font.Font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    TShapedLine shaped;
    if (textLine.isValid()) {
        textLine.setLineWidth(0x01000000);
        textLine.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (textLine.isValid()) {
        shaped.Advance = textLine.horizontalAdvance();
        shaped.Runs = layout.glyphRuns();
    }
    return shaped;
}

} // namespace

TShapedLine ShapeLine(const QString& line, const TReportFont& font)
{
    QMutexLocker lock(&CacheMutex());
    TTextCache& cache = TTextCache::Instance();
    const TWidthKey key{line, cache.FontId(font)};
    const auto found = cache.Shapes.constFind(key);
    if (found != cache.Shapes.constEnd())
        return *found;
    TShapedLine shaped = Shaped(line, cache.Font(key.FontId));
    cache.Bound();
    cache.Shapes.insert(key, shaped);
    return shaped;
}

QFont MakeTextFont(const TReportFont& font)
{
    QMutexLocker lock(&CacheMutex());
    TTextCache& cache = TTextCache::Instance();
    // Returned by value, so the caller can use the font after the lock is released.
    return cache.Font(cache.FontId(font)).Font;
}

TTextLines BreakTextLines(const QString& text, const TReportFont& font, double width, bool wordWrap)
{
    QMutexLocker lock(&CacheMutex());
    TTextCache& cache = TTextCache::Instance();
    const int fontId = cache.FontId(font);
    TTextLines result;
    result.LineHeight = cache.Font(fontId).LineSpacing / kTextUnitsPerMm;
    // A width of 50 mm becomes 5000 units; zero or less becomes 1, so the layout gets a positive
    // width.
    result.Lines = BrokenLines(cache, text, fontId, qMax(1.0, width * kTextUnitsPerMm), wordWrap);
    return result;
}

double TextWidth(const QString& text, const TReportFont& font)
{
    QMutexLocker lock(&CacheMutex());
    TTextCache& cache = TTextCache::Instance();
    const double width = MeasuredWidth(cache, text, cache.FontId(font));
    cache.Bound();
    return width / kTextUnitsPerMm;
}
