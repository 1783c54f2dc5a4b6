/*
 * Declares a panel control that keeps its bevel style itself, while the caption text lives in the
 * label.
 */
#pragma once

// A container with a bevelled frame and an optional centred caption.

#include "platform/vcl/Control.h"

class QFrame;
class QLabel;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TControl {
public:
    explicit TPanel(TComponent* owner = nullptr);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    QString Caption() const;
    void SetCaption(const QString& caption);

protected:
    bool WidgetEvent(QObject* watched, QEvent* event) override;

private:
    QFrame* Frame() const;

    TBevelCut bevelOuter_ = bvRaised;
    // Becomes null when Qt deletes the label, so the caption methods test it first.
    QPointer<QLabel> caption_;
};
