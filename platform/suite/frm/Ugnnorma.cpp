/*
 * Holds the one definition of each of the package's shared globals, and replaces the token list as
 * a whole.
 */
#include "platform/suite/frm/Ugnnorma.h"

#include "platform/rtl/StrUtils.h"

QString gStProtocolo;
QString gStAliasCnx;
QString gStParSrv;
QString gStParUsu;
QString gStParPas;
QString gStParEmp;
QString gStParHpv;
QString gStServerGUID;
QString gStServerName;
QString gStServerGUIDNet;
QString gStServerNameNet;
QString gStPublicKeyToken;
QString gStVersionCliente;
QString gStFechaCliente;
std::unique_ptr<TStringList> gSlParams;

QString gStNombProg;
uint8_t gByParametro = 0;
QString gStCampoLlave;

QString gStCodiUsua;
QString gStCodiEmpr;
QString gStPassUsua;
QString gStTipoUsuario;

void StoreParameterTokens(const QStringList& tokens)
{
    // Built in full before the assignment below, so an exception while copying leaves the previous
    // list in place.
    auto list = std::make_unique<TStringList>();
    for (const QString& token : tokens)
        list->Add(OwnedCopy(token));
    gSlParams = std::move(list);
}
