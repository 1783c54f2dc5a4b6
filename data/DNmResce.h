/*
 * Holds twelve client datasets as raw pointers, with typed pointers to their known fields, so
 * callers reach a column through a named object instead of a text lookup. CreateComponents fills
 * these pointers group by group, and they are null until then. Each dataset is made by AddDataSet,
 * which also registers its late link to the connection on the main form, so a query has to wait
 * for that link. CreateRequestDataSet routes events of the request dataset and of three of its
 * fields to the handlers, so the rules run as a side effect of editing a request.
 */
#pragma once

// The data module of the severance-reserve program: its client datasets on
// the application server, their field objects and the rules of the requests
// (NM_RESCE) kept in QryNmResce.

#include "platform/db/Field.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/DataModule.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The upload client of the suite's web-service package; this program only
// keeps a reference slot for it.
struct TMTOMClientObject;
// Forward declarations are enough because the header stores pointers to the report classes and
// nothing more; code that calls into them must include their own headers.
class TReport;
class TReportDBDataset;
class TReportPdfExport;

// Field members are named dataset plus column, for example QryNmResce + COD_EMPL, and AddField
// builds the component name the same way. A new column therefore needs two matching edits: a
// pointer here and an AddField call in the Create method of its dataset.
class TDtmNmResce : public TDataModule {
public:
    explicit TDtmNmResce(TComponent* owner);
    // The datasets and field objects are components owned by this module and are freed through
    // that ownership. Deleting one by hand elsewhere would leave its pointer here dangling.
    ~TDtmNmResce() override;

    // --- requests
    XClientDataSet* QryNmResce = nullptr;
    TStringField* QryNmResceACT_USUA = nullptr;
    TDateTimeField* QryNmResceACT_HORA = nullptr;
    TStringField* QryNmResceACT_ESTA = nullptr;
    TIntegerField* QryNmResceCAS_CONT = nullptr;
    TSmallintField* QryNmResceCOD_EMPR = nullptr;
    // A double keeps whole numbers exact up to 9007199254740992, so a ten-digit code such as
    // 3000000000 fits, while a 32-bit integer field stops at 2147483647. Keep this type in step
    // with the other employee code fields and with P_COD_EMPL.
    TFloatField* QryNmResceCOD_EMPL = nullptr;
    TStringField* QryNmResceNRO_CONT = nullptr;
    TDateTimeField* QryNmResceFEC_RESE = nullptr;
    // Together with COD_EMPR it identifies a request: CurrentRequestKey returns this pair, and
    // both fields are marked required when they are built.
    TIntegerField* QryNmResceRMT_COCE = nullptr;
    TFloatField* QryNmResceVAL_RESE = nullptr;
    // Kept as text, so a code such as 007 does not lose its leading zeros in the record.
    TStringField* QryNmResceCOD_RETI = nullptr;
    TDateTimeField* QryNmResceFEC_EXPI = nullptr;
    TStringField* QryNmResceEST_SOLI = nullptr;
    TDateTimeField* QryNmResceFEC_APRO = nullptr;
    TStringField* QryNmResceOBS_ERVA = nullptr;
    // From here to DtfIndCont the fields are calculated: they take their values while the dataset
    // runs its OnCalcFields event and are not stored with the request.
    TStringField* QryNmResceDtfNmEmpleado = nullptr;
    TStringField* QryNmResceDtfApEmpleado = nullptr;
    TStringField* QryNmResceDtfCodInterno = nullptr;
    TStringField* QryNmResceDtfNmRetiro = nullptr;
    TStringField* QryNmResceDtfNroRadicado = nullptr;
    TStringField* QryNmResceDtfIndCont = nullptr;

    // --- employee
    XClientDataSet* QryBiEmple = nullptr;
    TFloatField* QryBiEmplecod_empl = nullptr;
    TStringField* QryBiEmpleape_empl = nullptr;
    TStringField* QryBiEmplenom_empl = nullptr;
    TStringField* QryBiEmplecod_inte = nullptr;

    // --- employee's contract
    XClientDataSet* QryNmContr = nullptr;
    TStringField* QryNmContrnro_cont = nullptr;
    TStringField* QryNmContrind_acti = nullptr;
    // The upper-case column name stands out among lower-case ones. The member and the component
    // name follow it exactly, and C++ tells the two cases apart.
    TStringField* QryNmContrTIP_SALA = nullptr;
    TStringField* QryNmContrtip_remu = nullptr;
    TStringField* QryNmContrtip_cont = nullptr;
    TStringField* QryNmContrman_turn = nullptr;
    TStringField* QryNmContrind_sind = nullptr;
    TStringField* QryNmContrcod_carg = nullptr;
    TStringField* QryNmContrcod_esca = nullptr;
    TStringField* QryNmContride_arbo = nullptr;
    TStringField* QryNmContrtip_rete = nullptr;
    TStringField* QryNmContrreg_cesa = nullptr;
    TStringField* QryNmContrcod_mdej = nullptr;
    TStringField* QryNmContrfor_pago = nullptr;
    TStringField* QryNmContrmar_tarj = nullptr;
    TStringField* QryNmContrres_nomb = nullptr;
    TStringField* QryNmContrtip_pago = nullptr;
    TStringField* QryNmContrdia_toma = nullptr;
    TStringField* QryNmContrtip_ende = nullptr;
    TStringField* QryNmContrtip_dirf = nullptr;
    TStringField* QryNmControbs_erva = nullptr;
    TStringField* QryNmContrcal_liqc = nullptr;
    TStringField* QryNmContrcal_liqi = nullptr;
    TStringField* QryNmContrcal_liqp = nullptr;
    TStringField* QryNmContrcal_liqv = nullptr;
    TStringField* QryNmContrtip_pens = nullptr;
    TFloatField* QryNmContrcod_empl = nullptr;
    TFloatField* QryNmContrcon_fij1 = nullptr;
    TFloatField* QryNmContrcon_fij2 = nullptr;
    TFloatField* QryNmContrcon_fij3 = nullptr;
    TFloatField* QryNmContrsue_basi = nullptr;
    TFloatField* QryNmContrpor_remu = nullptr;
    TFloatField* QryNmContrsue_ante = nullptr;
    TFloatField* QryNmContrant_fij1 = nullptr;
    TFloatField* QryNmContrant_fij2 = nullptr;
    TFloatField* QryNmContrant_fij3 = nullptr;
    TFloatField* QryNmContrpor_ende = nullptr;
    TFloatField* QryNmContrval_ende = nullptr;
    TFloatField* QryNmContrval_dirf = nullptr;
    TFloatField* QryNmContring_gra1 = nullptr;
    TFloatField* QryNmContring_gra2 = nullptr;
    TFloatField* QryNmContrpor_sem1 = nullptr;
    TFloatField* QryNmContrpor_sem2 = nullptr;
    TFloatField* QryNmContrdia_sem1 = nullptr;
    TFloatField* QryNmContrdia_sem2 = nullptr;
    TFloatField* QryNmContrpor_inte = nullptr;
    TSmallintField* QryNmContrcod_tnom = nullptr;
    TSmallintField* QryNmContrcod_gpro = nullptr;
    TSmallintField* QryNmContrcod_empr = nullptr;
    TSmallintField* QryNmContrcod_cenp = nullptr;
    TSmallintField* QryNmContrcod_ccos = nullptr;
    TSmallintField* QryNmContrcod_arbo = nullptr;
    TSmallintField* QryNmContrcal_norm = nullptr;
    TSmallintField* QryNmContrcod_pare = nullptr;
    TSmallintField* QryNmContrper_uno1 = nullptr;
    TSmallintField* QryNmContrper_dos2 = nullptr;
    TSmallintField* QryNmContrper_tres = nullptr;
    TSmallintField* QryNmContrper_cuat = nullptr;
    TSmallintField* QryNmContrper_cinc = nullptr;
    TSmallintField* QryNmContrpro_ret2 = nullptr;
    TSmallintField* QryNmContrpro_cesa = nullptr;
    TSmallintField* QryNmContrpro_pri1 = nullptr;
    TSmallintField* QryNmContrpro_pri2 = nullptr;
    TSmallintField* QryNmContrnum_peri = nullptr;
    TSmallintField* QryNmContrdia_peri = nullptr;
    TSmallintField* QryNmContrpro_cesd = nullptr;
    TSmallintField* QryNmContrpro_adic = nullptr;
    TSmallintField* QryNmContrpro_parc = nullptr;
    TIntegerField* QryNmContrcod_niv1 = nullptr;
    TIntegerField* QryNmContrcod_niv2 = nullptr;
    TIntegerField* QryNmContrcod_niv3 = nullptr;
    TIntegerField* QryNmContrcod_niv4 = nullptr;
    TIntegerField* QryNmContrcod_niv5 = nullptr;
    TIntegerField* QryNmContrcod_niv6 = nullptr;
    TIntegerField* QryNmContrcod_niv7 = nullptr;
    TIntegerField* QryNmContrrmt_nive = nullptr;
    TDateTimeField* QryNmContrfec_ingr = nullptr;
    TDateTimeField* QryNmContrfec_cont = nullptr;
    TDateTimeField* QryNmContrfec_venc = nullptr;
    TDateTimeField* QryNmContrfec_deja = nullptr;
    TDateTimeField* QryNmContrfec_suel = nullptr;
    TDateTimeField* QryNmContrfec_fij1 = nullptr;
    TDateTimeField* QryNmContrfec_fij2 = nullptr;
    TDateTimeField* QryNmContrfec_fij3 = nullptr;
    TDateTimeField* QryNmContrfec_cesa = nullptr;
    TDateTimeField* QryNmContrfec_vaca = nullptr;
    TDateTimeField* QryNmContrfec_anti = nullptr;
    TDateTimeField* QryNmContrfec_nomb = nullptr;
    TDateTimeField* QryNmContrfec_vige = nullptr;

    // --- withdrawal reason
    XClientDataSet* QryMreti = nullptr;
    TStringField* QryMretiNOM_RETI = nullptr;

    // --- company
    XClientDataSet* QryGnEmpre = nullptr;
    TSmallintField* QryGnEmpreCOD_EMPR = nullptr;
    TStringField* QryGnEmpreNOM_EMPR = nullptr;
    TFloatField* QryGnEmpreNIT_EMPR = nullptr;
    TBlobField* QryGnEmpreBMP_REPO = nullptr;

    // --- suite variable
    XClientDataSet* QryGnDigif = nullptr;
    // The value is text whichever variable COD_VARI asks for, so a caller that needs a number has
    // to convert it and cope with text that is not numeric.
    TStringField* QryGnDigifVAL_VARI = nullptr;

    // --- user
    XClientDataSet* QryGnUsuar = nullptr;
    TFloatField* QryGnUsuarCOD_EMPL = nullptr;

    // --- workflow case
    XClientDataSet* QryWfNhtar = nullptr;
    // Same integer type as CAS_CONT of the request and as the parameter P_CAS_CONT, so a case
    // number passes between them without conversion.
    TIntegerField* QryWfNhtarCAS_CONT = nullptr;
    TFloatField* QryWfNhtarCOD_RESP = nullptr;
    TSmallintField* QryWfNhtarCOD_FLUJ = nullptr;

    // --- employee (by command text)
    XClientDataSet* QryEmpleado = nullptr;
    // Overlaps with QryBiEmple, but this dataset sends its own SQL and has no cod_inte column.
    TFloatField* QryEmpleadoCOD_EMPL = nullptr;
    TStringField* QryEmpleadoNOM_EMPL = nullptr;
    TStringField* QryEmpleadoAPE_EMPL = nullptr;

    // --- protocol types
    XClientDataSet* QryProto = nullptr;
    TSmallintField* QryProtoCOD_PROT = nullptr;
    TStringField* QryProtoNOM_PROT = nullptr;

    // --- web services of the company
    XClientDataSet* QryGnWebse = nullptr;
    TStringField* QryGnWebseACT_USUA = nullptr;
    TDateTimeField* QryGnWebseACT_HORA = nullptr;
    TStringField* QryGnWebseACT_ESTA = nullptr;
    TSmallintField* QryGnWebseCOD_EMPR = nullptr;
    TStringField* QryGnWebseTIP_SERV = nullptr;
    TStringField* QryGnWebseWES_WSDL = nullptr;
    TStringField* QryGnWebseWES_URLU = nullptr;
    TStringField* QryGnWebseWES_SERV = nullptr;
    TStringField* QryGnWebseWES_PEUR = nullptr;
    TStringField* QryGnWebseBDE_SERV = nullptr;
    TStringField* QryGnWebseBDE_NOBD = nullptr;
    TStringField* QryGnWebseBDE_USER = nullptr;
    TStringField* QryGnWebseBDE_PASS = nullptr;
    TStringField* QryGnWebseBDE_MOTO = nullptr;
    TIntegerField* QryGnWebseCAS_CONT = nullptr;
    TStringField* QryGnWebseEMP_CODA = nullptr;
    TStringField* QryGnWebseMAN_CONT = nullptr;
    TStringField* QryGnWebseMAN_PROX = nullptr;
    TStringField* QryGnWebseRUT_CONT = nullptr;
    TStringField* QryGnWebseDIR_PROX = nullptr;

    // --- free queries
    XClientDataSet* QryTemporal = nullptr;

    // --- request report
    TReportDBDataset* frxNmResce = nullptr;
    TReportDBDataset* frxGnEmpre = nullptr;
    TReport* frxRNmResce = nullptr;
    TReportPdfExport* frxPDFExport1 = nullptr;
    // Orders the requests by employee when they have no order yet and shows the report.
    void Imprimir();
    // COD_EMPR and RMT_COCE of the current request; invalid when there is none.
    QVariant CurrentRequestKey() const;
    // The answer goes back through Value, which is passed by reference; VarName says which report
    // variable is wanted.
    void frxRNmResceGetValue(const QString& VarName, QVariant& Value);

    // --- handlers
    void DataModuleCreate(TComponent* Sender);
    // Start values belong in this event because, by the VCL rules, assigning fields here does not
    // yet mark the new record as modified.
    void QryNmResceNewRecord(TDataSet* DataSet);
    // Runs when an existing record enters edit state; a new record goes through
    // QryNmResceNewRecord instead.
    void QryNmResceAfterEdit(TDataSet* DataSet);
    void QryNmResceAfterScroll(TDataSet* DataSet);
    // Action is passed by reference and decides what follows a failed post: by the VCL rules the
    // dataset can fail with the error, abort silently or try again.
    void QryNmRescePostError(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action);
    // An exception raised here stops the post and leaves the record in edit state, so the user can
    // correct it.
    void QryNmResceBeforePost(TDataSet* DataSet);
    void QryNmResceAfterPost(TDataSet* DataSet);
    // The dataset may call this many times, for instance for each record it fetches, so slow work
    // here is multiplied by the number of rows. During the call just the calculated fields may be
    // assigned.
    void QryNmResceCalcFields(TDataSet* DataSet);
    // Like the two validators below, it refuses a value by raising an exception; returning
    // normally accepts it.
    void QryNmResceCOD_EMPLValidate(TField* Sender);
    void QryNmResceCOD_RETIValidate(TField* Sender);
    void QryNmResceEST_SOLIValidate(TField* Sender);

    // --- operations
    void consultarNmbmotivoreti();
    void ProcesoEcop(const QString& pStEstado);
    QString SequenciaRMT_CONCE();
    void MostrarMailLog();

    // The state of the current request, taken after every move.
    QString gStEST_SOLI;
    bool gStConfir = false;
    QString gStRutaArchivo;
    QString gStWebse;
    QString gStNomResp;
    QString gStPass;
    QString _fileUploadName;
    // The type is incomplete in this header, so the pointer can be stored and compared with null,
    // but using or deleting the object needs the full definition.
    TMTOMClientObject* _MTOMClientObject = nullptr;
    QByteArray ByteDyArray;

private:
    void CreateComponents();
    void CreateRequestDataSet();
    void CreateEmployeeDataSets();
    // Called from CreateEmployeeDataSets rather than from CreateComponents, because QryNmContr has
    // to exist before its fields can be attached.
    void CreateContractFields();
    void CreateCompanyDataSets();
    void CreateOtherDataSets();
    XClientDataSet* AddDataSet(const char* name, const char* providerName);
    void BindRemoteServer(XClientDataSet* dataSet);
    void LookUpEmployee();
    void CreateReportComponents();
};

// Declares the shared module pointer; its storage is defined in a source file. Code that runs
// before the module is created must not follow it.
extern TDtmNmResce* DtmNmResce;
