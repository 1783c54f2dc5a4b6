// The main form's creation, its reaction to a change of company and the user
// code accessor.

#include "forms/UNmResce.h"

#include "data/DNmResce.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Ansi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Variants.h"
#include "platform/suite/ctl/ZInfoAyuda.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/Application.h"

#include <QVariantList>
#include <cstdint>

TFrmNmResce* FrmNmResce = nullptr;

namespace {

// The contracts, withdrawal-reason and employee programs, in this order.
const QString kProgramas = QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"");
const QString kMetodoRutas = QStringLiteral("BuscarPathProgramaArreglo");

TDtmNmResce& Datos()
{
    if (!DtmNmResce)
        throw Exception(QStringLiteral("El módulo de datos DtmNmResce no existe"));
    return *DtmNmResce;
}

void Reabrir(XClientDataSet* dataSet, const char* parametro, const QString& valor)
{
    dataSet->Close();
    dataSet->Params().ParamByName(QString::fromLatin1(parametro)).SetAsString(valor);
    dataSet->Open();
}

// No blank between the company code and the user type.
QString TextoCredenciales()
{
    return gStCodiUsua + u' ' + gStPassUsua + u' ' + gStCodiEmpr + gStTipoUsuario;
}

// Element 0 of the server's answer as the runtime reads it: a variant array
// element converted to single-byte text and back.
QString TextoDeRutas(const QVariant& respuesta)
{
    const int tipo = respuesta.typeId();
    if (tipo != QMetaType::QVariantList && tipo != QMetaType::QStringList)
        throw EVariantError(QStringLiteral("Variant is not an array"));
    const QVariantList elementos = respuesta.toList();
    if (elementos.isEmpty())
        throw EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
    const QString texto = VarCast(elementos.first(), QMetaType::QString).toString();
    return FromAnsi(ToAnsi(texto));
}

QVariantList ArregloDeRutas(const TStringList& rutas)
{
    QVariantList arreglo;
    arreglo.reserve(rutas.Count());
    for (int i = 0; i < rutas.Count(); ++i)
        arreglo.append(rutas[i]);
    return arreglo;
}

} // namespace

void TFrmNmResce::FormCreate(TComponent* sender)
{
    TDtmNmResce& datos = Datos();
    dtsFrm->SetDataSet(datos.QryNmResce);
    DBQbe1->SetDataset(datos.QryNmResce);
    // The package keeps these after the module is unloaded: owned copies.
    gStNombProg = OwnedCopy(QStringLiteral("ZNmResce"));
    gByParametro = 3;
    gStCampoLlave = OwnedCopy(QStringLiteral("COD_EMPR"));

    TfrmFormaMaestro::FormCreate(sender);

    Reabrir(datos.QryGnUsuar, "P_COD_USUA", CodiUsua());
    Reabrir(datos.QryGnDigif, "COD_VARI", QStringLiteral("Z0000030"));
    BxAsignarRptPreview({&datos});
}

void TFrmNmResce::cmbEmpresaChange(TComponent* sender)
{
    TfrmFormaMaestro::cmbEmpresaChange(sender);
    // The path list lives only for the call and the labels; it is gone,
    // also on a failure, before the company record is re-opened.
    {
        TStringList rutas;
        QList<TDispatchConnection::TDispArg> argumentos{
            {QVariantList{kProgramas}, true},
            {TextoCredenciales(), false},
            {gStTipoUsuario, true},
            {gStCodiUsua, true},
            {QVariant(), true},
        };
        DCOMCnction->Invoke(kMetodoRutas, argumentos);
        gStTipoUsuario = argumentos[2].value.toString();
        gStCodiUsua = argumentos[3].value.toString();

        rutas.SetCommaText(TextoDeRutas(argumentos[4].value));
        ZInfoAyuda1->AsignarEventosMouseDown({Label1, Label11, Label2}, ArregloDeRutas(rutas));
        ZInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_empl;nro_cont"), QStringLiteral("COD_EMPL;NRO_CONT"),
                                            Label1);
    }
    XClientDataSet* empresa = Datos().QryGnEmpre;
    empresa->Close();
    empresa->Params().ParamByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(static_cast<int16_t>(Application()->Tag()));
    empresa->Open();
}

QString TFrmNmResce::CodiUsua() const
{
    return gStCodiUsua;
}
