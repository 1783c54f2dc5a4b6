#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A text with embedded expressions in square brackets, parsed once when the
// template loads:
//   [Dataset."FIELD"]   a field of a report dataset
//   [VariableName]      a declared variable, asked of the get-value handler
//   [Page#] [Date] [Time] [ReportTitle]
//   [COUNT(BandName,1)] passes of that band so far
enum class TExprKind { Literal, Field, Variable, PageNumber, Date, Time, ReportTitle, Count };

struct TExprSegment {
    TExprKind Kind = TExprKind::Literal;
    QString Text;    // Literal: the text; Variable: the declared name
    QString DataSet; // Field
    QString Field;   // Field
    QString Band;    // Count
};

// The names an expression may refer to, as the template declares them.
struct TExpressionScope {
    QStringList DataSets;
    QStringList Bands;
    QStringList Variables; // categories excluded
};

struct TFieldReference {
    QString DataSet;
    QString Field;
};

class TExpressionText {
public:
    TExpressionText() = default;
    static TExpressionText Literal(const QString& text);

    const QString& Source() const { return source_; }
    const std::vector<TExprSegment>& Segments() const { return segments_; }

private:
    friend TExpressionText ParseExpressionText(const QString&, const TExpressionScope&);
    QString source_;
    std::vector<TExprSegment> segments_;
};

// Throws Exception naming the fault (unbalanced brackets, unknown dataset,
// variable or band, bad quoting) for a malformed text.
TExpressionText ParseExpressionText(const QString& text, const TExpressionScope& scope);

// `Dataset."FIELD"` without brackets, as a group condition names its field.
TFieldReference ParseFieldReference(const QString& text, const TExpressionScope& scope);
