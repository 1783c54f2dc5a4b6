/*
 * Draws a panel as a QFrame with a QLabel spread over its whole area for the caption. The label is
 * in no layout, so setting the caption and each resize of the frame set its geometry anew.
 */
#include "platform/vcl/Panel.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

TPanel::TPanel(TComponent* owner) : TControl(owner, new QFrame())
{
    Frame()->setFocusPolicy(Qt::NoFocus);
    caption_ = new QLabel(Frame());
    caption_->setAlignment(Qt::AlignCenter);
    // Mouse events over the caption go to the frame beneath it.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetBevelOuter(bvRaised);
}

QFrame* TPanel::Frame() const
{
    return static_cast<QFrame*>(Widget());
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    if (!Frame())
        return;
    Frame()->setFrameShape(bevel == bvNone || bevel == bvSpace ? QFrame::NoFrame : QFrame::Panel);
    Frame()->setFrameShadow(bevel == bvLowered ? QFrame::Sunken : QFrame::Raised);
    Frame()->setLineWidth(1);
}

QString TPanel::Caption() const
{
    return caption_ ? caption_->text() : QString();
}

void TPanel::SetCaption(const QString& caption)
{
    if (!caption_)
        return;
    caption_->setText(caption);
    caption_->setGeometry(Frame()->rect());
    // The label covers the full frame, so it goes to the bottom of the stack to keep child widgets
    // visible.
    caption_->lower();
}

bool TPanel::WidgetEvent(QObject* watched, QEvent* event)
{
    if (watched == Widget() && event->type() == QEvent::Resize && caption_)
        caption_->setGeometry(Frame()->rect());
    return false;
}
