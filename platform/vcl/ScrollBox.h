#pragma once

// A container that scrolls when its children reach beyond its client area.

#include "platform/vcl/Control.h"

class QScrollArea;

class TScrollBox : public TControl {
public:
    explicit TScrollBox(TComponent* owner = nullptr);

    QWidget* ClientWidget() const override;

protected:
    void ChildBoundsChanged() override;
    bool WidgetEvent(QObject* watched, QEvent* event) override;

private:
    QScrollArea* ScrollArea() const;
    void FitContent();

    QPointer<QWidget> content_;
};
