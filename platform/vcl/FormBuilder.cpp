/*
 * Holds the non-template builders for labels, field edits and dialog buttons. Each goes through
 * Control, which creates, names, parents and places the component, and then sets what is
 * particular to its kind. DefaultButton and CancelButton build on Button and add the role and the
 * modal result.
 */
#include "platform/vcl/FormBuilder.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Label.h"

TLabel* TFormBuilder::Label(const QString& name, TControl* parent, const QRect& bounds, const QString& caption) const
{
    auto* label = Control<TLabel>(name, parent, bounds);
    label->SetCaption(caption);
    return label;
}

TDBEdit* TFormBuilder::FieldEdit(const QString& name, TControl* parent, const QRect& bounds, TDataSource* source,
                                 const QString& field) const
{
    auto* edit = Control<TDBEdit>(name, parent, bounds);
    edit->SetDataSource(source);
    edit->SetDataField(field);
    return edit;
}

TBitBtn* TFormBuilder::Button(const QString& name, TControl* parent, const QRect& bounds,
                              const QString& caption) const
{
    auto* button = Control<TBitBtn>(name, parent, bounds);
    button->SetCaption(caption);
    return button;
}

TBitBtn* TFormBuilder::DefaultButton(const QString& name, TControl* parent, const QRect& bounds,
                                     const QString& caption, TModalResult result) const
{
    TBitBtn* button = Button(name, parent, bounds, caption);
    // TForm looks for this flag when Enter is pressed and no usable button has the focus.
    button->SetDefault(true);
    button->SetModalResult(result);
    return button;
}

TBitBtn* TFormBuilder::CancelButton(const QString& name, TControl* parent, const QRect& bounds,
                                    const QString& caption) const
{
    TBitBtn* button = Button(name, parent, bounds, caption);
    // TForm clicks the first usable button with this flag on Escape.
    button->SetCancel(true);
    button->SetModalResult(mrCancel);
    return button;
}
