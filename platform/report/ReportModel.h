#pragma once

#include "platform/report/ReportExpression.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The design of a band report: what a template file describes. Lengths are in
// millimetres, font sizes in points.

enum class TBandKind {
    PageHeader,
    ColumnHeader, // at the top of every page, under the page header
    GroupHeader,
    MasterData,
    Detail,       // the second report form's name for a data band
    Child,        // printed right after its parent band
    GroupFooter,
    ReportSummary,
    PageFooter
};

enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };
enum class TStretchMode { None, ActualHeight, MaxHeight };
enum class TShiftMode { Always, Never, WhenOverlapped };
enum class TObjectKind { Text, Picture, Line };

struct TReportFont {
    QString Family = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    QColor Color = Qt::black;
};

struct TFrameSides {
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
    double Width = 0.2;
    bool Any() const { return Left || Top || Right || Bottom; }
};

class TReportTemplate;
class TReportBand;

class TReportObject {
public:
    TObjectKind Kind = TObjectKind::Text;
    QString Name;
    QRectF Bounds; // relative to the band's top left corner
    TReportFont Font;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool WordWrap = true;
    // Texts: the frame grows to the widest line and to the lines' height, so a label is never cut.
    bool AutoSize = false;
    TFrameSides Frame;
    QColor Fill; // invalid: no fill
    TStretchMode Stretch = TStretchMode::None;
    TShiftMode Shift = TShiftMode::Always;
    // Pictures: the blob field holding the image, centred in the frame keeping its aspect.
    TFieldReference Source;
    // Lines: from the top left to the bottom right corner of Bounds.
    double PenWidth = 0.2;

    const QString& Text() const { return text_.Source(); }
    const TExpressionText& ParsedText() const { return text_; }
    // Expressions in the new text are checked against the template; a plain
    // label (HasExpressions false) keeps the text as it is.
    void SetText(const QString& text);
    bool HasExpressions() const { return hasExpressions_; }
    void SetHasExpressions(bool on) { hasExpressions_ = on; }

private:
    friend class TReportTemplate;
    friend class TReportBand;
    const TReportTemplate* template_ = nullptr;
    TExpressionText text_;
    QString pendingText_; // kept until the template is complete
    bool hasExpressions_ = true;
};

class TReportBand {
public:
    QString Name;
    TBandKind Kind = TBandKind::MasterData;
    double Height = 0;
    double Width = 0;
    QString DataSet;         // MasterData and Detail
    QString ConditionText;   // GroupHeader: `Dataset."FIELD"`
    TFieldReference Condition;
    QString Parent;          // Child: the band it follows
    QString Group;           // GroupFooter: its group header (optional with one group)
    // Runs before the band prints; code may change objects' texts or clear `print`.
    std::function<void(TReportBand& band, bool& print)> BeforePrint;

    TReportObject& AddObject(TObjectKind kind, const QString& name);
    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    TReportObject& Objects(int index) const { return *objects_.at(index); }
    TReportObject* FindObject(const QString& name) const;

private:
    friend class TReportTemplate;
    const TReportTemplate* template_ = nullptr;
    std::vector<std::unique_ptr<TReportObject>> objects_;
};

struct TReportVariable {
    QString Name;
    QString Category; // the heading it is listed under; empty before the first one
    bool IsCategory() const { return Name.startsWith(u' '); }
};

struct TReportPageSetup {
    double PaperWidth = 215.9;  // as the paper is named, portrait
    double PaperHeight = 279.4;
    bool Landscape = false;
    double LeftMargin = 10;
    double TopMargin = 10;
    double RightMargin = 10;
    double BottomMargin = 10;

    double Width() const { return Landscape ? PaperHeight : PaperWidth; }
    double Height() const { return Landscape ? PaperWidth : PaperHeight; }
};

class TReportTemplate {
public:
    TReportTemplate() = default;
    TReportTemplate(const TReportTemplate&) = delete;
    TReportTemplate& operator=(const TReportTemplate&) = delete;

    QString Name;
    QString Title;
    bool PrintIfEmpty = true;
    TReportPageSetup Page;

    void AddDataSet(const QString& name) { dataSets_.append(name); }
    const QStringList& DataSets() const { return dataSets_; }
    // A name beginning with a blank opens a category.
    void AddVariable(const QString& name);
    const std::vector<TReportVariable>& Variables() const { return variables_; }

    TReportBand& AddBand(TBandKind kind, const QString& name);
    int BandCount() const { return static_cast<int>(bands_.size()); }
    TReportBand& Bands(int index) const { return *bands_.at(index); }
    TReportBand* FindBand(const QString& name) const;
    TReportObject* FindObject(const QString& name) const;

    // Parses every text and condition and checks the bands' relations (every
    // data band is used, each with the group headers declared since the data
    // band before it); throws Exception naming the band or object at fault.
    // Texts set afterwards are parsed at once.
    void Compile();
    bool IsCompiled() const { return compiled_; }
    TExpressionScope Scope() const;

private:
    void CompileBand(TReportBand& band) const;
    void CheckDataBands() const;
    QStringList dataSets_;
    std::vector<TReportVariable> variables_;
    std::vector<std::unique_ptr<TReportBand>> bands_;
    bool compiled_ = false;
};

QString BandKindName(TBandKind kind);
