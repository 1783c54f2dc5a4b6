/*
 * Holds the process's one application object and turns errors of event handlers into something the
 * user sees. RunHandler calls a handler and catches what it throws; the error goes to
 * HandleException, which drops an EAbort, passes others to OnException if that is set, and
 * otherwise shows a message box. A QApplication must exist before Application() is called.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dialogs.h"

#include <QApplication>

TApplication::TApplication() = default;

TApplication* Application()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception(QStringLiteral("The application object needs a QApplication in the process"));
    // Lives until the process ends: freeing it after the QApplication is gone
    // would destroy widgets without a GUI; hosts call DestroyComponents first.
    static TApplication* instance = new TApplication();
    return instance;
}

QString TApplication::Title() const
{
    return title_.isEmpty() ? QCoreApplication::applicationName() : title_;
}

void TApplication::HandleException(const std::exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (OnException) {
        OnException(error);
        return;
    }
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const QString text = exception ? exception->Message() : QString::fromUtf8(error.what());
    ShowErrorBox(Title(), text);
}

void TApplication::DestroyComponents()
{
    // The count is read again on each pass, since a destructor may take further components off the
    // list.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents();
}

bool RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        try {
            Application()->HandleException(error);
        } catch (...) {
            // An error while reporting an error cannot be shown either.
        }
    } catch (...) {
        // What was thrown is no std::exception and has no text to show, so a fixed message is
        // used.
        try {
            Application()->HandleException(Exception(QStringLiteral("Unknown error")));
        } catch (...) {
        }
    }
    return false;
}
