#include "platform/suite/ctl/ZQbePrompt.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edit.h"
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

TZQbePrompt::TZQbePrompt(TComponent* owner, const TDataSet& dataSet, const TQbeOptions& options, bool permiteFiltro)
    : TForm(owner), dataSet_(dataSet), options_(options)
{
    SetName(QStringLiteral("ZQbePrompt"));
    SetCaption(QStringLiteral("Consulta"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    int fieldCount = 0;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        fieldCount += QbeAcceptsField(dataSet.Fields(i)) ? 1 : 0;
    const int contentWidth = kTitleWidth + kOperatorWidth + kValueWidth + 4 * kMargin;
    const int boxHeight = std::min(std::max(fieldCount, 1), kMaxVisibleRows) * kRowHeight + kMargin;

    auto* box = new TScrollBox(this);
    box->SetName(QStringLiteral("ScbCampos"));
    box->SetParent(this);
    box->SetBounds(kMargin, kMargin, contentWidth + 20, boxHeight);

    int top = kMargin / 2;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField* field = dataSet.Fields(i);
        if (!QbeAcceptsField(field))
            continue;
        AddRow(box, field, top);
        top += kRowHeight;
    }
    const int buttonsTop = kMargin + boxHeight + kMargin;
    AddButtons(buttonsTop, permiteFiltro);
    SetClientWidth(contentWidth + 20 + 2 * kMargin);
    SetClientHeight(buttonsTop + kButtonHeight + kMargin);
}

QString TZQbePrompt::OperatorComboName(const QString& fieldName)
{
    return QStringLiteral("CmbOperador") + fieldName;
}

QString TZQbePrompt::ValueEditName(const QString& fieldName)
{
    return QStringLiteral("EdtValor") + fieldName;
}

void TZQbePrompt::AddRow(TControl* parent, const TField* field, int top)
{
    auto* title = new TLabel(this);
    title->SetParent(parent);
    title->SetAutoSize(false);
    title->SetCaption(field->DisplayLabel());
    title->SetBounds(kMargin, top + 3, kTitleWidth, kRowHeight - 6);

    Row row;
    row.fieldName = field->FieldName();
    row.operador = new TComboBox(this);
    row.operador->SetName(OperatorComboName(row.fieldName));
    row.operador->SetParent(parent);
    row.operador->SetStyle(csDropDownList);
    for (TQbeOperator op : QbeOperators())
        row.operador->Items().Add(QbeOperatorCaption(op));
    row.operador->SetItemIndex(0);
    row.operador->SetBounds(2 * kMargin + kTitleWidth, top, kOperatorWidth, kRowHeight - 4);

    row.valor = new TEdit(this);
    row.valor->SetName(ValueEditName(row.fieldName));
    row.valor->SetParent(parent);
    row.valor->SetBounds(3 * kMargin + kTitleWidth + kOperatorWidth, top, kValueWidth, kRowHeight - 4);
    title->SetFocusControl(row.valor);
    rows_.append(row);
}

void TZQbePrompt::AddButtons(int top, bool permiteFiltro)
{
    int right = kTitleWidth + kOperatorWidth + kValueWidth + 4 * kMargin + 20 + kMargin;
    const auto addButton = [&](const QString& name, const QString& caption) {
        auto* button = new TBitBtn(this);
        button->SetName(name);
        button->SetParent(this);
        button->SetCaption(caption);
        right -= kButtonWidth;
        button->SetBounds(right, top, kButtonWidth, kButtonHeight);
        right -= kMargin;
        return button;
    };
    TBitBtn* cancelar = addButton(QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    cancelar->SetCancel(true);
    cancelar->SetModalResult(mrCancel);

    TBitBtn* aceptar = addButton(QStringLiteral("BtnAceptar"), QStringLiteral("Aceptar"));
    aceptar->SetDefault(true);
    aceptar->OnClick = [this](TComponent*) { Aceptar(); };

    if (permiteFiltro) {
        TBitBtn* quitar = addButton(QStringLiteral("BtnQuitarFiltro"), QStringLiteral("Quitar filtro"));
        quitar->SetModalResult(mrAll);
    }
}

QList<TQbeTerm> TZQbePrompt::Terms() const
{
    const QList<TQbeOperator> operators = QbeOperators();
    QList<TQbeTerm> terms;
    for (const Row& row : rows_) {
        const int index = row.operador->ItemIndex();
        TQbeTerm term;
        term.FieldName = row.fieldName;
        term.Operator = index >= 0 && index < operators.size() ? operators.at(index) : TQbeOperator::Igual;
        term.Value = row.valor->Text();
        terms.append(term);
    }
    return terms;
}

void TZQbePrompt::Aceptar()
{
    try {
        condicion_ = BuildQbeCondition(dataSet_, Terms(), options_);
    } catch (const Exception& error) {
        // Reported here so the prompt stays open with the user's values.
        ShowMessage(error.Message());
        return;
    }
    SetModalResult(mrOk);
}
