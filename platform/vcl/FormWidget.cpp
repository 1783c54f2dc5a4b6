#include "platform/vcl/FormWidget.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <QKeyEvent>
#include <QShowEvent>

TFormWidget::TFormWidget(TForm* form) : form_(form) {}

void TFormWidget::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    if (form_)
        form_->HandleKey(event->key(), handled);
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event); // not QDialog's: Escape and Enter are the form's business
}

void TFormWidget::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (form_ && !event->spontaneous()) {
        form_->UpdateTabChain();
        TForm* form = form_;
        RunHandler([form] { form->DoShow(); });
    }
}

void TFormWidget::reject()
{
    // The window's close button and Qt's own rejects end like Close().
    if (form_)
        form_->Close();
    else
        QDialog::reject();
}
