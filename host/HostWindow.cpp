/*
 * Embeds a foreign form, found by its native handle, and passes each later resize on to the module
 * until Release() lets the form go.
 */
#include "host/HostWindow.h"

#include "platform/rtl/Exceptions.h"

#include <QResizeEvent>
#include <QVBoxLayout>

HostWindow::HostWindow(ModuleLibrary& module) : module_(module)
{
    setWindowTitle(QStringLiteral("Zelvar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void HostWindow::Embed(int32_t handle)
{
    // Going through uint32_t avoids sign extension: -1 becomes 0xFFFFFFFF, not a 64-bit value of
    // all ones.
    QWidget* form = QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle)));
    if (!form)
        throw Exception(QStringLiteral("El módulo no devolvió una ventana válida (%1)").arg(handle));
    form_ = form;
    setWindowTitle(form->windowTitle());
    // Read before reparenting, because the layout will resize the form.
    const QSize size = form->size();
    form->setParent(this, Qt::Widget);
    layout()->addWidget(form);
    form->show();
    resize(size);
}

void HostWindow::Release()
{
    if (form_) {
        layout()->removeWidget(form_);
        form_->hide();
        form_->setParent(nullptr);
    }
    form_ = nullptr;
}

void HostWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (form_)
        module_.CambiarTamano(event->size().width(), event->size().height());
}
