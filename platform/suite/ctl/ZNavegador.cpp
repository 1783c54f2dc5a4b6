/*
 * Sets display defaults on the inherited navigator, which does everything else.
 */
#include "platform/suite/ctl/ZNavegador.h"

TZNavegador::TZNavegador(TComponent* owner) : TDBNavigator(owner)
{
    SetFlat(true);
    SetShowHint(true);
}
