/*
 * Constructs a data module that only gives itself a fixed name.
 */
#include "data/DCorreo.h"

TDtmCorreo::TDtmCorreo(TComponent* owner) : TDataModule(owner)
{
    SetName(QStringLiteral("DtmCorreo"));
}
