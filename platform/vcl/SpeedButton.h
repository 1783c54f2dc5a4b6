#pragma once

// A tool button that never takes the focus; flat ones show their frame
// only under the mouse.

#include "platform/vcl/Control.h"

#include <QIcon>
#include <QPixmap>

class QToolButton;

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Flat() const;
    void SetFlat(bool flat);
    const QIcon& Glyph() const { return glyph_; }
    void SetGlyph(const QIcon& glyph);
    void SetGlyph(const QPixmap& glyph) { SetGlyph(QIcon(glyph)); }

    // Runs the click as a user's click does.
    virtual void Click();

    TNotifyEvent OnClick;

protected:
    QToolButton* Button() const;

private:
    void UpdateStyle();

    QIcon glyph_;
};
