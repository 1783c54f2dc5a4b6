/*
 * Wraps a QGroupBox as a framework control: the constructor hands a new widget to TControl, and
 * the caption methods cast it back and forward to it.
 */
#include "platform/vcl/GroupBox.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* owner) : TControl(owner, new QGroupBox())
{
    GroupBox()->setFocusPolicy(Qt::NoFocus);
}

QGroupBox* TGroupBox::GroupBox() const
{
    return static_cast<QGroupBox*>(Widget());
}

QString TGroupBox::Caption() const
{
    return GroupBox() ? GroupBox()->title() : QString();
}

void TGroupBox::SetCaption(const QString& caption)
{
    if (GroupBox())
        GroupBox()->setTitle(caption);
}
