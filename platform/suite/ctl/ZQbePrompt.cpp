/*
 * Builds a form from the dataset's fields and turns what the user enters into a query condition.
 * The constructor sizes the scroll box, adds a row for each accepted field and places the buttons
 * below. On acceptance, Terms() reads the rows back in the order they were added and
 * BuildQbeCondition makes the text that Condition() returns. The form closes with mrOk only after
 * that succeeds, so the caller should read Condition() after mrOk.
 */
#include "platform/suite/ctl/ZQbePrompt.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ScrollBox.h"

#include <algorithm>

namespace {

constexpr int kRowHeight = 26;
constexpr int kMargin = 8;
constexpr int kTitleWidth = 150;
constexpr int kOperatorWidth = 100;
constexpr int kValueWidth = 220;
constexpr int kMaxVisibleRows = 12;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;

} // namespace

// The dataset is kept by reference and used again on acceptance, so it must outlive the prompt;
// the options are copied.
TZQbePrompt::TZQbePrompt(TComponent* owner, const TDataSet& dataSet, const TQbeOptions& options, bool permiteFiltro)
    : TForm(owner), dataSet_(dataSet), options_(options)
{
    SetName(QStringLiteral("ZQbePrompt"));
    SetCaption(QStringLiteral("Consulta"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    int fieldCount = 0;
    // Counts with the same test as the row loop below; if the two differed, the box height would
    // not match its rows.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        fieldCount += QbeAcceptsField(dataSet.Fields(i)) ? 1 : 0;
    const int contentWidth = kTitleWidth + kOperatorWidth + kValueWidth + 4 * kMargin;
    // Height covers at least one row and at most twelve, the rest being reached by scrolling: no
    // fields give 1 * 26 + 8 = 34, three give 86, twenty give 12 * 26 + 8 = 320.
    const int boxHeight = std::min(std::max(fieldCount, 1), kMaxVisibleRows) * kRowHeight + kMargin;

    auto* box = TFormBuilder(this).Control<TScrollBox>(QStringLiteral("ScbCampos"), this,
                                                       {kMargin, kMargin, contentWidth + 20, boxHeight});

    int top = kMargin / 2;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Fields(i);
        if (!QbeAcceptsField(field))
            continue;
        AddRow(box, field, top);
        top += kRowHeight;
    }
    // With three rows the box is 86 high, so the buttons start at 8 + 86 + 8 = 102 and the client
    // height is 102 + 25 + 8 = 135.
    const int buttonsTop = kMargin + boxHeight + kMargin;
    AddButtons(buttonsTop, permiteFiltro);
    SetClientWidth(contentWidth + 20 + 2 * kMargin);
    SetClientHeight(buttonsTop + kButtonHeight + kMargin);
}

QString TZQbePrompt::OperatorComboName(const QString& fieldName)
{
    return QStringLiteral("CmbOperator") + fieldName;
}

QString TZQbePrompt::ValueEditName(const QString& fieldName)
{
    return QStringLiteral("EdtValor") + fieldName;
}

// Columns are laid out from the left with one margin between them: title at 8, operator at 166,
// value at 274, ending at 494. One more margin gives the constructor's content width of 502, so a
// changed column width must go through the constants.
void TZQbePrompt::AddRow(TControl* parent, const TField* field, int top)
{
    const TFormBuilder build(this);
    auto* title = build.Component<TLabel>(QString());
    title->SetParent(parent);
    title->SetAutoSize(false);
    title->SetCaption(field->DisplayLabel());
    title->SetBounds(kMargin, top + 3, kTitleWidth, kRowHeight - 6);

    Row row;
    row.fieldName = field->FieldName();
    row.operatorCombo = build.Control<TComboBox>(OperatorComboName(row.fieldName), parent,
                                                 {2 * kMargin + kTitleWidth, top, kOperatorWidth, kRowHeight - 4});
    row.operatorCombo->SetStyle(csDropDownList);
    // Items follow the order of QbeOperators(), because Terms() maps the selected index back
    // through that same list. Sorting the items would pair captions with the wrong operators.
    for (TQbeOperator op : QbeOperators())
        row.operatorCombo->Items().Add(QbeOperatorCaption(op));
    row.operatorCombo->SetItemIndex(0);

    row.valueEdit = build.Control<TEdit>(ValueEditName(row.fieldName), parent,
                                         {3 * kMargin + kTitleWidth + kOperatorWidth, top, kValueWidth, kRowHeight - 4});
    title->SetFocusControl(row.valueEdit);
    rows_.append(row);
}

// Right to left: Cancelar, Aceptar, then Quitar filtro when allowed.
void TZQbePrompt::AddButtons(int top, bool permiteFiltro)
{
    const TFormBuilder build(this);
    // Starts at the right edge of the scroll box, 530, and must stay in step with the width
    // computed in the constructor.
    int right = kTitleWidth + kOperatorWidth + kValueWidth + 4 * kMargin + 20 + kMargin;
    // Each call moves the edge left by a button and a margin, so the order of calls sets the
    // positions: left edges at 440, 342 and 244.
    const auto nextBounds = [&] {
        right -= kButtonWidth;
        const QRect bounds(right, top, kButtonWidth, kButtonHeight);
        right -= kMargin;
        return bounds;
    };
    build.CancelButton(QStringLiteral("BtnCancelar"), this, nextBounds(), QStringLiteral("Cancelar"));
    // Closes only once the rows make a condition.
    TBitBtn* accept = build.DefaultButton(QStringLiteral("BtnAceptar"), this, nextBounds(), QStringLiteral("Aceptar"),
                                          mrNone);
    accept->OnClick = [this](TComponent*) { Accept(); };
    if (permiteFiltro)
        build.Button(QStringLiteral("BtnQuitarFiltro"), this, nextBounds(), QStringLiteral("Quitar filtro"))
            ->SetModalResult(mrAll);
}

QList<TQbeTerm> TZQbePrompt::Terms() const
{
    const QList<TQbeOperator> operators = QbeOperators();
    QList<TQbeTerm> terms;
    // Gives one term per row, including rows whose value was left blank.
    for (const Row& row : rows_) {
        const int index = row.operatorCombo->ItemIndex();
        TQbeTerm term;
        term.FieldName = row.fieldName;
        // An index outside the list, such as -1 for no selection, falls back to Igual.
        term.Operator = index >= 0 && index < operators.size() ? operators.at(index) : TQbeOperator::Igual;
        term.Value = row.valueEdit->Text();
        terms.append(term);
    }
    return terms;
}

void TZQbePrompt::Accept()
{
    try {
        // The assignment happens only if the build returns, so a rejected value leaves condition_
        // as it was.
        condition_ = BuildQbeCondition(dataSet_, Terms(), options_);
    } catch (const Exception& error) {
        // Reported here so the prompt stays open with the user's values.
        ShowMessage(error.Message());
        return;
    }
    SetModalResult(mrOk);
}
