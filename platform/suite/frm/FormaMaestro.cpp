/*
 * Takes a master form from the host's login to a queried dataset for one company. The constructor
 * builds the components and hooks creation; FormCreate then connects, loads the companies, selects
 * the login company and opens the data, in that order because the list needs the connection and
 * the selection needs the list. The login is read from globals, and the current user and company
 * are written back to others, with Application()->Tag holding the company as a number. A failure
 * on the way runs UndoOpening and is rethrown.
 */
#include "platform/suite/frm/FormaMaestro.h"

#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* owner) : TForm(owner)
{
    // The components must exist before FormCreate can use them. The lambda calls a virtual method,
    // so a program's override of FormCreate is the one that runs.
    CreateComponents();
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TfrmFormaMaestro::~TfrmFormaMaestro() = default;

// ---------------------------------------------------------------- creation

void TfrmFormaMaestro::FormCreate(TComponent* /*sender*/)
{
    // SelectLoginCompany and cmbEmpresaChange overwrite the tag, so the old value is kept for a
    // failed opening.
    const int32_t previousTag = Application()->Tag();
    try {
        Connect();
        PrepareNotes();
        TakeUser();
        FillCompanies();
        SelectLoginCompany();
        OpenBoundData();
        // Replaces the login text that TakeUser put in gStCodiEmpr with the chooser's code, so
        // "007" becomes "7", and requeries.
        cmbEmpresaChange(this);
    } catch (...) {
        UndoOpening();
        Application()->SetTag(previousTag);
        throw;
    }
}

void TfrmFormaMaestro::Connect()
{
    // A server name or GUID already set on the component wins; the globals fill blanks.
    if (DCOMCnction->ServerName().isEmpty())
        DCOMCnction->SetServerName(gStServerName);
    if (DCOMCnction->ServerGUID().isEmpty())
        DCOMCnction->SetServerGUID(gStServerGUID);
    zdb::ServerLogin login;
    login.protocol = gStProtocolo;
    login.alias = gStAliasCnx;
    login.location = gStParSrv;
    login.user = gStParUsu;
    login.password = gStParPas;
    DCOMCnction->Conectar(login);
}

// The notes buttons of the form keep their notes under the program's code
// unless they name a form; the tool bar's button serves the bound dataset.
void TfrmFormaMaestro::PrepareNotes()
{
    if (!NotasZelvar->DataSet())
        NotasZelvar->SetDataSet(BoundDataSet());
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* notes = dynamic_cast<TZNotas*>(Components(i)))
            notes->SetPrograma(gStNombProg);
}

void TfrmFormaMaestro::TakeUser()
{
    gStCodiUsua = gStParUsu;
    gStPassUsua = gStParPas;
    gStTipoUsuario.clear();
    gStCodiEmpr = gStParEmp;
}

void TfrmFormaMaestro::FillCompanies()
{
    CdsEmpresas->Close();
    CdsEmpresas->Open();
    TStringList names;
    TStringList codes;
    for (CdsEmpresas->First(); !CdsEmpresas->Eof(); CdsEmpresas->Next()) {
        // Code and name are added in the same pass, so index i means the same company in both
        // lists.
        codes.Add(QString::number(CdsEmpresas->FieldByName(QStringLiteral("COD_EMPR"))->AsInteger()));
        names.Add(CdsEmpresas->FieldByName(QStringLiteral("NOM_EMPR"))->AsString());
    }
    CdsEmpresas->Close();
    cmbEmpresa->Codigos().Assign(codes);
    cmbEmpresa->Items().Assign(names);
}

void TfrmFormaMaestro::SelectLoginCompany()
{
    bool isNumber = false;
    // Going through a number makes the login text match the way FillCompanies writes codes: " 007
    // " parses to 7 and is looked up as "7". Empty or non-numeric text fails the parse and throws.
    const int code = gStParEmp.trimmed().toInt(&isNumber);
    if (!isNumber || !cmbEmpresa->SeleccionarCodigo(QString::number(code)))
        throw Exception(QStringLiteral("La empresa \"%1\" no está registrada en el servidor").arg(gStParEmp));
    Application()->SetTag(code);
}

void TfrmFormaMaestro::OpenBoundData()
{
    TDataSet* data = BoundDataSet();
    if (!data)
        return;
    if (DBQbe1->Dataset() != data)
        DBQbe1->SetDataset(data);
    // Both hooks go on before Zquery, so they are in place when the first rows arrive.
    NoticeRefusedPosts(data);
    WarnUnreadableValues(data);
    DBQbe1->Inicializar(false);
    DBQbe1->Zquery(QString());
}

// A row the server refused stays in edit; the status panel says so next to
// whatever the program's own error handler did with it.
void TfrmFormaMaestro::NoticeRefusedPosts(TDataSet* dataSet)
{
    // The earlier handler is chained, not replaced. Running this twice on one dataset would chain
    // the hook to itself and show the notice twice.
    TDataSet::TDataSetErrorEvent previous = dataSet->OnPostError;
    dataSet->OnPostError = [this, previous](TDataSet* sender, EDatabaseError& error, TDataAction& action) {
        ShowNotice(QStringLiteral("Registro no grabado: %1").arg(error.Message()));
        if (previous)
            previous(sender, error, action);
    };
}

void TfrmFormaMaestro::WarnUnreadableValues(TDataSet* dataSet)
{
    auto previous = dataSet->OnFetchNotices;
    dataSet->OnFetchNotices = [this, previous](TDataSet* sender, const QStringList& notices) {
        QStringList fresh;
        for (const QString& notice : notices)
            if (!shownNotices_.contains(notice)) {
                // Stored before the next notice is tested, so a duplicate within one batch is
                // dropped too. The set lives as long as the form, so a requery does not repeat old
                // warnings.
                shownNotices_.insert(notice);
                fresh.append(notice);
            }
        if (!fresh.isEmpty())
            MessageDlg(fresh.join(u'\n'), mtWarning, {mbOK}, 0);
        // The earlier handler gets the full list, including notices already shown.
        if (previous)
            previous(sender, notices);
    };
}

void TfrmFormaMaestro::UndoOpening()
{
    // The opening can fail at any step, so the dataset may be null here. Data is closed before the
    // connection.
    if (TDataSet* data = BoundDataSet())
        data->Close();
    CdsEmpresas->Close();
    cmbEmpresa->Items().Clear();
    cmbEmpresa->Codigos().Clear();
    DCOMCnction->Close();
    gStCodiUsua.clear();
    gStPassUsua.clear();
    gStTipoUsuario.clear();
    gStCodiEmpr.clear();
}

TDataSet* TfrmFormaMaestro::BoundDataSet() const
{
    // The data source's dataset takes precedence over the query button's; the result is null when
    // neither has one.
    return dtsFrm->DataSet() ? dtsFrm->DataSet() : DBQbe1->Dataset();
}

// ---------------------------------------------------------------- events

void TfrmFormaMaestro::cmbEmpresaChange(TComponent* /*sender*/)
{
    const QString code = cmbEmpresa->CodigoActual();
    if (code.isEmpty())
        throw Exception(QStringLiteral("No hay una empresa seleccionada"));
    gStCodiEmpr = code;
    Application()->SetTag(code.toInt());
    if (DBQbe1->Dataset())
        DBQbe1->Requery();
}

void TfrmFormaMaestro::dtsFrmDataChange(TComponent* /*sender*/, TField* field)
{
    // A null field means the change is not tied to one field, as when moving to another row, so
    // the old notice goes. A change to a single field keeps it.
    if (!field)
        ShowNotice(QString());
    PnlRegistro->SetCaption(RecordPosition());
}

QString TfrmFormaMaestro::RecordPosition() const
{
    const TDataSet* data = dtsFrm->DataSet();
    if (!data || !data->Active())
        return QString();
    return QStringLiteral("Registro %1 de %2").arg(data->RecNo()).arg(data->RecordCount());
}

void TfrmFormaMaestro::ShowNotice(const QString& notice)
{
    LblAviso->SetCaption(notice);
    LblAviso->SetHint(notice);
}

QString TfrmFormaMaestro::Notice() const
{
    return LblAviso->Caption();
}

// ---------------------------------------------------------------- host and program

void TfrmFormaMaestro::CambiarAltura(int32_t height)
{
    SetHeight(height);
}

void TfrmFormaMaestro::CambiarTamano(int32_t width, int32_t height)
{
    SetBounds(Left(), Top(), width, height);
}

void TfrmFormaMaestro::BxAsignarRptPreview(const QList<TComponent*>& modules)
{
    // Each call replaces the earlier list instead of adding to it.
    rptPreview_.clear();
    for (TComponent* module : modules)
        rptPreview_.append(module);
}
