#include "platform/report/ReportRunner.h"

#include "platform/report/BandLayout.h"
#include "platform/report/ReportValueText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QHash>
#include <QPair>

namespace {

bool SameGroupValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    return a == b;
}

class TReportRunner {
public:
    explicit TReportRunner(const TReportRunInput& input) : input_(input), template_(*input.Template) {}

    std::vector<TPreparedPage> Run()
    {
        CollectBands();
        if (master_) {
            masterData_ = DataSet(MasterDataSetName());
            masterData_->First();
            if (masterData_->Eof() && !template_.PrintIfEmpty)
                return {};
        }
        StartPage();
        if (master_)
            RunMaster();
        for (TReportBand* summary : BandsOf(TBandKind::ReportSummary))
            PrintBand(*summary);
        EndPage();
        return std::move(pages_);
    }

private:
    std::vector<TReportBand*> BandsOf(TBandKind kind) const
    {
        std::vector<TReportBand*> bands;
        for (int i = 0; i < template_.BandCount(); ++i)
            if (template_.Bands(i).Kind == kind)
                bands.push_back(&template_.Bands(i));
        return bands;
    }

    void CollectBands()
    {
        for (int i = 0; i < template_.BandCount() && !master_; ++i) {
            TReportBand& band = template_.Bands(i);
            if (band.Kind == TBandKind::MasterData || band.Kind == TBandKind::Detail)
                master_ = &band;
        }
        groupHeaders_ = BandsOf(TBandKind::GroupHeader);
        groupFooters_.assign(groupHeaders_.size(), nullptr);
        std::vector<TReportBand*> unpaired;
        for (TReportBand* footer : BandsOf(TBandKind::GroupFooter)) {
            if (footer->Group.isEmpty()) {
                unpaired.push_back(footer);
                continue;
            }
            for (size_t level = 0; level < groupHeaders_.size(); ++level)
                if (groupHeaders_[level]->Name.compare(footer->Group, Qt::CaseInsensitive) == 0)
                    groupFooters_[level] = footer;
        }
        // Footers naming no header close the groups from the innermost out.
        size_t next = 0;
        for (size_t level = groupHeaders_.size(); level-- > 0 && next < unpaired.size();)
            if (!groupFooters_[level])
                groupFooters_[level] = unpaired[next++];
        pageFooters_ = BandsOf(TBandKind::PageFooter);
    }

    QString MasterDataSetName() const
    {
        if (!master_->DataSet.isEmpty())
            return master_->DataSet;
        if (!input_.MasterDataSet.isEmpty())
            return input_.MasterDataSet;
        throw Exception(QStringLiteral("Band %1 has no dataset").arg(master_->Name));
    }

    IReportDataset* DataSet(const QString& name) const
    {
        for (auto it = input_.DataSets.cbegin(); it != input_.DataSets.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0 && it.value())
                return it.value();
        throw Exception(QStringLiteral("The report dataset \"%1\" is not bound").arg(name));
    }

    void RunMaster()
    {
        std::vector<QVariant> groupValues(groupHeaders_.size());
        bool started = false;
        while (!masterData_->Eof()) {
            size_t firstChanged = started ? groupHeaders_.size() : 0;
            std::vector<QVariant> current(groupHeaders_.size());
            for (size_t level = 0; level < groupHeaders_.size(); ++level) {
                current[level] = FieldValue(groupHeaders_[level]->Condition);
                if (started && firstChanged == groupHeaders_.size() && !SameGroupValue(current[level], groupValues[level]))
                    firstChanged = level;
            }
            if (started)
                CloseGroups(firstChanged);
            for (size_t level = firstChanged; level < groupHeaders_.size(); ++level)
                PrintBand(*groupHeaders_[level]);
            groupValues = std::move(current);
            PrintBand(*master_);
            started = true;
            masterData_->Next();
        }
        if (started)
            CloseGroups(0);
    }

    void CloseGroups(size_t fromLevel)
    {
        for (size_t level = groupHeaders_.size(); level-- > fromLevel;)
            if (groupFooters_[level])
                PrintBand(*groupFooters_[level]);
    }

    // Each reference is resolved (its dataset found, its field checked) the first
    // time it is read; later reads go straight to the dataset.
    QVariant FieldValue(const TFieldReference& ref)
    {
        const QPair<QString, QString> key(ref.DataSet, ref.Field);
        auto found = resolvedFields_.constFind(key);
        if (found == resolvedFields_.constEnd()) {
            IReportDataset* dataSet = DataSet(ref.DataSet);
            if (!dataSet->HasField(ref.Field))
                throw Exception(QStringLiteral("Field \"%1\" not found in the report dataset \"%2\"").arg(ref.Field, ref.DataSet));
            found = resolvedFields_.insert(key, dataSet);
        }
        return (*found)->Value(ref.Field);
    }

    QString VariableText(const QString& name) const
    {
        QVariant slot;
        if (input_.OnGetValue)
            input_.OnGetValue(name, slot);
        return ReportValueText(slot);
    }

    QString Evaluate(const TExpressionText& text)
    {
        QString out;
        for (const TExprSegment& segment : text.Segments()) {
            switch (segment.Kind) {
            case TExprKind::Literal: out += segment.Text; break;
            case TExprKind::Field: out += ReportValueText(FieldValue({segment.DataSet, segment.Field})); break;
            case TExprKind::Variable: out += VariableText(segment.Text); break;
            case TExprKind::PageNumber: out += QString::number(pageNumber_); break;
            case TExprKind::Date: out += DateToStr(input_.RunTime.date()); break;
            case TExprKind::Time: out += TimeToStr(input_.RunTime.time()); break;
            case TExprKind::ReportTitle: out += input_.ReportTitle; break;
            case TExprKind::Count: out += QString::number(passes_.value(segment.Band.toLower())); break;
            }
        }
        return out;
    }

    TLaidOutBand Layout(const TReportBand& band)
    {
        TBandValues values;
        values.Evaluate = [this](const TExpressionText& text) { return Evaluate(text); };
        values.FieldValue = [this](const TFieldReference& ref) { return FieldValue(ref); };
        return LayoutBand(band, values);
    }

    // Passes are counted by the band's name in lower case, as COUNT() names it.
    void CountPass(const TReportBand& band)
    {
        auto key = passKeys_.constFind(&band);
        if (key == passKeys_.constEnd())
            key = passKeys_.insert(&band, band.Name.toLower());
        passes_[*key] += 1;
    }

    // Runs BeforePrint; false when the handler cleared the print flag.
    static bool WantsToPrint(TReportBand& band)
    {
        bool print = true;
        if (band.BeforePrint)
            band.BeforePrint(band, print);
        return print;
    }

    void Place(TLaidOutBand& laid, double top)
    {
        TPreparedPage& page = pages_.back();
        for (TPrimitive& primitive : laid.Primitives) {
            TranslatePrimitive(primitive, template_.Page.LeftMargin, top);
            page.Primitives.push_back(std::move(primitive));
        }
    }

    double ContentBottom() const
    {
        double footer = 0;
        for (const TReportBand* band : pageFooters_)
            footer += band->Height;
        return template_.Page.Height() - template_.Page.BottomMargin - footer;
    }

    void PrintBand(TReportBand& band)
    {
        CountPass(band);
        if (!WantsToPrint(band))
            return;
        TLaidOutBand laid = Layout(band);
        if (y_ + laid.Height > ContentBottom() + 1e-6 && pageHasBody_) {
            EndPage();
            StartPage();
            laid = Layout(band);
        }
        Place(laid, y_);
        y_ += laid.Height;
        pageHasBody_ = true;
        PrintChildren(band);
    }

    void PrintChildren(const TReportBand& parent)
    {
        for (TReportBand* child : BandsOf(TBandKind::Child))
            if (child->Parent.compare(parent.Name, Qt::CaseInsensitive) == 0)
                PrintBand(*child);
    }

    // Bands that open or close a page are placed without a fit test.
    void PrintFixed(TReportBand& band, bool atBottom)
    {
        CountPass(band);
        if (!WantsToPrint(band))
            return;
        TLaidOutBand laid = Layout(band);
        if (atBottom) {
            footerBottom_ -= laid.Height;
            Place(laid, footerBottom_);
            return;
        }
        Place(laid, y_);
        y_ += laid.Height;
        for (TReportBand* child : BandsOf(TBandKind::Child))
            if (child->Parent.compare(band.Name, Qt::CaseInsensitive) == 0)
                PrintFixed(*child, false);
    }

    void StartPage()
    {
        pages_.push_back({QSizeF(template_.Page.Width(), template_.Page.Height()), {}});
        ++pageNumber_;
        y_ = template_.Page.TopMargin;
        pageHasBody_ = false;
        for (TReportBand* band : BandsOf(TBandKind::PageHeader))
            PrintFixed(*band, false);
        for (TReportBand* band : BandsOf(TBandKind::ColumnHeader))
            PrintFixed(*band, false);
    }

    void EndPage()
    {
        footerBottom_ = template_.Page.Height() - template_.Page.BottomMargin;
        for (auto it = pageFooters_.rbegin(); it != pageFooters_.rend(); ++it)
            PrintFixed(**it, true);
    }

    const TReportRunInput& input_;
    TReportTemplate& template_;
    TReportBand* master_ = nullptr;
    IReportDataset* masterData_ = nullptr;
    std::vector<TReportBand*> groupHeaders_;
    std::vector<TReportBand*> groupFooters_;
    std::vector<TReportBand*> pageFooters_;
    std::vector<TPreparedPage> pages_;
    QHash<QString, int> passes_;
    QHash<const TReportBand*, QString> passKeys_;
    QHash<QPair<QString, QString>, IReportDataset*> resolvedFields_;
    int pageNumber_ = 0;
    double y_ = 0;
    double footerBottom_ = 0;
    bool pageHasBody_ = false;
};

} // namespace

std::vector<TPreparedPage> RunReport(const TReportRunInput& input)
{
    if (!input.Template)
        throw Exception(QStringLiteral("The report has no template"));
    if (!input.Template->IsCompiled())
        input.Template->Compile();
    return TReportRunner(input).Run();
}
