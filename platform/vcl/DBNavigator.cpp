/*
 * Builds one tool button per navigator action and turns clicks into calls on the linked dataset.
 * The link's events, a new data source and SetEnabled all lead to UpdateButtons, which works out
 * the enabled states afresh from the dataset's state and record number. A click goes through
 * BtnClick, which runs BeforeAction, Perform and OnClick inside one RunHandler call.
 */
#include "platform/vcl/DBNavigator.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

struct ButtonLook {
    const char* defaultHint;
    QStyle::StandardPixmap icon;   // SP_CustomBase: drawn as text
    const char16_t* text;
};

// Indexed by TNavigateBtn, so entry 5 must be the look of nbDelete. A change to the enum's order
// has to be repeated here and in the enabled array of UpdateButtons.
constexpr std::array<ButtonLook, kNavigateButtonCount> kLooks = {{
    {"Primer registro", QStyle::SP_MediaSkipBackward, u""},
    {"Registro anterior", QStyle::SP_MediaSeekBackward, u""},
    {"Registro siguiente", QStyle::SP_MediaSeekForward, u""},
    {"Último registro", QStyle::SP_MediaSkipForward, u""},
    {"Insertar registro", QStyle::SP_CustomBase, u"+"},
    {"Borrar registro", QStyle::SP_CustomBase, u"\u2212"},
    {"Modificar registro", QStyle::SP_CustomBase, u"\u25B2"},
    {"Grabar cambios", QStyle::SP_CustomBase, u"\u2713"},
    {"Cancelar cambios", QStyle::SP_CustomBase, u"\u2717"},
    {"Refrescar datos", QStyle::SP_BrowserReload, u""},
}};

} // namespace

TNavButtonSet TNavButtonSet::All()
{
    return {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
}

TDBNavigator::TDBNavigator(TComponent* owner) : TControl(owner, new QWidget())
{
    QWidget* widget = Widget();
    widget->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kNavigateButtonCount; ++i) {
        auto* button = new QToolButton(widget);
        const ButtonLook& look = kLooks[static_cast<size_t>(i)];
        if (look.icon == QStyle::SP_CustomBase)
            button->setText(QString::fromUtf16(look.text));
        else
            button->setIcon(widget->style()->standardIcon(look.icon));
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const auto which = static_cast<TNavigateBtn>(i);
        // The container widget is the context object, so the connection ends with it; the button's
        // number is captured by value because i changes with each pass.
        QObject::connect(button, &QToolButton::clicked, widget, [this, which] { BtnClick(which); });
        layout->addWidget(button);
        buttons_[static_cast<size_t>(i)] = button;
    }
    // Handlers and first updates come after the loop because ApplyHints and UpdateButtons go
    // through buttons_, which must be filled by then.
    hints_.OnChange = [this] { ApplyHints(); };
    link_.OnActiveChanged = [this] { UpdateButtons(); };
    link_.OnDataSetChanged = [this] { UpdateButtons(); };
    link_.OnEditingChanged = [this] { UpdateButtons(); };
    ApplyHints();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator()
{
    // The handlers capture this and reach into the buttons, so they are dropped before the link
    // lets go of its source; a notice sent while unlinking then finds nothing to call.
    link_.ClearEvents();
    link_.SetDataSource(nullptr);
    hints_.OnChange = nullptr;
}

void TDBNavigator::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    UpdateButtons();
}


void TDBNavigator::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet buttons)
{
    visible_ = buttons;
    for (int i = 0; i < kNavigateButtonCount; ++i)
        buttons_[static_cast<size_t>(i)]->setVisible(buttons.Contains(static_cast<TNavigateBtn>(i)));
}

void TDBNavigator::SetShowHint(bool show)
{
    showHint_ = show;
    ApplyHints();
}

void TDBNavigator::SetFlat(bool flat)
{
    flat_ = flat;
    for (QToolButton* button : buttons_)
        button->setAutoRaise(flat);
}

QString TDBNavigator::ButtonHint(TNavigateBtn button) const
{
    // An empty line counts as missing: with the hints "" and "Back", nbFirst keeps its default and
    // nbPrior shows "Back".
    if (button < hints_.Count() && !hints_[button].isEmpty())
        return hints_[button];
    return QString::fromLatin1(kLooks[static_cast<size_t>(button)].defaultHint);
}

void TDBNavigator::ApplyHints()
{
    for (int i = 0; i < kNavigateButtonCount; ++i)
        buttons_[static_cast<size_t>(i)]->setToolTip(showHint_ ? ButtonHint(static_cast<TNavigateBtn>(i)) : QString());
}

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const
{
    // Asks for the state relative to the navigator's widget, so a disabled parent form does not
    // count. A disabled navigator still gives false, because UpdateButtons includes Enabled().
    return buttons_[button]->isEnabledTo(Widget());
}

bool TDBNavigator::ButtonVisible(TNavigateBtn button) const
{
    // Answers from the chosen set, since a widget's own visibility would also be false while its
    // window is hidden.
    return visible_.Contains(button);
}

void TDBNavigator::UpdateButtons()
{
    TDataSet* dataSet = link_.DataSet();
    const bool active = Enabled() && link_.Active() && dataSet;
    const bool editing = active && link_.Editing();
    // From the record number: the dataset tells its controls of a move
    // before it updates Bof and Eof.
    const int recNo = active ? dataSet->RecNo() : 0;
    const int count = active ? dataSet->RecordCount() : 0;
    // With recNo 1 and count 3, first and prior are off while next and last are on; at recNo 3 it
    // is the reverse. With count 0 delete is off, but insert stays on so that a first record can
    // be added.
    const bool up = active && recNo > 1;
    const bool down = active && recNo < count;
    const bool hasRows = active && count > 0;
    const std::array<bool, kNavigateButtonCount> enabled = {
        up, up, down, down, active, hasRows, active && !editing, editing, editing, active,
    };
    for (int i = 0; i < kNavigateButtonCount; ++i)
        buttons_[static_cast<size_t>(i)]->setEnabled(enabled[static_cast<size_t>(i)]);
}

void TDBNavigator::BtnClick(TNavigateBtn button)
{
    // An exception from BeforeAction or Perform skips the steps after it, so OnClick runs only
    // once Perform has returned. That includes a delete the user declined.
    RunHandler([this, button] {
        if (BeforeAction)
            BeforeAction(this, button);
        Perform(button);
        if (OnClick)
            OnClick(this, button);
    });
}

void TDBNavigator::Perform(TNavigateBtn button)
{
    TDataSet* dataSet = link_.DataSet();
    // BtnClick is public and does not look at the button's enabled state, so a call from the
    // program can arrive with no open dataset.
    if (!dataSet || !link_.Active())
        return;
    switch (button) {
    case nbFirst: dataSet->First(); break;
    case nbPrior: dataSet->Prior(); break;
    case nbNext: dataSet->Next(); break;
    case nbLast: dataSet->Last(); break;
    case nbInsert: dataSet->Insert(); break;
    case nbEdit: dataSet->Edit(); break;
    case nbPost: dataSet->Post(); break;
    case nbCancel: dataSet->Cancel(); break;
    case nbRefresh: dataSet->Refresh(); break;
    case nbDelete:
        if (!confirmDelete_ || MessageDlg(QStringLiteral("¿Borrar el registro?"), mtConfirmation, {mbOK, mbCancel}, 0) == mrOk)
            dataSet->Delete();
        break;
    }
}
