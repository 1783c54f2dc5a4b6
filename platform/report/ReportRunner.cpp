/*
 * Turns a report template and its datasets into prepared pages. RunReport compiles the template if
 * needed, brackets the run with the datasets' begin and end calls, and lets a TReportRunner pair
 * groups with data bands, walk the records and fill the pages from top to bottom. Bands in the
 * body go through PrintBand, which may start a new page; page headers, column headers and page
 * footers go through PrintFixed, which does not. Both count the pass, ask BeforePrint, lay the
 * band out and place it, in that order. The vertical position, page number, pass counts and kept
 * record values are shared by all steps, so a runner serves one run.
 */
#include "platform/report/ReportRunner.h"

#include "platform/report/BandLayout.h"
#include "platform/report/BandSplit.h"
#include "platform/report/ReportValueText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>

namespace {

// Slack in millimetres for sums of heights, so a band that exactly fills the space is not moved on
// by a rounding error.
constexpr double kFitTolerance = 1e-6;

bool SameGroupValue(const QVariant& a, const QVariant& b)
{
    // An invalid value and a typed null count as the same group, and null never matches a real
    // value, so records with null and with 0 fall into different groups.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    return a == b;
}

// A data band with the groups around it: the group headers declared after the
// data band before it, the footers that close them.
struct TDataPass {
    TReportBand* Data = nullptr;
    std::vector<TReportBand*> Headers;
    // Same length and index as Headers; level 0 is the outermost group.
    std::vector<TReportBand*> Footers; // by level, nullptr where a group has none
    // Footers that name no group, in template order, until CollectBands gives them a level.
    std::vector<TReportBand*> Unpaired;
};

// The fields a band and its child bands read, so a group footer can read them
// from its group's last record after the dataset moved on.
void CollectFields(const TReportTemplate& report, const TReportBand& band, std::vector<TFieldReference>& fields)
{
    for (int i = 0; i < band.ObjectCount(); ++i) {
        const TReportObject& object = band.Objects(i);
        if (object.Kind == TObjectKind::Picture)
            fields.push_back(object.Source);
        for (const TExprSegment& segment : object.ParsedText().Segments())
            if (segment.Kind == TExprKind::Field)
                fields.push_back({segment.DataSet, segment.Field});
    }
    for (int i = 0; i < report.BandCount(); ++i) {
        const TReportBand& child = report.Bands(i);
        // The recursion also reaches the children of children, since PrintChildren prints them
        // with the footer.
        if (child.Kind == TBandKind::Child && child.Parent.compare(band.Name, Qt::CaseInsensitive) == 0)
            CollectFields(report, child, fields);
    }
}

class TReportRunner {
public:
    explicit TReportRunner(const TReportRunInput& input) : input_(input), template_(*input.Template) {}

    std::vector<TPreparedPage> Run()
    {
        CollectBands();
        // Checked before the first page starts, so an empty report gives no pages at all, not even
        // one with headers. A template without data bands counts as empty too.
        if (!template_.PrintIfEmpty && AllEmpty())
            return {};
        StartPage();
        for (TDataPass& pass : dataPasses_)
            RunPass(pass);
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

    static bool IsDataBand(const TReportBand& band)
    {
        return band.Kind == TBandKind::MasterData || band.Kind == TBandKind::Detail;
    }

    // Every data band in the template's order, each with the group headers
    // declared since the data band before it; a footer closes the header it
    // names, or else the innermost group of the data band before it still
    // without a footer. The template's compilation refuses other shapes.
    void CollectBands()
    {
        std::vector<TReportBand*> headers;
        for (int i = 0; i < template_.BandCount(); ++i) {
            TReportBand& band = template_.Bands(i);
            if (band.Kind == TBandKind::GroupHeader)
                headers.push_back(&band);
            else if (IsDataBand(band)) {
                // The footers start as one null per header, so a level can be filled in any order.
                // Clearing the headers keeps them from being repeated for the next data band.
                dataPasses_.push_back({&band, headers, std::vector<TReportBand*>(headers.size(), nullptr), {}});
                headers.clear();
            } else if (band.Kind == TBandKind::GroupFooter)
                PairFooter(band);
        }
        // Runs after the scan so that named footers already hold their levels. With headers A, B
        // and C, a footer naming B and two unnamed ones, the first unnamed footer takes C and the
        // second takes A.
        for (TDataPass& pass : dataPasses_) {
            size_t next = 0;
            for (size_t level = pass.Headers.size(); level-- > 0 && next < pass.Unpaired.size();)
                if (!pass.Footers[level])
                    pass.Footers[level] = pass.Unpaired[next++];
        }
        pageFooters_ = BandsOf(TBandKind::PageFooter);
    }

    void PairFooter(TReportBand& footer)
    {
        if (footer.Group.isEmpty()) {
            if (!dataPasses_.empty())
                dataPasses_.back().Unpaired.push_back(&footer);
            return;
        }
        // Only data bands already scanned are in the list, so a footer finds only headers of data
        // bands above it.
        for (TDataPass& pass : dataPasses_)
            for (size_t level = 0; level < pass.Headers.size(); ++level)
                if (pass.Headers[level]->Name.compare(footer.Group, Qt::CaseInsensitive) == 0)
                    pass.Footers[level] = &footer;
    }

    QString DataSetName(const TReportBand& band) const
    {
        if (!band.DataSet.isEmpty())
            return band.DataSet;
        if (!input_.MasterDataSet.isEmpty())
            return input_.MasterDataSet;
        throw Exception(QStringLiteral("Band %1 has no dataset").arg(band.Name));
    }

    IReportDataset* DataSet(const QString& name) const
    {
        // The keys keep the caller's spelling, so the name is searched ignoring case instead of
        // looked up. A null pointer counts as not bound.
        for (auto it = input_.DataSets.cbegin(); it != input_.DataSets.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0 && it.value())
                return it.value();
        throw Exception(QStringLiteral("The report dataset \"%1\" is not bound").arg(name));
    }

    bool AllEmpty() const
    {
        for (const TDataPass& pass : dataPasses_) {
            IReportDataset* data = DataSet(DataSetName(*pass.Data));
            // This moves the dataset's cursor; RunPass goes back to the first record itself.
            data->First();
            if (!data->Eof())
                return false;
        }
        return true;
    }

    void RunPass(TDataPass& pass)
    {
        IReportDataset* data = DataSet(DataSetName(*pass.Data));
        std::vector<TFieldReference> footerFields;
        for (const TReportBand* footer : pass.Footers)
            if (footer)
                CollectFields(template_, *footer, footerFields);
        const size_t groups = pass.Headers.size();
        std::vector<QVariant> groupValues(groups);
        bool started = false;
        data->First();
        // The record count is asked for only when someone listens to the progress.
        const int total = input_.OnProgress ? data->RecordCount() : -1;
        int done = 0;
        while (!data->Eof()) {
            // The outermost level whose value changed; `groups` means none did. The first record
            // starts at 0, so every header prints.
            size_t firstChanged = started ? groups : 0;
            std::vector<QVariant> current(groups);
            for (size_t level = 0; level < groups; ++level) {
                current[level] = FieldValue(pass.Headers[level]->Condition);
                // Levels below the first change are not compared, because inner groups end with
                // the outer one. Going from (Spain, Centro) to (Peru, Centro) gives level 0: both
                // footers and both headers print although the inner value is the same.
                if (started && firstChanged == groups && !SameGroupValue(current[level], groupValues[level]))
                    firstChanged = level;
            }
            // The old groups' footers come before the new headers. The dataset is already on the
            // new record here, which is why footers read the kept values.
            if (started)
                CloseGroups(pass, firstChanged);
            for (size_t level = firstChanged; level < groups; ++level)
                PrintBand(*pass.Headers[level]);
            groupValues = std::move(current);
            PrintBand(*pass.Data);
            started = true;
            // Must come before Next, while the dataset is still on the record just printed.
            KeepLastRecord(footerFields);
            data->Next();
            if (input_.OnProgress)
                input_.OnProgress(++done, total);
        }
        // The dataset is past its end now, so the last footers depend on the kept values. Without
        // any record no group was opened and none closes.
        if (started)
            CloseGroups(pass, 0);
    }

    // The values group footers print: those of the record before the move.
    void KeepLastRecord(const std::vector<TFieldReference>& fields)
    {
        lastRecord_.clear();
        // The keys are in lower case, as FieldValue looks them up, so a footer finds its value
        // whatever case the template uses.
        for (const TFieldReference& field : fields)
            lastRecord_.insert({field.DataSet.toLower(), field.Field.toLower()}, FieldValue(field));
    }

    void CloseGroups(const TDataPass& pass, size_t fromLevel)
    {
        readLastRecord_ = true;
        // Closes from the innermost level outwards: with three levels and fromLevel 1, level 2
        // prints before level 1. When fromLevel equals the number of levels, nothing prints.
        for (size_t level = pass.Headers.size(); level-- > fromLevel;)
            if (pass.Footers[level])
                PrintBand(*pass.Footers[level]);
        readLastRecord_ = false;
    }

    // Each reference is resolved (its dataset found, its field checked) the first
    // time it is read; later reads go straight to the dataset.
    QVariant FieldValue(const TFieldReference& ref)
    {
        if (readLastRecord_) {
            const auto kept = lastRecord_.constFind({ref.DataSet.toLower(), ref.Field.toLower()});
            // A field that no footer of this data band reads was not kept and comes from the
            // dataset's current record.
            if (kept != lastRecord_.constEnd())
                return *kept;
        }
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
            // A band that has not passed yet counts 0. The band being printed is already included,
            // since its pass is counted before it is laid out.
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
        TLaidOutBand laid = LayoutBand(band, values);
        // A band is laid out for each record and sometimes twice, so the same warning can return
        // many times; it is reported only the first time in the run.
        for (const QString& warning : laid.Warnings)
            if (!warned_.contains(warning)) {
                warned_.insert(warning);
                if (input_.OnWarning)
                    input_.OnWarning(warning);
            }
        return laid;
    }

    // Passes are counted by the band's name in lower case, as COUNT() names it.
    void CountPass(const TReportBand& band)
    {
        // The lower-case name is kept per band, so it is not built again for each record. Bands
        // with the same name share one count.
        auto key = passKeys_.constFind(&band);
        if (key == passKeys_.constEnd())
            key = passKeys_.insert(&band, band.Name.toLower());
        passes_[*key] += 1;
    }

    // Runs BeforePrint; false when the handler cleared the print flag.
    static bool WantsToPrint(TReportBand& band)
    {
        bool print = true;
        // The handler gets the band itself and may change it, so this has to run before Layout.
        if (band.BeforePrint)
            band.BeforePrint(band, print);
        return print;
    }

    void Place(TLaidOutBand& laid, double top)
    {
        TPreparedPage& page = pages_.back();
        for (TPrimitive& primitive : laid.Primitives) {
            // Moves from the band's own origin to the page. The primitives are moved out of
            // `laid`, so it can be placed only once; its Height stays usable.
            TranslatePrimitive(primitive, template_.Page.LeftMargin, top);
            page.Primitives.push_back(std::move(primitive));
        }
    }

    double ContentBottom() const
    {
        double footer = 0;
        // Uses the footers' designed heights. A 297 mm page with a bottom margin of 10 and a
        // footer of 15 gives 272.
        for (const TReportBand* band : pageFooters_)
            footer += band->Height;
        return template_.Page.Height() - template_.Page.BottomMargin - footer;
    }

    double SpaceLeft() const { return ContentBottom() - y_; }

    // The body's height on a page of its own, under the headers.
    double PageBodyHeight() const
    {
        // Also from designed heights: with a content bottom of 272, a top margin of 10 and headers
        // of 30, the body is 232.
        double headers = 0;
        for (TReportBand* band : BandsOf(TBandKind::PageHeader))
            headers += band->Height;
        for (TReportBand* band : BandsOf(TBandKind::ColumnHeader))
            headers += band->Height;
        return ContentBottom() - template_.Page.TopMargin - headers;
    }

    void PrintBand(TReportBand& band)
    {
        // The pass counts even when BeforePrint then refuses the band; a refused band takes its
        // child bands with it.
        CountPass(band);
        if (!WantsToPrint(band))
            return;
        TLaidOutBand laid = Layout(band);
        // A new page starts only if it helps: the band does not fit here, this page already has
        // body content, and an empty page could hold the band. With 20 left and a body of 232, a
        // band of 50 moves to a new page, while one of 300 starts here and is split.
        if (laid.Height > SpaceLeft() + kFitTolerance && pageHasBody_ && laid.Height <= PageBodyHeight() + kFitTolerance) {
            EndPage();
            StartPage();
            // Laid out again because its text may show the page number, which has just changed.
            // The pass is not counted twice and BeforePrint does not run again.
            laid = Layout(band);
        }
        PlaceAcrossPages(std::move(laid));
        PrintChildren(band);
    }

    // A band taller than the space left continues on the next pages, cut
    // between its lines; on pages whose headers leave no room at all it is
    // cut at the bottom margin.
    void PlaceAcrossPages(TLaidOutBand laid)
    {
        while (laid.Height > SpaceLeft() + kFitTolerance) {
            const bool freshPage = !pageHasBody_;
            // The space left can be negative when headers reach past the content bottom, so it is
            // raised to 0. A band of 300 with 100 left puts at most 100 here; the rest is not laid
            // out again, so its text stays as first evaluated.
            TBandSplit split = SplitBand(laid, std::max(0.0, SpaceLeft()), freshPage);
            Place(split.First, y_);
            // When the headers fill every page, a further page would have no room either and the
            // loop would not end, so the rest of the band is dropped.
            if (freshPage && PageBodyHeight() <= kFitTolerance)
                return;
            EndPage();
            StartPage();
            laid = std::move(split.Rest);
        }
        Place(laid, y_);
        y_ += laid.Height;
        // Only body bands set this, so headers alone do not make PrintBand leave a fresh page.
        pageHasBody_ = true;
    }

    void PrintChildren(const TReportBand& parent)
    {
        // Each child is a body band of its own: it can move to the next page apart from its parent
        // and can have children in turn.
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
            // Footers stack upwards from the bottom margin. With the margin at 287, a last footer
            // of 5 starts at 282 and one of 10 declared before it starts at 272. Their child bands
            // are not printed.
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
        // Raised before the headers print, so they show the number of the page they open.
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
        // Footers are laid out when the page is full, so their counts include the bands that
        // passed while it was filled. This must run before StartPage, because Place writes to the
        // last page in the list. The reverse walk puts the footer declared last at the bottom.
        footerBottom_ = template_.Page.Height() - template_.Page.BottomMargin;
        for (auto it = pageFooters_.rbegin(); it != pageFooters_.rend(); ++it)
            PrintFixed(**it, true);
    }

    const TReportRunInput& input_;
    TReportTemplate& template_;
    std::vector<TReportBand*> pageFooters_;
    std::vector<TPreparedPage> pages_;
    QHash<QString, int> passes_;
    QHash<const TReportBand*, QString> passKeys_;
    QHash<QPair<QString, QString>, IReportDataset*> resolvedFields_;
    std::vector<TDataPass> dataPasses_;
    QHash<QPair<QString, QString>, QVariant> lastRecord_;
    bool readLastRecord_ = false;
    QSet<QString> warned_;
    int pageNumber_ = 0;
    double y_ = 0;
    double footerBottom_ = 0;
    bool pageHasBody_ = false;
};

} // namespace

namespace {

// BeginReport for every bound dataset, EndReport for each again when the run
// ends; on a failure the run's own exception is the one that leaves.
class TDatasetsInReport {
public:
    explicit TDatasetsInReport(const QHash<QString, IReportDataset*>& dataSets)
    {
        for (IReportDataset* dataSet : dataSets)
            if (dataSet && std::find(begun_.begin(), begun_.end(), dataSet) == begun_.end()) {
                dataSet->BeginReport();
                begun_.push_back(dataSet);
            }
    }
    ~TDatasetsInReport()
    {
        // This may run while another exception is on its way out, and a second one leaving here
        // would end the program. After a normal End the list is empty and nothing happens.
        try {
            End();
        } catch (...) {
        }
    }
    TDatasetsInReport(const TDatasetsInReport&) = delete;
    TDatasetsInReport& operator=(const TDatasetsInReport&) = delete;

    void End()
    {
        while (!begun_.empty()) {
            IReportDataset* dataSet = begun_.back();
            // Taken off the list before the call, so if EndReport throws, the destructor goes on
            // with the remaining datasets and does not call this one again. Datasets end in the
            // reverse of the order they began.
            begun_.pop_back();
            dataSet->EndReport();
        }
    }

private:
    std::vector<IReportDataset*> begun_;
};

} // namespace

std::vector<TPreparedPage> RunReport(const TReportRunInput& input)
{
    if (!input.Template)
        throw Exception(QStringLiteral("The report has no template"));
    if (!input.Template->IsCompiled())
        input.Template->Compile();
    TDatasetsInReport inReport(input.DataSets);
    std::vector<TPreparedPage> pages = TReportRunner(input).Run();
    // Called here and not left to the destructor, so that an exception from EndReport reaches the
    // caller.
    inReport.End();
    return pages;
}
