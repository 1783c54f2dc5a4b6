/*
 * Keeps a picture and mirrors it into a QLabel. Loaders decode into a temporary image and then go
 * through Assign, whose OnChange callback makes the control rebuild the label's pixmap.
 */
#include "platform/vcl/Image.h"

#include <QLabel>
#include <QPixmap>

void TPicture::Assign(const QImage& image)
{
    image_ = image;
    if (OnChange)
        OnChange();
}

bool TPicture::LoadFromData(const QByteArray& bytes)
{
    QImage image;
    // Decoding into a local keeps the old picture and fires no OnChange when the bytes are
    // unreadable.
    if (!image.loadFromData(bytes))
        return false;
    Assign(image);
    return true;
}

bool TPicture::LoadFromFile(const QString& path)
{
    QImage image;
    if (!image.load(path))
        return false;
    Assign(image);
    return true;
}

TImage::TImage(TComponent* owner) : TControl(owner, new QLabel())
{
    Label()->setFocusPolicy(Qt::NoFocus);
    Label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Set after the widget exists; from here on each Assign, Clear included, updates the label.
    picture_.OnChange = [this] { ShowPicture(); };
}

QLabel* TImage::Label() const
{
    return static_cast<QLabel*>(Widget());
}

void TImage::SetStretch(bool stretch)
{
    stretch_ = stretch;
    if (Label())
        Label()->setScaledContents(stretch);
}

void TImage::SetCenter(bool center)
{
    center_ = center;
    if (Label())
        Label()->setAlignment(center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TImage::ShowPicture()
{
    if (Label())
        Label()->setPixmap(QPixmap::fromImage(picture_.Image()));
}
