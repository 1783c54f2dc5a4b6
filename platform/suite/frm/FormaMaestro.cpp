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
    CreateComponents();
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
}

TfrmFormaMaestro::~TfrmFormaMaestro() = default;

// ---------------------------------------------------------------- creation

void TfrmFormaMaestro::FormCreate(TComponent* /*sender*/)
{
    const int32_t tagAnterior = Application()->Tag();
    try {
        Conectar();
        PrepararNotas();
        TomarUsuario();
        LlenarEmpresas();
        SeleccionarEmpresaInicial();
        AbrirDatosIniciales();
        cmbEmpresaChange(this);
    } catch (...) {
        DeshacerApertura();
        Application()->SetTag(tagAnterior);
        throw;
    }
}

void TfrmFormaMaestro::Conectar()
{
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
void TfrmFormaMaestro::PrepararNotas()
{
    if (!NotasZelvar->DataSet())
        NotasZelvar->SetDataSet(DatosEnlazados());
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* notas = dynamic_cast<TZNotas*>(Components(i)))
            notas->SetPrograma(gStNombProg);
}

void TfrmFormaMaestro::TomarUsuario()
{
    gStCodiUsua = gStParUsu;
    gStPassUsua = gStParPas;
    gStTipoUsuario.clear();
    gStCodiEmpr = gStParEmp;
}

void TfrmFormaMaestro::LlenarEmpresas()
{
    CdsEmpresas->Close();
    CdsEmpresas->Open();
    TStringList nombres;
    TStringList codigos;
    for (CdsEmpresas->First(); !CdsEmpresas->Eof(); CdsEmpresas->Next()) {
        codigos.Add(QString::number(CdsEmpresas->FieldByName(QStringLiteral("COD_EMPR"))->AsInteger()));
        nombres.Add(CdsEmpresas->FieldByName(QStringLiteral("NOM_EMPR"))->AsString());
    }
    CdsEmpresas->Close();
    cmbEmpresa->Codigos().Assign(codigos);
    cmbEmpresa->Items().Assign(nombres);
}

void TfrmFormaMaestro::SeleccionarEmpresaInicial()
{
    bool esNumero = false;
    const int codigo = gStParEmp.trimmed().toInt(&esNumero);
    if (!esNumero || !cmbEmpresa->SeleccionarCodigo(QString::number(codigo)))
        throw Exception(QStringLiteral("La empresa \"%1\" no está registrada en el servidor").arg(gStParEmp));
    Application()->SetTag(codigo);
}

void TfrmFormaMaestro::AbrirDatosIniciales()
{
    TDataSet* datos = DatosEnlazados();
    if (!datos)
        return;
    if (DBQbe1->Dataset() != datos)
        DBQbe1->SetDataset(datos);
    AvisarErroresDeGrabacion(datos);
    AvisarValoresIlegibles(datos);
    DBQbe1->Inicializar(false);
    DBQbe1->Zquery(QString());
}

// A row the server refused stays in edit; the status panel says so next to
// whatever the program's own error handler did with it.
void TfrmFormaMaestro::AvisarErroresDeGrabacion(TDataSet* dataSet)
{
    TDataSet::TDataSetErrorEvent anterior = dataSet->OnPostError;
    dataSet->OnPostError = [this, anterior](TDataSet* sender, EDatabaseError& error, TDataAction& action) {
        MostrarAviso(QStringLiteral("Registro no grabado: %1").arg(error.Message()));
        if (anterior)
            anterior(sender, error, action);
    };
}

void TfrmFormaMaestro::AvisarValoresIlegibles(TDataSet* dataSet)
{
    auto anterior = dataSet->OnFetchNotices;
    dataSet->OnFetchNotices = [this, anterior](TDataSet* sender, const QStringList& avisos) {
        QStringList nuevos;
        for (const QString& aviso : avisos)
            if (!avisosMostrados_.contains(aviso)) {
                avisosMostrados_.insert(aviso);
                nuevos.append(aviso);
            }
        if (!nuevos.isEmpty())
            MessageDlg(nuevos.join(u'\n'), mtWarning, {mbOK}, 0);
        if (anterior)
            anterior(sender, avisos);
    };
}

void TfrmFormaMaestro::DeshacerApertura()
{
    if (TDataSet* datos = DatosEnlazados())
        datos->Close();
    CdsEmpresas->Close();
    cmbEmpresa->Items().Clear();
    cmbEmpresa->Codigos().Clear();
    DCOMCnction->Close();
    gStCodiUsua.clear();
    gStPassUsua.clear();
    gStTipoUsuario.clear();
    gStCodiEmpr.clear();
}

TDataSet* TfrmFormaMaestro::DatosEnlazados() const
{
    return dtsFrm->DataSet() ? dtsFrm->DataSet() : DBQbe1->Dataset();
}

// ---------------------------------------------------------------- events

void TfrmFormaMaestro::cmbEmpresaChange(TComponent* /*sender*/)
{
    const QString codigo = cmbEmpresa->CodigoActual();
    if (codigo.isEmpty())
        throw Exception(QStringLiteral("No hay una empresa seleccionada"));
    gStCodiEmpr = codigo;
    Application()->SetTag(codigo.toInt());
    if (DBQbe1->Dataset())
        DBQbe1->Requery();
}

void TfrmFormaMaestro::dtsFrmDataChange(TComponent* /*sender*/, TField* field)
{
    if (!field)
        MostrarAviso(QString());
    PnlRegistro->SetCaption(PosicionRegistro());
}

QString TfrmFormaMaestro::PosicionRegistro() const
{
    const TDataSet* datos = dtsFrm->DataSet();
    if (!datos || !datos->Active())
        return QString();
    return QStringLiteral("Registro %1 de %2").arg(datos->RecNo()).arg(datos->RecordCount());
}

void TfrmFormaMaestro::MostrarAviso(const QString& aviso)
{
    LblAviso->SetCaption(aviso);
    LblAviso->SetHint(aviso);
}

QString TfrmFormaMaestro::Aviso() const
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

void TfrmFormaMaestro::BxAsignarRptPreview(const QList<TComponent*>& modulos)
{
    rptPreview_.clear();
    for (TComponent* modulo : modulos)
        rptPreview_.append(modulo);
}
