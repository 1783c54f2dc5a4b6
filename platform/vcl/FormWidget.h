#pragma once

// The QDialog behind a TForm: routes the keys, the show event and the
// window's own close requests to the form.

#include <QDialog>

class TForm;

class TFormWidget : public QDialog {
public:
    explicit TFormWidget(TForm* form);
    void DetachForm() { form_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    TForm* form_;
};
