#pragma once

// Builds a form's components the way a form resource declares them: each
// component owned by the form and named, each control put on its parent
// within its bounds (left, top, width, height). The dialog buttons' roles
// (Enter's default button, Escape's cancel button, their modal results) are
// set here for every form.

#include "platform/vcl/Control.h"
#include "platform/vcl/ModalResult.h"

#include <QIcon>
#include <QRect>
#include <QString>

class TBitBtn;
class TDataSource;
class TDBEdit;
class TLabel;

class TFormBuilder {
public:
    explicit TFormBuilder(TComponent* owner) : owner_(owner) {}

    template <class T>
    T* Component(const QString& name) const
    {
        T* component = new T(owner_);
        component->SetName(name);
        return component;
    }

    template <class T>
    T* Control(const QString& name, TControl* parent, const QRect& bounds) const
    {
        T* control = Component<T>(name);
        control->SetParent(parent);
        control->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
        return control;
    }

    // A flat speed button (or one of its kind) showing `glyph`.
    template <class T>
    T* GlyphButton(const QString& name, TControl* parent, const QRect& bounds, const QIcon& glyph) const
    {
        T* button = Control<T>(name, parent, bounds);
        button->SetFlat(true);
        button->SetGlyph(glyph);
        return button;
    }

    TLabel* Label(const QString& name, TControl* parent, const QRect& bounds, const QString& caption) const;
    TDBEdit* FieldEdit(const QString& name, TControl* parent, const QRect& bounds, TDataSource* source,
                       const QString& field) const;

    TBitBtn* Button(const QString& name, TControl* parent, const QRect& bounds, const QString& caption) const;
    // The button Enter clicks; `result` closes the form (mrNone: its handler decides).
    TBitBtn* DefaultButton(const QString& name, TControl* parent, const QRect& bounds, const QString& caption,
                           TModalResult result = mrOk) const;
    // The button Escape clicks; it closes the form with mrCancel.
    TBitBtn* CancelButton(const QString& name, TControl* parent, const QRect& bounds, const QString& caption) const;

private:
    TComponent* owner_;
};
