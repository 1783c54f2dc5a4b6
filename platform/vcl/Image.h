#pragma once

// A picture holder and the control that shows one.

#include "platform/vcl/Control.h"

#include <QByteArray>
#include <QImage>

class QLabel;

class TPicture {
public:
    const QImage& Image() const { return image_; }
    bool Empty() const { return image_.isNull(); }
    void Assign(const QImage& image);
    // PNG, JPEG, BMP ...; false when the bytes hold no picture (the old one stays).
    bool LoadFromData(const QByteArray& bytes);
    bool LoadFromFile(const QString& path);
    void Clear() { Assign(QImage()); }

    std::function<void()> OnChange;

private:
    QImage image_;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner = nullptr);

    TPicture& Picture() { return picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    bool Center() const { return center_; }
    void SetCenter(bool center);

private:
    QLabel* Label() const;
    void ShowPicture();

    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
};
