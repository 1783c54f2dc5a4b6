/*
 * Builds the template of a report and checks it as a whole. Bands, objects and variables are added
 * first, while texts with expressions wait unparsed, because they may name bands that are added
 * later. Compile then parses the texts against the names in Scope and checks how the bands relate.
 * From then on SetText parses at once. Lookups by name ignore letter case.
 */
#include "platform/report/ReportModel.h"

#include "platform/rtl/Exceptions.h"

// What happens depends on the expression flag and on whether the template is compiled. If parsing
// throws, the object keeps its former text.
void TReportObject::SetText(const QString& text)
{
    if (!hasExpressions_) {
        text_ = TExpressionText::Literal(text);
        return;
    }
    if (template_ && template_->IsCompiled()) {
        text_ = ParseExpressionText(text, template_->Scope());
        return;
    }
    // Text() shows the raw text in the meantime, while Compile later reads the pending copy.
    pendingText_ = text;
    text_ = TExpressionText::Literal(text);
}

// Object names are unique across the whole template, not just within the band; a band outside a
// template is not checked. The returned reference stays valid as more objects are added, because
// the vector holds pointers to them.
TReportObject& TReportBand::AddObject(TObjectKind kind, const QString& name)
{
    if (template_ && template_->FindObject(name))
        throw Exception(QStringLiteral("A report object named \"%1\" already exists").arg(name));
    auto object = std::make_unique<TReportObject>();
    object->Kind = kind;
    object->Name = name;
    object->template_ = template_;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

TReportObject* TReportBand::FindObject(const QString& name) const
{
    for (const auto& object : objects_)
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    return nullptr;
}

// The category is worked out from the last entry alone, so the order of calls matters. After "
// Totals", "Sum" takes the category " Totals", blank included, and "Average" then copies it from
// "Sum".
void TReportTemplate::AddVariable(const QString& name)
{
    TReportVariable variable{name, {}};
    if (!variables_.empty())
        variable.Category = variables_.back().IsCategory() ? variables_.back().Name : variables_.back().Category;
    variables_.push_back(variable);
}

// The band gets its template pointer here; AddObject passes it on to the objects, which need it
// for name checks and for parsing.
TReportBand& TReportTemplate::AddBand(TBandKind kind, const QString& name)
{
    if (FindBand(name))
        throw Exception(QStringLiteral("A report band named \"%1\" already exists").arg(name));
    auto band = std::make_unique<TReportBand>();
    band->Kind = kind;
    band->Name = name;
    band->template_ = this;
    bands_.push_back(std::move(band));
    return *bands_.back();
}

TReportBand* TReportTemplate::FindBand(const QString& name) const
{
    for (const auto& band : bands_)
        if (band->Name.compare(name, Qt::CaseInsensitive) == 0)
            return band.get();
    return nullptr;
}

TReportObject* TReportTemplate::FindObject(const QString& name) const
{
    for (const auto& band : bands_)
        if (TReportObject* object = band->FindObject(name))
            return object;
    return nullptr;
}

// Built afresh on each call, so it reflects the bands and variables present at that moment.
TExpressionScope TReportTemplate::Scope() const
{
    TExpressionScope scope;
    scope.DataSets = dataSets_;
    for (const auto& band : bands_)
        scope.Bands.append(band->Name);
    for (const TReportVariable& variable : variables_)
        if (!variable.IsCategory())
            scope.Variables.append(variable.Name);
    return scope;
}

// Parses and checks one band against the names of the complete template, so a band may refer to
// one declared after it. Errors are rethrown with the name of the band or object in front, as in:
// Object Memo1: Invalid expression in "[Foo]": unknown variable "Foo".
void TReportTemplate::CompileBand(TReportBand& band) const
{
    const TExpressionScope scope = Scope();
    auto fail = [&band](const QString& what) {
        throw Exception(QStringLiteral("Band %1: %2").arg(band.Name, what));
    };
    const bool dataBand = band.Kind == TBandKind::MasterData || band.Kind == TBandKind::Detail;
    // An empty dataset name is allowed, since the report's master dataset serves such a band.
    if (dataBand && !band.DataSet.isEmpty()) {
        if (!scope.DataSets.contains(band.DataSet, Qt::CaseInsensitive))
            fail(QStringLiteral("unknown dataset \"%1\"").arg(band.DataSet));
    }
    if (band.Kind == TBandKind::GroupHeader) {
        try {
            band.Condition = ParseFieldReference(band.ConditionText, scope);
        } catch (const Exception& e) {
            fail(e.Message());
        }
    }
    if (band.Kind == TBandKind::Child && !FindBand(band.Parent))
        fail(QStringLiteral("unknown parent band \"%1\"").arg(band.Parent));
    // A footer that names no group is accepted here; CheckDataBands looks at its position instead.
    if (band.Kind == TBandKind::GroupFooter && !band.Group.isEmpty()) {
        const TReportBand* header = FindBand(band.Group);
        if (!header || header->Kind != TBandKind::GroupHeader)
            fail(QStringLiteral("\"%1\" is not a group header").arg(band.Group));
    }
    for (const auto& object : band.objects_) {
        try {
            if (object->Kind == TObjectKind::Picture && !scope.DataSets.contains(object->Source.DataSet, Qt::CaseInsensitive))
                throw Exception(QStringLiteral("unknown dataset \"%1\" of the picture").arg(object->Source.DataSet));
            if (object->hasExpressions_ && object->Kind == TObjectKind::Text) {
                // With nothing pending, the source of the current text is parsed again. This
                // covers a label whose expressions were switched on after its text was set, and a
                // repeated Compile.
                const QString text = object->pendingText_.isNull() ? object->text_.Source() : object->pendingText_;
                object->text_ = ParseExpressionText(text, scope);
                object->pendingText_.clear();
            }
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Object %1: %2").arg(object->Name, e.Message()));
        }
    }
}

// Every data band runs with the group headers declared since the data band
// before it; a group header with no data band after it, or a footer of no
// group before any data band, would never print.
void TReportTemplate::CheckDataBands() const
{
    bool dataBandSeen = false;
    // The first group header since the last data band, or null when none is waiting.
    const TReportBand* waitingHeader = nullptr;
    for (const auto& band : bands_) {
        switch (band->Kind) {
        case TBandKind::MasterData:
        case TBandKind::Detail:
            dataBandSeen = true;
            waitingHeader = nullptr;
            break;
        case TBandKind::GroupHeader:
            // Keeps the first of several headers, so with G1 and G2 left over the message names
            // G1.
            if (!waitingHeader)
                waitingHeader = band.get();
            break;
        case TBandKind::GroupFooter:
            if (band->Group.isEmpty() && !dataBandSeen)
                throw Exception(QStringLiteral("Band %1: a group footer needs a data band before it").arg(band->Name));
            break;
        default:
            break;
        }
    }
    if (waitingHeader)
        throw Exception(QStringLiteral("Band %1: a group header needs a data band after it").arg(waitingHeader->Name));
}

// The flag is set last: when a first Compile throws, the template stays uncompiled and SetText
// goes on keeping texts as pending, though objects already handled keep their parsed text.
void TReportTemplate::Compile()
{
    for (auto& band : bands_)
        CompileBand(*band);
    CheckDataBands();
    compiled_ = true;
}

QString BandKindName(TBandKind kind)
{
    switch (kind) {
    case TBandKind::PageHeader: return QStringLiteral("PageHeader");
    case TBandKind::ColumnHeader: return QStringLiteral("ColumnHeader");
    case TBandKind::GroupHeader: return QStringLiteral("GroupHeader");
    case TBandKind::MasterData: return QStringLiteral("MasterData");
    case TBandKind::Detail: return QStringLiteral("Detail");
    case TBandKind::Child: return QStringLiteral("Child");
    case TBandKind::GroupFooter: return QStringLiteral("GroupFooter");
    case TBandKind::ReportSummary: return QStringLiteral("ReportSummary");
    case TBandKind::PageFooter: return QStringLiteral("PageFooter");
    }
    // Reached only by a value outside the enumerators.
    return {};
}
