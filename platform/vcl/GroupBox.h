#pragma once

// A framed container with a caption in its border.

#include "platform/vcl/Control.h"

class QGroupBox;

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);

protected:
    QGroupBox* GroupBox() const;
};
