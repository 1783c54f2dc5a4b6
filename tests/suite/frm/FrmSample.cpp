/*
 * A small form derived from the master form, which supplies the connection, data source, grid and
 * record view. The constructor adds a remote dataset, grid columns and one edit without opening
 * anything; FormCreate then binds the dataset and hands over to the master, which connects and
 * opens it. The overridden handlers call the master's version and write to Log, so a test can
 * follow the order of events.
 */
#include "tests/suite/frm/FrmSample.h"

#include "platform/db/DataSource.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/Application.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/ScrollBox.h"
#include "server/Registration.h"

TFrmSample::TFrmSample(TComponent* owner) : TfrmFormaMaestro(owner)
{
    SetCaption(QStringLiteral("Reserva de Cesantías (prueba)"));
    // The connection was made by the master's constructor. The server has to be named here, since
    // the master's FormCreate connects with these values.
    DCOMCnction->SetServerGUID(QString::fromLatin1(znmresce::kServerClassGuid));
    DCOMCnction->SetServerName(QString::fromLatin1(znmresce::kServerProgId));

    QryNmResce = new XClientDataSet(this);
    QryNmResce->SetName(QStringLiteral("QryNmResce"));
    QryNmResce->SetRemoteServer(DCOMCnction);
    QryNmResce->SetProviderName(QStringLiteral("DtsPNmResce"));
    QryNmResce->SetXMainTable(QStringLiteral("NM_RESCE"));
    // The spaces at both ends are part of the base query: tests compare the text exactly, and
    // conditions are appended to it unchanged.
    QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE "));

    const struct {
        const char* fieldName;
        const char* title;
        int width;
    } columns[] = {{"NRO_CONT", "Contrato", 90},      {"COD_EMPL", "Identificación", 100},
                    {"FEC_RESE", "Fecha Reserva", 150}, {"VAL_RESE", "Valor", 100},
                    {"COD_RETI", "Código Retiro", 105},  {"EST_SOLI", "Estado", 60},
                    {"ACT_USUA", "Usuario", 80}};
    for (const auto& column : columns)
        DBGFrm->AddColumn(QString::fromLatin1(column.fieldName), QString::fromUtf8(column.title), column.width);

    Label1 = new TLabel(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetParent(ScBFrm);
    Label1->SetBounds(12, 12, 120, 16);
    Label1->SetCaption(QStringLiteral("Identificación"));

    DBEdit1 = new TDBEdit(this);
    DBEdit1->SetName(QStringLiteral("DBEdit1"));
    DBEdit1->SetParent(ScBFrm);
    DBEdit1->SetBounds(12, 30, 120, 22);
    Label1->SetFocusControl(DBEdit1);
    // The data source has no dataset yet. The edit stays empty until FormCreate binds one and it
    // is opened.
    DBEdit1->SetDataSource(dtsFrm);
    DBEdit1->SetDataField(QStringLiteral("COD_EMPL"));
}

void TFrmSample::FormCreate(TComponent* sender)
{
    Log.append(QStringLiteral("FormCreate"));
    // Both bindings have to stand before the master's FormCreate, which takes the base query from
    // the dataset and opens it.
    dtsFrm->SetDataSet(QryNmResce);
    DBQbe1->SetDataset(QryNmResce);
    gStNombProg = QStringLiteral("ZNmResce");
    gByParametro = 3;
    gStCampoLlave = QStringLiteral("COD_EMPR");
    TfrmFormaMaestro::FormCreate(sender);
    // Reached only if the master's creation did not throw, so its absence from the log marks a
    // failed creation.
    Log.append(QStringLiteral("FormCreate fin"));
}

void TFrmSample::cmbEmpresaChange(TComponent* sender)
{
    Log.append(QStringLiteral("cmbEmpresaChange"));
    TfrmFormaMaestro::cmbEmpresaChange(sender);
    // Logged after the master's handler, so the entry shows the new company's tag and not the one
    // before the change.
    Log.append(QStringLiteral("Tag %1").arg(Application()->Tag()));
}

void TFrmSample::dtsFrmDataChange(TComponent* sender, TField* field)
{
    // Logged before the call, so the entry is there even if the master's handler throws. Its
    // number depends on how often the dataset notifies.
    Log.append(QStringLiteral("dtsFrmDataChange"));
    TfrmFormaMaestro::dtsFrmDataChange(sender, field);
}
