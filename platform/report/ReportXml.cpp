/*
 * Builds a report template from XML in a single forward pass. Each reading method checks the
 * current element's attributes, stores them, then consumes the content up to the end tag, so the
 * stream reader's position is the state they all share. Attributes belong to the current start tag
 * and have to be taken before moving on to children. Settings flow downwards: the report's font
 * reaches the texts and the page's size reaches the bands. Expressions are compiled once the whole
 * tree is in place. The three loading functions differ only in the device they supply.
 */
#include "platform/report/ReportXml.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <map>

namespace {

// Serves one call of Read(). The device is borrowed, not owned: it must already be open and must
// outlive the reader.
class TReportXmlReader {
public:
    explicit TReportXmlReader(QIODevice& device) : xml_(&device) {}

    std::unique_ptr<TReportTemplate> Read()
    {
        // The local pointer owns the template, so a throw anywhere below frees the half-built
        // tree; report_ only lends it to the reading methods.
        auto report = std::make_unique<TReportTemplate>();
        report_ = report.get();
        if (!xml_.readNextStartElement())
            Fail(xml_.hasError() ? xml_.errorString() : QStringLiteral("the document is empty"));
        if (xml_.name() != u"report")
            Fail(QStringLiteral("the root element must be <report>, not <%1>").arg(xml_.name()));
        ReadReport();
        // readNextStartElement() returns false for a syntax error just as it does for an end tag,
        // so the loops in the reading methods end quietly on broken markup. This test turns that
        // into a failure instead of a truncated template.
        if (xml_.hasError())
            Fail(xml_.errorString());
        try {
            report->Compile();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Report template: %1").arg(e.Message()));
        }
        return report;
    }

private:
    // Being [[noreturn]], it can end Flag() and AddBand() without a value to return. The line is
    // the one the reader has reached, so for a start tag spread over several lines it lies near
    // the tag's end. The message is substituted last, so a "%1" inside it stays as it is.
    [[noreturn]] void Fail(const QString& message) const
    {
        throw Exception(QStringLiteral("Report template, line %1: %2").arg(xml_.lineNumber()).arg(message));
    }

    // An unlisted attribute is an error, so a misspelt "heigth" fails instead of silently leaving
    // the default in place. An empty list means that the element takes no attributes.
    void CheckAttributes(std::initializer_list<const char*> allowed)
    {
        QSet<QString> names;
        for (const char* name : allowed)
            names.insert(QString::fromLatin1(name));
        for (const QXmlStreamAttribute& attribute : xml_.attributes())
            if (!names.contains(attribute.name().toString()))
                Fail(QStringLiteral("<%1> has no attribute \"%2\"").arg(xml_.name(), attribute.name()));
    }

    bool Has(const char* name) const { return xml_.attributes().hasAttribute(QString::fromLatin1(name)); }
    // The fallback stands in for an absent attribute only; one that is present but empty gives an
    // empty string.
    QString Text(const char* name, const QString& fallback = {}) const
    {
        return Has(name) ? xml_.attributes().value(QString::fromLatin1(name)).toString() : fallback;
    }
    // Tests presence, not content: name="" passes.
    QString Required(const char* name) const
    {
        if (!Has(name))
            Fail(QStringLiteral("<%1> needs the attribute \"%2\"").arg(xml_.name(), QString::fromLatin1(name)));
        return Text(name);
    }

    // Lengths up to ten metres, font sizes up to 1000 points: beyond them
    // (or for "inf" and "nan") layout and painting would overflow or run
    // without end.
    double Number(const char* name, double fallback) const
    {
        if (!Has(name))
            return fallback;
        const bool fontSize = qstrcmp(name, "fontSize") == 0;
        const double minimum = fontSize ? 1 : 0;
        const double maximum = fontSize ? 1000 : 10000;
        bool ok = false;
        const double value = Text(name).toDouble(&ok);
        // The negated form is what refuses NaN, for which every comparison is false; "value <
        // minimum || value > maximum" would let it through. Both ends are included: a width of 0
        // passes, a fontSize of 0.5 does not.
        if (!ok || !(value >= minimum && value <= maximum))
            Fail(QStringLiteral("\"%1\" is not a valid %2 (%3 to %4)")
                     .arg(Text(name), QString::fromLatin1(name))
                     .arg(minimum)
                     .arg(maximum));
        return value;
    }

    // Just the two lower-case words are accepted; "True", "1" and an empty value fail.
    bool Flag(const char* name, bool fallback) const
    {
        if (!Has(name))
            return fallback;
        const QString value = Text(name);
        if (value == u"true")
            return true;
        if (value == u"false")
            return false;
        Fail(QStringLiteral("%1 must be true or false, not \"%2\"").arg(QString::fromLatin1(name), value));
    }

    // Keys are matched exactly, case included, so halign="Left" fails rather than taking the
    // fallback. Enum may also be bool, as for the page orientation.
    template <typename Enum>
    Enum Choice(const char* name, const std::map<QString, Enum>& choices, Enum fallback) const
    {
        if (!Has(name))
            return fallback;
        const auto found = choices.find(Text(name));
        if (found == choices.end())
            Fail(QStringLiteral("\"%1\" is not a valid %2").arg(Text(name), QString::fromLatin1(name)));
        return found->second;
    }

    // An absent attribute gives an invalid QColor. Fill stores that as it is, while the callers
    // that set Font.Color test Has() first so that they don't overwrite the colour already there.
    QColor Color(const char* name) const
    {
        if (!Has(name))
            return {};
        const QColor color = QColor::fromString(Text(name));
        if (!color.isValid())
            Fail(QStringLiteral("\"%1\" is not a colour").arg(Text(name)));
        return color;
    }

    void ReadReport()
    {
        CheckAttributes({"name", "title", "printIfEmpty", "fontFamily", "fontSize"});
        report_->Name = Text("name");
        report_->Title = Text("title");
        report_->PrintIfEmpty = Flag("printIfEmpty", true);
        // Has to be settled before the first page is read, because ReadText() copies defaultFont_:
        // with fontSize="12" here, a text without a size of its own gets 12.
        defaultFont_.Family = Text("fontFamily", defaultFont_.Family);
        defaultFont_.Size = Number("fontSize", defaultFont_.Size);
        bool pageSeen = false;
        // The sections may come in any order and the two lists may be repeated, but a second
        // <page> fails the pageSeen test and ends in the error branch.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"datasets")
                ReadList("dataset", [this] { report_->AddDataSet(Required("name")); });
            else if (xml_.name() == u"variables")
                ReadList("variable", [this] { report_->AddVariable(Required("name")); });
            else if (xml_.name() == u"page" && !pageSeen) {
                ReadPage();
                pageSeen = true;
            } else
                Fail(QStringLiteral("unexpected <%1> in <report>").arg(xml_.name()));
        }
    }

    // `add` runs while the item's start tag is still current, which is what lets the callers'
    // lambdas read its name. Skipping afterwards moves to the end tag and ignores whatever the
    // item contains.
    template <typename Add>
    void ReadList(const char* item, Add add)
    {
        CheckAttributes({});
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String(item))
                Fail(QStringLiteral("unexpected <%1>, expected <%2>").arg(xml_.name(), QString::fromLatin1(item)));
            CheckAttributes({"name"});
            add();
            xml_.skipCurrentElement();
        }
    }

    void ReadPage()
    {
        CheckAttributes({"paperWidth", "paperHeight", "orientation", "leftMargin", "topMargin", "rightMargin", "bottomMargin"});
        TReportPageSetup& page = report_->Page;
        // Each setting is its own fallback, so an absent attribute keeps the value the page was
        // created with. All of them come before the bands, whose default width is computed from
        // them.
        page.PaperWidth = Number("paperWidth", page.PaperWidth);
        page.PaperHeight = Number("paperHeight", page.PaperHeight);
        page.Landscape = Choice<bool>("orientation", {{"portrait", false}, {"landscape", true}}, false);
        page.LeftMargin = Number("leftMargin", page.LeftMargin);
        page.TopMargin = Number("topMargin", page.TopMargin);
        page.RightMargin = Number("rightMargin", page.RightMargin);
        page.BottomMargin = Number("bottomMargin", page.BottomMargin);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"band")
                Fail(QStringLiteral("unexpected <%1> in <page>").arg(xml_.name()));
            ReadBand();
        }
    }

    void ReadBand()
    {
        CheckAttributes({"name", "kind", "height", "width", "dataset", "condition", "parent", "group"});
        static const std::map<QString, TBandKind> kinds = {
            {"pageHeader", TBandKind::PageHeader}, {"columnHeader", TBandKind::ColumnHeader},
            {"groupHeader", TBandKind::GroupHeader}, {"masterData", TBandKind::MasterData},
            {"detail", TBandKind::Detail}, {"child", TBandKind::Child},
            {"groupFooter", TBandKind::GroupFooter}, {"reportSummary", TBandKind::ReportSummary},
            {"pageFooter", TBandKind::PageFooter}};
        // Choice() would turn a missing kind into its fallback, so Required() is called first just
        // to throw. The MasterData passed below is therefore never used as a default.
        if (!Has("kind"))
            Required("kind");
        const TBandKind kind = Choice("kind", kinds, TBandKind::MasterData);
        TReportBand& band = AddBand(kind, Required("name"));
        band.Height = Number("height", 0);
        // Without a width the band fills the space between the margins: a page width of 215.9 with
        // margins of 10 and 10 gives 195.9.
        band.Width = Number("width", report_->Page.Width() - report_->Page.LeftMargin - report_->Page.RightMargin);
        band.DataSet = Text("dataset");
        // The condition and parent attributes pass CheckAttributes() on any band, but they are
        // demanded and stored only for the kind that uses them.
        if (kind == TBandKind::GroupHeader)
            band.ConditionText = Required("condition");
        if (kind == TBandKind::Child)
            band.Parent = Required("parent");
        band.Group = Text("group");
        while (xml_.readNextStartElement())
            ReadObject(band);
    }

    // Rethrows the model's refusal through Fail(), so that the message gains the line of the band.
    TReportBand& AddBand(TBandKind kind, const QString& name)
    {
        try {
            return report_->AddBand(kind, name);
        } catch (const Exception& e) {
            Fail(e.Message());
        }
    }

    TReportObject& AddObject(TReportBand& band, TObjectKind kind)
    {
        const QString name = Required("name");
        // The name is looked up in the report rather than in the band, and before anything is
        // added, so a duplicate leaves the band unchanged.
        if (report_->FindObject(name))
            Fail(QStringLiteral("a report object named \"%1\" already exists").arg(name));
        return band.AddObject(kind, name);
    }

    void ReadBounds(TReportObject& object)
    {
        // Number() has a minimum of 0, so negative positions are refused and an object cannot
        // start above its band or to the left of it.
        object.Bounds = QRectF(Number("left", 0), Number("top", 0), Number("width", 0), Number("height", 0));
    }

    TFrameSides Frame() const
    {
        TFrameSides frame;
        frame.Width = Number("frameWidth", frame.Width);
        const QString sides = Text("frame", QStringLiteral("none"));
        if (sides == u"none")
            return frame;
        if (sides == u"all") {
            frame.Left = frame.Top = frame.Right = frame.Bottom = true;
            return frame;
        }
        // Spaces around a side are allowed: "left, top" sets Left and Top. "all" and "none" are
        // recognised only on their own, so "left,all" fails, and so does "left,", whose second
        // part is empty.
        for (const QString& side : sides.split(u',')) {
            const QString name = side.trimmed();
            if (name == u"left") frame.Left = true;
            else if (name == u"top") frame.Top = true;
            else if (name == u"right") frame.Right = true;
            else if (name == u"bottom") frame.Bottom = true;
            else Fail(QStringLiteral("\"%1\" is not a frame side").arg(name));
        }
        return frame;
    }

    TShiftMode Shift() const
    {
        return Choice<TShiftMode>("shift",
            {{"always", TShiftMode::Always}, {"never", TShiftMode::Never}, {"whenOverlapped", TShiftMode::WhenOverlapped}},
            TShiftMode::Always);
    }

    // Whichever method is chosen must leave the reader at the object's end tag; otherwise the loop
    // in ReadBand() would take nested content for the next object or stop too early.
    void ReadObject(TReportBand& band)
    {
        if (xml_.name() == u"text")
            ReadText(band);
        else if (xml_.name() == u"picture")
            ReadPicture(band);
        else if (xml_.name() == u"line")
            ReadLine(band);
        else
            Fail(QStringLiteral("unexpected <%1> in <band>").arg(xml_.name()));
    }

    void ReadText(TReportBand& band)
    {
        CheckAttributes({"name", "left", "top", "width", "height", "fontFamily", "fontSize", "bold", "italic", "color",
                         "halign", "valign", "wordWrap", "autoSize", "frame", "frameWidth", "fill", "stretch", "shift",
                         "expressions"});
        TReportObject& object = AddObject(band, TObjectKind::Text);
        ReadBounds(object);
        // Copied whole, so that what no attribute overrides, such as the colour, comes from the
        // default font.
        object.Font = defaultFont_;
        object.Font.Family = Text("fontFamily", defaultFont_.Family);
        object.Font.Size = Number("fontSize", defaultFont_.Size);
        object.Font.Bold = Flag("bold", false);
        object.Font.Italic = Flag("italic", false);
        if (Has("color"))
            object.Font.Color = Color("color");
        object.HAlign = Choice<THAlign>("halign",
            {{"left", THAlign::Left}, {"center", THAlign::Center}, {"right", THAlign::Right}}, THAlign::Left);
        object.VAlign = Choice<TVAlign>("valign",
            {{"top", TVAlign::Top}, {"center", TVAlign::Center}, {"bottom", TVAlign::Bottom}}, TVAlign::Top);
        object.WordWrap = Flag("wordWrap", true);
        object.AutoSize = Flag("autoSize", false);
        object.Frame = Frame();
        object.Fill = Color("fill");
        object.Stretch = Choice<TStretchMode>("stretch",
            {{"none", TStretchMode::None}, {"actualHeight", TStretchMode::ActualHeight}, {"maxHeight", TStretchMode::MaxHeight}},
            TStretchMode::None);
        object.Shift = Shift();
        object.SetHasExpressions(Flag("expressions", true));
        // Moves the reader to the end tag, after which the attributes are gone, so this stays
        // behind all the attribute reads. A nested element is an error here, not part of the text.
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            Fail(xml_.errorString());
        object.SetText(text);
    }

    void ReadPicture(TReportBand& band)
    {
        CheckAttributes({"name", "left", "top", "width", "height", "dataset", "field", "frame", "frameWidth", "fill", "shift"});
        TReportObject& object = AddObject(band, TObjectKind::Picture);
        ReadBounds(object);
        object.Source = {Required("dataset"), Required("field")};
        object.Frame = Frame();
        object.Fill = Color("fill");
        object.Shift = Shift();
        xml_.skipCurrentElement();
    }

    void ReadLine(TReportBand& band)
    {
        CheckAttributes({"name", "left", "top", "width", "height", "penWidth", "color", "shift"});
        TReportObject& object = AddObject(band, TObjectKind::Line);
        ReadBounds(object);
        object.PenWidth = Number("penWidth", object.PenWidth);
        // A line's colour is kept in Font.Color, the same field that a text uses.
        if (Has("color"))
            object.Font.Color = Color("color");
        object.Shift = Shift();
        xml_.skipCurrentElement();
    }

    QXmlStreamReader xml_;
    // Borrowed from the pointer that Read() owns; usable only while Read() is running.
    TReportTemplate* report_ = nullptr;
    TReportFont defaultFont_;
};

} // namespace

std::unique_ptr<TReportTemplate> LoadReportTemplate(QIODevice& device)
{
    return TReportXmlReader(device).Read();
}

std::unique_ptr<TReportTemplate> LoadReportTemplateXml(const QByteArray& xml)
{
    // The data is set before opening because QBuffer ignores setData() on an open buffer. The
    // buffer is local, which is enough as parsing ends before the return.
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return LoadReportTemplate(buffer);
}

std::unique_ptr<TReportTemplate> LoadReportTemplateFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open the report template \"%1\": %2").arg(path, file.errorString()));
    return LoadReportTemplate(file);
}
