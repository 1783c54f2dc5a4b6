// The main form's print, preview and page set-up commands.

#include "forms/UNmResce.h"

#include "data/DNmResce.h"
#include "platform/vcl/Dialogs.h"
#include "reports/RNmResce.h"

// Print and preview run the same command: the data module's report preview.
void TFrmNmResce::BitBtnReporte(TComponent* /*sender*/)
{
    DtmNmResce->Imprimir();
}

// The printer set-up keeps its choices in the report form's dialog; the
// answer is not needed here.
void TFrmNmResce::PrepararPgina1Click(TComponent* /*sender*/)
{
    RptNmResce->PrinterSetupDialog1->Execute();
}
