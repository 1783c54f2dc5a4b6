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
const QString kPrograms = QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"");
const QString kPathsMethod = QStringLiteral("BuscarPathProgramaArreglo");

TDtmNmResce& DataModule()
{
    if (!DtmNmResce)
        throw Exception(QStringLiteral("El módulo de datos DtmNmResce no existe"));
    return *DtmNmResce;
}

void Reopen(XClientDataSet* dataSet, const char* param, const QString& value)
{
    dataSet->Close();
    dataSet->Params().ParamByName(QString::fromLatin1(param)).SetAsString(value);
    dataSet->Open();
}

// No blank between the company code and the user type.
QString CredentialsText()
{
    return gStCodiUsua + u' ' + gStPassUsua + u' ' + gStCodiEmpr + gStTipoUsuario;
}

// Element 0 of the server's answer as the runtime reads it: a variant array
// element converted to single-byte text and back.
QString PathsText(const QVariant& answer)
{
    const int type = answer.typeId();
    if (type != QMetaType::QVariantList && type != QMetaType::QStringList)
        throw EVariantError(QStringLiteral("Variant is not an array"));
    const QVariantList elements = answer.toList();
    if (elements.isEmpty())
        throw EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
    const QString text = VarCast(elements.first(), QMetaType::QString).toString();
    return FromAnsi(ToAnsi(text));
}

QVariantList PathsArray(const TStringList& paths)
{
    QVariantList array;
    array.reserve(paths.Count());
    for (int i = 0; i < paths.Count(); ++i)
        array.append(paths[i]);
    return array;
}

} // namespace

void TFrmNmResce::FormCreate(TComponent* sender)
{
    TDtmNmResce& data = DataModule();
    dtsFrm->SetDataSet(data.QryNmResce);
    DBQbe1->SetDataset(data.QryNmResce);
    // The package keeps these after the module is unloaded: owned copies.
    gStNombProg = OwnedCopy(QStringLiteral("ZNmResce"));
    gByParametro = 3;
    gStCampoLlave = OwnedCopy(QStringLiteral("COD_EMPR"));

    TfrmFormaMaestro::FormCreate(sender);

    Reopen(data.QryGnUsuar, "P_COD_USUA", CodiUsua());
    Reopen(data.QryGnDigif, "COD_VARI", QStringLiteral("Z0000030"));
    BxAsignarRptPreview({&data});
}

void TFrmNmResce::cmbEmpresaChange(TComponent* sender)
{
    TfrmFormaMaestro::cmbEmpresaChange(sender);
    // The path list lives only for the call and the labels; it is gone,
    // also on a failure, before the company record is re-opened.
    {
        TStringList paths;
        QList<TDispatchConnection::TDispArg> arguments{
            {QVariantList{kPrograms}, true},
            {CredentialsText(), false},
            {gStTipoUsuario, true},
            {gStCodiUsua, true},
            {QVariant(), true},
        };
        DCOMCnction->Invoke(kPathsMethod, arguments);
        gStTipoUsuario = arguments[2].value.toString();
        gStCodiUsua = arguments[3].value.toString();

        paths.SetCommaText(PathsText(arguments[4].value));
        ZInfoAyuda1->AsignarEventosMouseDown({Label1, Label11, Label2}, PathsArray(paths));
        ZInfoAyuda1->CrearLlavesInformacion(QStringLiteral("cod_empl;nro_cont"), QStringLiteral("COD_EMPL;NRO_CONT"),
                                            Label1);
    }
    XClientDataSet* company = DataModule().QryGnEmpre;
    company->Close();
    company->Params().ParamByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(static_cast<int16_t>(Application()->Tag()));
    company->Open();
}

QString TFrmNmResce::CodiUsua() const
{
    return gStCodiUsua;
}
