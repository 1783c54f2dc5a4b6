#pragma once

// The query-by-example prompt answered as its user does it.

#include "platform/suite/ctl/ZQbePrompt.h"
#include "platform/vcl/Interaction.h"

#include <QList>
#include <QString>

namespace zelvartest {

// The prompt's row of `field`: its operator chosen by typing `operatorKey`
// into the operator list (none: "="), then `value` typed, then Aceptar.
inline TModalScript AnswerQbePrompt(const QString& field, const QString& operatorKey, const QString& value)
{
    QList<TModalScript> steps;
    if (!operatorKey.isEmpty())
        steps.append(TInteraction::TypeText(TZQbePrompt::OperatorComboName(field), operatorKey));
    steps.append(TInteraction::TypeText(TZQbePrompt::ValueEditName(field), value));
    steps.append(TInteraction::ClickButton(QStringLiteral("BtnAceptar")));
    return TInteraction::Steps(steps);
}

} // namespace zelvartest
