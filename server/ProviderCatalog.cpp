/*
 * Holds the providers as plain data: a name, the SQL text the provider runs by itself and whether
 * it also takes SQL from the client. QueryProvider works from one such definition, and the texts
 * carry named placeholders in place of values.
 */
#include "server/ProviderCatalog.h"

namespace znmresce {

// The third value is runsClientSql; entries that omit it get false, and their requests' command
// text is ignored. DtsPTemporal has no SQL of its own, so it answers no columns until a request
// brings a text. Placeholder names belong to their entry and are not uniform: the company code is
// :P_COD_EMPR in some, :COD_EMPR or :CODEMPR in others, so a text copied between entries needs its
// names checked. Column lists and aliases decide what a provider answers; the SELECT * entries
// follow the table instead, so a column added there appears in the answer.
QList<ProviderDefinition> ProviderDefinitions()
{
    return {
        {QStringLiteral("DtsPNmResce"), QStringLiteral("SELECT * FROM NM_RESCE"), true},
        {QStringLiteral("DtsPMreti"),
         QStringLiteral("SELECT NOM_RETI FROM NM_MRETI WHERE COD_EMPR = :P_COD_EMPR AND COD_RETI = :P_COD_RETI"), true},
        {QStringLiteral("DtsPTemporal"), QString(), true},
        {QStringLiteral("DtsPBiEmple"),
         QStringLiteral("SELECT COD_EMPL AS cod_empl, APE_EMPL AS ape_empl, NOM_EMPL AS nom_empl, COD_INTE AS cod_inte"
                        " FROM BI_EMPLE WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL")},
        {QStringLiteral("DtsPNmContr"),
         QStringLiteral("SELECT * FROM NM_CONTR"
                        " WHERE cod_empr = :P_COD_EMPR AND cod_empl = :P_COD_EMPL AND nro_cont = :P_NRO_CONT")},
        {QStringLiteral("DtsPGnEmpre"),
         QStringLiteral("SELECT COD_EMPR, NOM_EMPR, NIT_EMPR, BMP_REPO FROM GN_EMPRE WHERE COD_EMPR = :COD_EMPR")},
        // The companies a user may choose among on the master form.
        {QStringLiteral("DtsPGnEmpresas"), QStringLiteral("SELECT COD_EMPR, NOM_EMPR FROM GN_EMPRE ORDER BY COD_EMPR")},
        {QStringLiteral("DtsPGnDigif"), QStringLiteral("SELECT VAL_VARI FROM GN_DIGIF WHERE COD_VARI = :COD_VARI")},
        {QStringLiteral("DtsPGnUsuari"),
         QStringLiteral("SELECT COD_EMPL FROM GN_USUAR WHERE UPPER(COD_USUA) = UPPER(:P_COD_USUA)")},
        {QStringLiteral("DtsPWfNhtar"),
         QStringLiteral("SELECT CAS_CONT, COD_RESP, COD_FLUJ FROM WF_NHTAR WHERE CAS_CONT = :P_CAS_CONT")},
        {QStringLiteral("DtsPGnWebse"),
         QStringLiteral("SELECT ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, TIP_SERV, WES_WSDL, WES_URLU, WES_SERV,"
                        " WES_PEUR, BDE_SERV, BDE_NOBD, BDE_USER, BDE_PASS, BDE_MOTO, CAS_CONT, EMP_CODA,"
                        " MAN_CONT, MAN_PROX, RUT_CONT, DIR_PROX FROM GN_WEBSE WHERE COD_EMPR = :P_COD_EMPR")},
        {QStringLiteral("DtsPEmpleado"),
         QStringLiteral("SELECT COD_EMPL, NOM_EMPL, APE_EMPL FROM BI_EMPLE WHERE COD_EMPR = :CODEMPR AND COD_EMPL = :CODEMPL")},
        {QStringLiteral("DtsPProto"),
         QStringLiteral("SELECT COD_PROT, NOM_PROT FROM NM_TPROT WHERE COD_EMPR = :CODEMPR AND COD_PROT = :CODPROT")},
    };
}

} // namespace znmresce
