#include "forms/UNmResce.h"

void TFrmNmResce::BitBtnReporte(TComponent* /*sender*/)
{
    // The print and preview commands of the request report are wired here.
}

void TFrmNmResce::PrepararPgina1Click(TComponent* /*sender*/)
{
    // The page set-up command of the request report is wired here.
}
