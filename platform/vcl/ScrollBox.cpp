/*
 * Puts a content widget inside a QScrollArea and hands it out as the client widget. FitContent
 * recomputes its size when a child's bounds change or the viewport is resized.
 */
#include "platform/vcl/ScrollBox.h"

#include <QEvent>
#include <QScrollArea>

TScrollBox::TScrollBox(TComponent* owner) : TControl(owner, new QScrollArea())
{
    ScrollArea()->setFocusPolicy(Qt::NoFocus);
    // Leaves the size of the content to FitContent.
    ScrollArea()->setWidgetResizable(false);
    content_ = new QWidget();
    ScrollArea()->setWidget(content_);
    WatchEvents(ScrollArea()->viewport());
}

QScrollArea* TScrollBox::ScrollArea() const
{
    return static_cast<QScrollArea*>(Widget());
}

QWidget* TScrollBox::ClientWidget() const
{
    return content_;
}

void TScrollBox::FitContent()
{
    if (!content_ || !ScrollArea())
        return;
    QSize extent(0, 0);
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* child = Controls(i);
        if (child->Align() == alNone)
            extent = extent.expandedTo(QSize(child->Left() + child->Width(), child->Top() + child->Height()));
    }
    // Never smaller than the viewport: a child at left 150 and 100 wide needs 250, so a viewport
    // of 200 scrolls and one of 300 gives a content of 300.
    content_->resize(extent.expandedTo(ScrollArea()->viewport()->size()));
}

void TScrollBox::ChildBoundsChanged()
{
    FitContent();
}

bool TScrollBox::WidgetEvent(QObject* watched, QEvent* event)
{
    if (ScrollArea() && watched == ScrollArea()->viewport() && event->type() == QEvent::Resize)
        FitContent();
    return false;
}
