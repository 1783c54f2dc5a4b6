// The component tree of the data module: its datasets with their settings
// and field objects, in the order of the module's resource.

#include "data/DNmResce.h"

#include "platform/rtl/Fixups.h"
#include "platform/vcl/FormBuilder.h"

namespace {

// Both names are matched as text at run time. Renaming the form or its connection component
// without changing them here still compiles, but the datasets then find no server.
const QString kMainForm = QStringLiteral("FrmNmResce");
const QString kConnection = QStringLiteral("DCOMCnction");

// Optional settings for AddField, filled with designated initializers. C++ demands that these
// follow the declaration order, so moving a member here breaks calls that name it, for example
// .size must come before .label and .label before .origin.
struct FieldProps {
    // Zero means no size is set, so the field class keeps its own default; numeric and date fields
    // rely on this.
    int size = 0;
    const char* label = nullptr;
    const char* origin = nullptr;
    // Independent of the text below: AddField passes both on separately, and giving a text does
    // not switch this flag on.
    bool required = false;
    const char* missing = nullptr;   // what a post without the value says
    bool fixedChar = false;
    bool calculated = false;
};

// A field object owned by the data module and bound to `dataSet`, named as
// the framework names them: dataset name followed by field name.
template <class F>
F* AddField(TComponent* owner, XClientDataSet* dataSet, const char* fieldName, const FieldProps& props = {})
{
    const QString name = QString::fromLatin1(fieldName);
    // The dataset must already have its name, since it is the prefix: QryBiEmple and cod_empl give
    // QryBiEmplecod_empl. The prefix also keeps columns that several datasets share, such as
    // COD_EMPR, from clashing under the one owner.
    auto* field = TFormBuilder(owner).Component<F>(dataSet->Name() + name);
    field->SetFieldName(name);
    // A run-time test, so the SetSize call is compiled for each field class used here, and so are
    // the other setters; a new field class must offer them all.
    if (props.size > 0)
        field->SetSize(props.size);
    // A null pointer means nothing was given and leaves the field's own label alone. The text is
    // read as UTF-8 because labels carry accents: Código Retiro is 13 characters in 14 bytes, and
    // reading it as Latin-1 would turn the ó into two wrong characters.
    if (props.label)
        field->SetDisplayLabel(QString::fromUtf8(props.label));
    if (props.origin)
        field->SetOrigin(QString::fromUtf8(props.origin));
    // Set without a test, so a call that does not mention the flag turns it off explicitly; the
    // same holds for fixedChar below.
    field->SetRequired(props.required);
    if (props.missing)
        field->SetMissingValueText(QString::fromUtf8(props.missing));
    field->SetFixedChar(props.fixedChar);
    // The kind is changed for calculated fields alone; the others keep the default kind, which
    // expects a column of the same name in the delivered data.
    if (props.calculated)
        field->SetFieldKind(TFieldKind::Calculated);
    // Attached last, so the dataset receives a field whose name, size and kind are already
    // settled. Changing those on an attached field can be refused or can disturb the dataset's
    // layout.
    field->SetDataSet(dataSet);
    // The owner keeps the field alive; the caller gets a plain pointer to store and must not
    // delete it.
    return field;
}

// Command texts end with a line break; the SQL lines hold the text without it.
void SetCommand(XClientDataSet* dataSet, const char* text)
{
    // Leading, trailing and repeated blanks of the literal are kept, and CR LF is added once at
    // the end. Latin-1 is enough because the command texts hold plain ASCII.
    dataSet->SetCommandText(QString::fromLatin1(text) + QStringLiteral("\r\n"));
}

// Stores a condition and switches it on; the text alone would have no effect. The filter works on
// the client over rows already delivered: with COD_EMPR > 0, a row for company 0 is hidden and one
// for company 1 is shown. It does not reduce what the server sends.
void SetClientFilter(XClientDataSet* dataSet, const char* condition)
{
    dataSet->SetFilter(QString::fromLatin1(condition));
    dataSet->SetFiltered(true);
}

// Declares name and type but gives no value, so the code that opens the dataset has to assign one
// first. The name has no leading colon, even where the command text writes one.
void AddParam(XClientDataSet* dataSet, zdb::ParamType type, const char* name)
{
    dataSet->Params().CreateParam(type, QString::fromLatin1(name));
}

} // namespace

// The datasets come first and the report components last, so the datasets already exist when the
// report side is built. The contract fields have no call of their own here because
// CreateEmployeeDataSets adds them.
void TDtmNmResce::CreateComponents()
{
    CreateRequestDataSet();
    CreateEmployeeDataSets();
    CreateCompanyDataSets();
    CreateOtherDataSets();
    CreateReportComponents();
}

// The common start of every dataset in this module: component name, provider name, company, audit
// setting and server link. A setting changed here changes all twelve; what belongs to one dataset
// is set by its caller after the return.
XClientDataSet* TDtmNmResce::AddDataSet(const char* name, const char* providerName)
{
    auto* dataSet = TFormBuilder(this).Component<XClientDataSet>(QString::fromLatin1(name));
    // The provider is found on the application server by this text, and it does not always mirror
    // the dataset name: QryGnUsuar uses DtsPGnUsuari.
    dataSet->SetProviderName(QString::fromLatin1(providerName));
    // Company 0 is a neutral start, as the client filters and the preset parameter of QryGnEmpre
    // also treat 0 as no real company.
    dataSet->SetCompany(0);
    dataSet->SetXAuditFields(true);
    // Registers the link and does not connect; the dataset has no server from this call until the
    // main form exists.
    BindRemoteServer(dataSet);
    return dataSet;
}

// The connection belongs to the main form, which is created after this
// module; the link is made once that form exists.
void TDtmNmResce::BindRemoteServer(XClientDataSet* dataSet)
{
    // The lambda holds the raw dataset pointer, so the dataset must still exist when the link is
    // made. If the component found under the name is no TDispatchConnection, dynamic_cast yields
    // null and the dataset gets no server rather than a wrongly typed one.
    RegisterGlobalFixup(dataSet, kMainForm, kConnection,
        [dataSet](TComponent* target) { dataSet->SetRemoteServer(dynamic_cast<TDispatchConnection*>(target)); });
}

void TDtmNmResce::CreateRequestDataSet()
{
    // Created first, since every field and handler below hangs on this pointer.
    QryNmResce = AddDataSet("QryNmResce", "DtsPNmResce");
    SetClientFilter(QryNmResce, "COD_EMPR > 0");
    // The star fetches every column of the table, yet the program works with the field objects
    // made below; a new column needs its own AddField call to be reachable by member.
    SetCommand(QryNmResce, " SELECT * FROM NM_RESCE ");
    // The same table that the command text reads; change both together.
    QryNmResce->SetXMainTable(QStringLiteral("NM_RESCE"));
    // The key has three parts: company, sequence number and withdrawal code. CurrentRequestKey
    // returns just the first two, so it gives a leading part of this key, not all of it.
    QryNmResce->AddIndex(QStringLiteral("QryNmRescePkey"), QStringLiteral("COD_EMPR;RMT_COCE;COD_RETI"), true);

    QryNmResceACT_USUA =
        AddField<TStringField>(this, QryNmResce, "ACT_USUA", {.size = 8, .origin = "DBZELVAR.NM_RESCE.ACT_USUA"});
    QryNmResceACT_HORA =
        AddField<TDateTimeField>(this, QryNmResce, "ACT_HORA", {.origin = "DBZELVAR.NM_RESCE.ACT_HORA"});
    // One character, so the state is a single letter or digit and longer text does not fit.
    QryNmResceACT_ESTA = AddField<TStringField>(
        this, QryNmResce, "ACT_ESTA", {.size = 1, .origin = "DBZELVAR.NM_RESCE.ACT_ESTA", .fixedChar = true});
    QryNmResceCAS_CONT = AddField<TIntegerField>(this, QryNmResce, "CAS_CONT", {.label = "Caso"});
    // A 16-bit field, so company codes end at 32767. The required flag makes a post without a
    // company fail with the Spanish text given here.
    QryNmResceCOD_EMPR = AddField<TSmallintField>(
        this, QryNmResce, "COD_EMPR", {.label = "Empresa", .required = true, .missing = "Falta el código de la empresa"});
    QryNmResceCOD_EMPL = AddField<TFloatField>(
        this, QryNmResce, "COD_EMPL", {.label = "Identificación", .origin = "DBZELVAR.NM_RESCE.COD_EMPL"});
    QryNmResceNRO_CONT = AddField<TStringField>(
        this, QryNmResce, "NRO_CONT", {.size = 12, .label = "Contrato", .origin = "DBZELVAR.NM_RESCE.NRO_CONT"});
    QryNmResceFEC_RESE = AddField<TDateTimeField>(
        this, QryNmResce, "FEC_RESE", {.label = "Fecha Reserva", .origin = "DBZELVAR.NM_RESCE.FEC_RESE"});
    // Required like COD_EMPR, so a new request needs its number before the post goes through.
    QryNmResceRMT_COCE =
        AddField<TIntegerField>(this, QryNmResce, "RMT_COCE",
                                {.label = "Secuencial", .required = true, .missing = "Falta el número secuencial"});
    QryNmResceVAL_RESE = AddField<TFloatField>(this, QryNmResce, "VAL_RESE", {.label = "Valor"});
    // Has a text for a missing value while the required flag stays off, unlike COD_EMPR and
    // RMT_COCE, which set both.
    QryNmResceCOD_RETI = AddField<TStringField>(this, QryNmResce, "COD_RETI",
                                                {.size = 12,
                                                 .label = "Código Retiro",
                                                 .origin = "DBZELVAR.NM_RESCE.COD_RETI",
                                                 .missing = "Falta el código de retiro"});
    QryNmResceFEC_EXPI = AddField<TDateTimeField>(
        this, QryNmResce, "FEC_EXPI", {.label = "Fecha Expiración", .origin = "DBZELVAR.NM_RESCE.FEC_EXPI"});
    // Besides being stored, this one-character state has a validator bound below, so code that
    // assigns it also runs that rule.
    QryNmResceEST_SOLI = AddField<TStringField>(
        this, QryNmResce, "EST_SOLI", {.size = 1, .label = "Estado Solicitud", .fixedChar = true});
    QryNmResceFEC_APRO = AddField<TDateTimeField>(
        this, QryNmResce, "FEC_APRO", {.label = "Fecha Aprobación", .origin = "DBZELVAR.NM_RESCE.FEC_APRO"});
    QryNmResceOBS_ERVA = AddField<TStringField>(
        this, QryNmResce, "OBS_ERVA", {.size = 255, .label = "Observaciones", .origin = "DBZELVAR.NM_RESCE.OBS_ERVA"});
    // The six fields from here on are calculated and have no origin, as no column of NM_RESCE
    // stands behind them. The width of 40 leaves room for the 25 characters of nom_empl in
    // QryBiEmple.
    QryNmResceDtfNmEmpleado =
        AddField<TStringField>(this, QryNmResce, "DtfNmEmpleado", {.size = 40, .label = "Nombres", .calculated = true});
    QryNmResceDtfApEmpleado = AddField<TStringField>(
        this, QryNmResce, "DtfApEmpleado", {.size = 40, .label = "Apellidos", .calculated = true});
    // Six characters, the same width as cod_inte in QryBiEmple; widen both together or a longer
    // code would be cut.
    QryNmResceDtfCodInterno = AddField<TStringField>(
        this, QryNmResce, "DtfCodInterno", {.size = 6, .label = "Cod. Inte.", .calculated = true});
    // Thirty characters, the same width as NOM_RETI in QryMreti.
    QryNmResceDtfNmRetiro =
        AddField<TStringField>(this, QryNmResce, "DtfNmRetiro", {.size = 30, .label = "Nombre", .calculated = true});
    QryNmResceDtfNroRadicado = AddField<TStringField>(
        this, QryNmResce, "DtfNroRadicado", {.size = 60, .label = "Nro Radicado", .calculated = true});
    QryNmResceDtfIndCont = AddField<TStringField>(
        this, QryNmResce, "DtfIndCont", {.size = 1, .label = "Indicador Contingencia", .calculated = true});

    // Each lambda just forwards to a method of this module and captures the module pointer. That
    // works because the module owns the dataset, so the dataset must not be handed to an owner
    // that lives longer.
    QryNmResce->OnNewRecord = [this](TDataSet* d) { QryNmResceNewRecord(d); };
    QryNmResce->AfterEdit = [this](TDataSet* d) { QryNmResceAfterEdit(d); };
    QryNmResce->OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { QryNmRescePostError(d, e, a); };
    QryNmResce->BeforePost = [this](TDataSet* d) { QryNmResceBeforePost(d); };
    // Without this link the calculated fields above would stay empty, since no column supplies
    // their values.
    QryNmResce->OnCalcFields = [this](TDataSet* d) { QryNmResceCalcFields(d); };
    // Set on the fields, not on the dataset, so the rule runs at each assignment, from a form
    // control or from code, before the value is accepted. A validator that assigns its own field
    // would call itself again.
    QryNmResceCOD_EMPL->OnValidate = [this](TField* f) { QryNmResceCOD_EMPLValidate(f); };
    QryNmResceCOD_RETI->OnValidate = [this](TField* f) { QryNmResceCOD_RETIValidate(f); };
    QryNmResceEST_SOLI->OnValidate = [this](TField* f) { QryNmResceEST_SOLIValidate(f); };
}

void TDtmNmResce::CreateEmployeeDataSets()
{
    // No command text is set here, so the query itself is left to the provider and the client
    // supplies the two parameters.
    QryBiEmple = AddDataSet("QryBiEmple", "DtsPBiEmple");
    SetClientFilter(QryBiEmple, "cod_empl > 0");
    AddParam(QryBiEmple, zdb::ParamType::SmallInt, "P_COD_EMPR");
    // Float like the COD_EMPL field of the request, so the employee code passes over without
    // narrowing.
    AddParam(QryBiEmple, zdb::ParamType::Float, "P_COD_EMPL");
    QryBiEmplecod_empl = AddField<TFloatField>(this, QryBiEmple, "cod_empl");
    QryBiEmpleape_empl = AddField<TStringField>(this, QryBiEmple, "ape_empl", {.size = 25});
    QryBiEmplenom_empl = AddField<TStringField>(this, QryBiEmple, "nom_empl", {.size = 25});
    QryBiEmplecod_inte = AddField<TStringField>(this, QryBiEmple, "cod_inte", {.size = 6});

    QryNmContr = AddDataSet("QryNmContr", "DtsPNmContr");
    SetClientFilter(QryNmContr, "cod_empl > 0");
    AddParam(QryNmContr, zdb::ParamType::SmallInt, "P_COD_EMPR");
    AddParam(QryNmContr, zdb::ParamType::Float, "P_COD_EMPL");
    // The contract number completes the key: one employee can have several contracts, and company
    // and employee alone would not single one out.
    AddParam(QryNmContr, zdb::ParamType::String, "P_NRO_CONT");
    // Must come after AddDataSet has filled QryNmContr, because the call attaches its fields to
    // that pointer.
    CreateContractFields();

    // P_COD_RETI is declared 16-bit; the code is always handed over as text.
    QryMreti = AddDataSet("QryMreti", "DtsPMreti");
    // The marker names in the text must equal the names of the two parameters created below; a
    // rename in one place alone leaves a marker without a value.
    SetCommand(QryMreti,
        " SELECT NOM_RETI FROM NM_MRETI  WHERE COD_EMPR = :P_COD_EMPR AND                COD_RETI =  :P_COD_RETI ");
    AddParam(QryMreti, zdb::ParamType::SmallInt, "P_COD_EMPR");
    AddParam(QryMreti, zdb::ParamType::SmallInt, "P_COD_RETI");
    QryMretiNOM_RETI =
        AddField<TStringField>(this, QryMreti, "NOM_RETI", {.size = 30, .origin = "DBZELVAR.NM_MRETI.NOM_RETI"});
}

void TDtmNmResce::CreateContractFields()
{
    // Twelve characters, as in NRO_CONT of the request, so a contract number fits either way.
    QryNmContrnro_cont = AddField<TStringField>(this, QryNmContr, "nro_cont", {.size = 12});
    QryNmContrind_acti = AddField<TStringField>(this, QryNmContr, "ind_acti", {.size = 1});
    QryNmContrTIP_SALA = AddField<TStringField>(this, QryNmContr, "TIP_SALA", {.size = 1});
    // From here the text fields are marked fixed-length. Such columns can arrive padded with
    // blanks: a three-letter value in the six-character cod_carg may come as six characters, so
    // trim before comparing.
    QryNmContrtip_remu = AddField<TStringField>(
        this, QryNmContr, "tip_remu", {.size = 1, .origin = "DBZELVAR.Nm_contr.tip_remu", .fixedChar = true});
    QryNmContrtip_cont = AddField<TStringField>(this, QryNmContr, "tip_cont", {.size = 1, .fixedChar = true});
    QryNmContrman_turn = AddField<TStringField>(this, QryNmContr, "man_turn", {.size = 1, .fixedChar = true});
    QryNmContrind_sind = AddField<TStringField>(this, QryNmContr, "ind_sind", {.size = 1, .fixedChar = true});
    QryNmContrcod_carg = AddField<TStringField>(this, QryNmContr, "cod_carg", {.size = 6, .fixedChar = true});
    QryNmContrcod_esca = AddField<TStringField>(this, QryNmContr, "cod_esca", {.size = 5, .fixedChar = true});
    QryNmContride_arbo = AddField<TStringField>(this, QryNmContr, "ide_arbo", {.size = 2, .fixedChar = true});
    QryNmContrtip_rete = AddField<TStringField>(this, QryNmContr, "tip_rete", {.size = 1, .fixedChar = true});
    QryNmContrreg_cesa = AddField<TStringField>(this, QryNmContr, "reg_cesa", {.size = 1, .fixedChar = true});
    QryNmContrcod_mdej = AddField<TStringField>(this, QryNmContr, "cod_mdej", {.size = 5, .fixedChar = true});
    QryNmContrfor_pago = AddField<TStringField>(this, QryNmContr, "for_pago", {.size = 1, .fixedChar = true});
    QryNmContrmar_tarj = AddField<TStringField>(this, QryNmContr, "mar_tarj", {.size = 1, .fixedChar = true});
    QryNmContrres_nomb = AddField<TStringField>(this, QryNmContr, "res_nomb", {.size = 10, .fixedChar = true});
    QryNmContrtip_pago = AddField<TStringField>(this, QryNmContr, "tip_pago", {.size = 1, .fixedChar = true});
    QryNmContrdia_toma = AddField<TStringField>(this, QryNmContr, "dia_toma", {.size = 1, .fixedChar = true});
    QryNmContrtip_ende = AddField<TStringField>(this, QryNmContr, "tip_ende", {.size = 1, .fixedChar = true});
    QryNmContrtip_dirf = AddField<TStringField>(this, QryNmContr, "tip_dirf", {.size = 1, .fixedChar = true});
    // Holds 120 characters, while OBS_ERVA of the request holds 255; a text copied from the
    // request to this field may not fit.
    QryNmControbs_erva = AddField<TStringField>(this, QryNmContr, "obs_erva", {.size = 120, .fixedChar = true});
    QryNmContrcal_liqc = AddField<TStringField>(this, QryNmContr, "cal_liqc", {.size = 1, .fixedChar = true});
    QryNmContrcal_liqi = AddField<TStringField>(this, QryNmContr, "cal_liqi", {.size = 1, .fixedChar = true});
    QryNmContrcal_liqp = AddField<TStringField>(this, QryNmContr, "cal_liqp", {.size = 1, .fixedChar = true});
    QryNmContrcal_liqv = AddField<TStringField>(this, QryNmContr, "cal_liqv", {.size = 1, .fixedChar = true});
    QryNmContrtip_pens = AddField<TStringField>(this, QryNmContr, "tip_pens", {.size = 1, .fixedChar = true});
    // Amounts and rates from here on are doubles, so compare calculated sums with a tolerance or
    // round them first.
    QryNmContrcod_empl = AddField<TFloatField>(this, QryNmContr, "cod_empl");
    QryNmContrcon_fij1 = AddField<TFloatField>(this, QryNmContr, "con_fij1");
    QryNmContrcon_fij2 = AddField<TFloatField>(this, QryNmContr, "con_fij2");
    QryNmContrcon_fij3 = AddField<TFloatField>(this, QryNmContr, "con_fij3");
    QryNmContrsue_basi = AddField<TFloatField>(this, QryNmContr, "sue_basi");
    QryNmContrpor_remu = AddField<TFloatField>(this, QryNmContr, "por_remu");
    QryNmContrsue_ante = AddField<TFloatField>(this, QryNmContr, "sue_ante");
    QryNmContrant_fij1 = AddField<TFloatField>(this, QryNmContr, "ant_fij1");
    QryNmContrant_fij2 = AddField<TFloatField>(this, QryNmContr, "ant_fij2");
    QryNmContrant_fij3 = AddField<TFloatField>(this, QryNmContr, "ant_fij3");
    QryNmContrpor_ende = AddField<TFloatField>(this, QryNmContr, "por_ende");
    QryNmContrval_ende = AddField<TFloatField>(this, QryNmContr, "val_ende");
    QryNmContrval_dirf = AddField<TFloatField>(this, QryNmContr, "val_dirf");
    QryNmContring_gra1 = AddField<TFloatField>(this, QryNmContr, "ing_gra1");
    QryNmContring_gra2 = AddField<TFloatField>(this, QryNmContr, "ing_gra2");
    QryNmContrpor_sem1 = AddField<TFloatField>(this, QryNmContr, "por_sem1");
    QryNmContrpor_sem2 = AddField<TFloatField>(this, QryNmContr, "por_sem2");
    QryNmContrdia_sem1 = AddField<TFloatField>(this, QryNmContr, "dia_sem1");
    QryNmContrdia_sem2 = AddField<TFloatField>(this, QryNmContr, "dia_sem2");
    QryNmContrpor_inte = AddField<TFloatField>(this, QryNmContr, "por_inte");
    // The 16-bit group begins here; values above 32767 do not fit. The cod_niv fields after it are
    // 32-bit.
    QryNmContrcod_tnom = AddField<TSmallintField>(this, QryNmContr, "cod_tnom");
    QryNmContrcod_gpro = AddField<TSmallintField>(this, QryNmContr, "cod_gpro");
    QryNmContrcod_empr = AddField<TSmallintField>(this, QryNmContr, "cod_empr");
    QryNmContrcod_cenp = AddField<TSmallintField>(this, QryNmContr, "cod_cenp");
    QryNmContrcod_ccos = AddField<TSmallintField>(this, QryNmContr, "cod_ccos");
    QryNmContrcod_arbo = AddField<TSmallintField>(this, QryNmContr, "cod_arbo");
    QryNmContrcal_norm = AddField<TSmallintField>(this, QryNmContr, "cal_norm");
    QryNmContrcod_pare = AddField<TSmallintField>(this, QryNmContr, "cod_pare");
    QryNmContrper_uno1 = AddField<TSmallintField>(this, QryNmContr, "per_uno1");
    QryNmContrper_dos2 = AddField<TSmallintField>(this, QryNmContr, "per_dos2");
    QryNmContrper_tres = AddField<TSmallintField>(this, QryNmContr, "per_tres");
    QryNmContrper_cuat = AddField<TSmallintField>(this, QryNmContr, "per_cuat");
    QryNmContrper_cinc = AddField<TSmallintField>(this, QryNmContr, "per_cinc");
    QryNmContrpro_ret2 = AddField<TSmallintField>(this, QryNmContr, "pro_ret2");
    QryNmContrpro_cesa = AddField<TSmallintField>(this, QryNmContr, "pro_cesa");
    QryNmContrpro_pri1 = AddField<TSmallintField>(this, QryNmContr, "pro_pri1");
    QryNmContrpro_pri2 = AddField<TSmallintField>(this, QryNmContr, "pro_pri2");
    QryNmContrnum_peri = AddField<TSmallintField>(this, QryNmContr, "num_peri");
    QryNmContrdia_peri = AddField<TSmallintField>(this, QryNmContr, "dia_peri");
    QryNmContrpro_cesd = AddField<TSmallintField>(this, QryNmContr, "pro_cesd");
    QryNmContrpro_adic = AddField<TSmallintField>(this, QryNmContr, "pro_adic");
    QryNmContrpro_parc = AddField<TSmallintField>(this, QryNmContr, "pro_parc");
    QryNmContrcod_niv1 = AddField<TIntegerField>(this, QryNmContr, "cod_niv1");
    QryNmContrcod_niv2 = AddField<TIntegerField>(this, QryNmContr, "cod_niv2");
    QryNmContrcod_niv3 = AddField<TIntegerField>(this, QryNmContr, "cod_niv3");
    QryNmContrcod_niv4 = AddField<TIntegerField>(this, QryNmContr, "cod_niv4");
    QryNmContrcod_niv5 = AddField<TIntegerField>(this, QryNmContr, "cod_niv5");
    QryNmContrcod_niv6 = AddField<TIntegerField>(this, QryNmContr, "cod_niv6");
    QryNmContrcod_niv7 = AddField<TIntegerField>(this, QryNmContr, "cod_niv7");
    QryNmContrrmt_nive = AddField<TIntegerField>(this, QryNmContr, "rmt_nive");
    // Date fields have no size, and an unset date is null rather than day zero; test for null
    // before calculating with one.
    QryNmContrfec_ingr = AddField<TDateTimeField>(this, QryNmContr, "fec_ingr");
    QryNmContrfec_cont = AddField<TDateTimeField>(this, QryNmContr, "fec_cont");
    QryNmContrfec_venc = AddField<TDateTimeField>(this, QryNmContr, "fec_venc");
    QryNmContrfec_deja = AddField<TDateTimeField>(this, QryNmContr, "fec_deja");
    QryNmContrfec_suel = AddField<TDateTimeField>(this, QryNmContr, "fec_suel");
    QryNmContrfec_fij1 = AddField<TDateTimeField>(this, QryNmContr, "fec_fij1");
    QryNmContrfec_fij2 = AddField<TDateTimeField>(this, QryNmContr, "fec_fij2");
    QryNmContrfec_fij3 = AddField<TDateTimeField>(this, QryNmContr, "fec_fij3");
    QryNmContrfec_cesa = AddField<TDateTimeField>(this, QryNmContr, "fec_cesa");
    QryNmContrfec_vaca = AddField<TDateTimeField>(this, QryNmContr, "fec_vaca");
    QryNmContrfec_anti = AddField<TDateTimeField>(this, QryNmContr, "fec_anti");
    QryNmContrfec_nomb = AddField<TDateTimeField>(this, QryNmContr, "fec_nomb");
    QryNmContrfec_vige = AddField<TDateTimeField>(this, QryNmContr, "fec_vige");
}

void TDtmNmResce::CreateCompanyDataSets()
{
    QryGnEmpre = AddDataSet("QryGnEmpre", "DtsPGnEmpre");
    AddParam(QryGnEmpre, zdb::ParamType::SmallInt, "COD_EMPR");
    // Gives the parameter a typed value from the start instead of leaving it unassigned; a caller
    // replaces the 0 with the wanted company.
    QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(0);
    QryGnEmpreCOD_EMPR = AddField<TSmallintField>(this, QryGnEmpre, "COD_EMPR", {.required = true});
    QryGnEmpreNOM_EMPR = AddField<TStringField>(this, QryGnEmpre, "NOM_EMPR", {.size = 80});
    QryGnEmpreNIT_EMPR = AddField<TFloatField>(this, QryGnEmpre, "NIT_EMPR");
    // A blob has no fixed width, so no size is given; the content may be empty and a reader has to
    // allow for that.
    QryGnEmpreBMP_REPO = AddField<TBlobField>(this, QryGnEmpre, "BMP_REPO");

    QryGnDigif = AddDataSet("QryGnDigif", "DtsPGnDigif");
    // The variable is chosen by name through this text parameter, so one dataset serves any suite
    // variable, one at a time: set the name, then open it again.
    AddParam(QryGnDigif, zdb::ParamType::String, "COD_VARI");
    QryGnDigifVAL_VARI = AddField<TStringField>(this, QryGnDigif, "VAL_VARI", {.size = 20, .required = true});

    QryGnUsuar = AddDataSet("QryGnUsuar", "DtsPGnUsuari");
    AddParam(QryGnUsuar, zdb::ParamType::String, "P_COD_USUA");
    // Leads from a user code to an employee code, in the same float type as the employee datasets
    // use for their lookups.
    QryGnUsuarCOD_EMPL = AddField<TFloatField>(this, QryGnUsuar, "COD_EMPL");

    QryWfNhtar = AddDataSet("QryWfNhtar", "DtsPWfNhtar");
    AddParam(QryWfNhtar, zdb::ParamType::Integer, "P_CAS_CONT");
    QryWfNhtarCAS_CONT = AddField<TIntegerField>(this, QryWfNhtar, "CAS_CONT", {.required = true});
    // Float like the employee codes, whereas the case number beside it is an integer.
    QryWfNhtarCOD_RESP = AddField<TFloatField>(this, QryWfNhtar, "COD_RESP", {.required = true});
    QryWfNhtarCOD_FLUJ = AddField<TSmallintField>(this, QryWfNhtar, "COD_FLUJ", {.required = true});
}

void TDtmNmResce::CreateOtherDataSets()
{
    QryEmpleado = AddDataSet("QryEmpleado", "DtsPEmpleado");
    SetClientFilter(QryEmpleado, "COD_EMPL > 0");
    // The text uses CODEMPR and CODEMPL without the P_ prefix of the other employee query, so
    // parameter names cannot be carried over between the two.
    SetCommand(QryEmpleado,
        " SELECT COD_EMPL, NOM_EMPL, APE_EMPL  FROM BI_EMPLE  WHERE COD_EMPR = :CODEMPR   AND COD_EMPL = :CODEMPL");
    // No type is declared for these two, so it has to come from the value assigned before opening;
    // assign a number for a numeric column.
    AddParam(QryEmpleado, zdb::ParamType::Unknown, "CODEMPR");
    AddParam(QryEmpleado, zdb::ParamType::Unknown, "CODEMPL");
    QryEmpleadoCOD_EMPL = AddField<TFloatField>(this, QryEmpleado, "COD_EMPL");
    QryEmpleadoNOM_EMPL = AddField<TStringField>(this, QryEmpleado, "NOM_EMPL", {.size = 25});
    QryEmpleadoAPE_EMPL = AddField<TStringField>(this, QryEmpleado, "APE_EMPL", {.size = 25});

    QryProto = AddDataSet("QryProto", "DtsPProto");
    // Asks for one protocol of one company, so changing the protocol means setting CODPROT and
    // opening the dataset again.
    SetCommand(
        QryProto, " SELECT COD_PROT, NOM_PROT  FROM NM_TPROT  WHERE COD_EMPR = :CODEMPR   AND COD_PROT= :CODPROT ");
    AddParam(QryProto, zdb::ParamType::Unknown, "CODEMPR");
    AddParam(QryProto, zdb::ParamType::Unknown, "CODPROT");
    QryProtoCOD_PROT = AddField<TSmallintField>(this, QryProto, "COD_PROT", {.origin = "DBZELVAR.NM_TPROT.COD_PROT"});
    QryProtoNOM_PROT =
        AddField<TStringField>(this, QryProto, "NOM_PROT", {.size = 40, .origin = "DBZELVAR.NM_TPROT.NOM_PROT"});

    QryGnWebse = AddDataSet("QryGnWebse", "DtsPGnWebse");
    // The company is the single parameter, while TIP_SERV is a column of the result; a company may
    // thus bring several rows, and the caller has to pick the one for the service type it needs.
    AddParam(QryGnWebse, zdb::ParamType::SmallInt, "P_COD_EMPR");
    QryGnWebseACT_USUA = AddField<TStringField>(this, QryGnWebse, "ACT_USUA", {.size = 8});
    QryGnWebseACT_HORA = AddField<TDateTimeField>(this, QryGnWebse, "ACT_HORA");
    QryGnWebseACT_ESTA = AddField<TStringField>(this, QryGnWebse, "ACT_ESTA", {.size = 1, .fixedChar = true});
    QryGnWebseCOD_EMPR = AddField<TSmallintField>(this, QryGnWebse, "COD_EMPR", {.required = true});
    QryGnWebseTIP_SERV =
        AddField<TStringField>(this, QryGnWebse, "TIP_SERV", {.size = 1, .required = true, .fixedChar = true});
    // Addresses are limited to 100 characters here, while the RUT_CONT and DIR_PROX fields at the
    // end take 255.
    QryGnWebseWES_WSDL = AddField<TStringField>(this, QryGnWebse, "WES_WSDL", {.size = 100});
    QryGnWebseWES_URLU = AddField<TStringField>(this, QryGnWebse, "WES_URLU", {.size = 100});
    QryGnWebseWES_SERV = AddField<TStringField>(this, QryGnWebse, "WES_SERV", {.size = 100});
    QryGnWebseWES_PEUR = AddField<TStringField>(this, QryGnWebse, "WES_PEUR", {.size = 100});
    QryGnWebseBDE_SERV = AddField<TStringField>(this, QryGnWebse, "BDE_SERV", {.size = 50});
    QryGnWebseBDE_NOBD = AddField<TStringField>(this, QryGnWebse, "BDE_NOBD", {.size = 20});
    QryGnWebseBDE_USER = AddField<TStringField>(this, QryGnWebse, "BDE_USER", {.size = 20});
    QryGnWebseBDE_PASS = AddField<TStringField>(this, QryGnWebse, "BDE_PASS", {.size = 20});
    QryGnWebseBDE_MOTO = AddField<TStringField>(this, QryGnWebse, "BDE_MOTO", {.size = 1, .fixedChar = true});
    QryGnWebseCAS_CONT = AddField<TIntegerField>(this, QryGnWebse, "CAS_CONT");
    QryGnWebseEMP_CODA = AddField<TStringField>(this, QryGnWebse, "EMP_CODA", {.size = 32});
    QryGnWebseMAN_CONT = AddField<TStringField>(this, QryGnWebse, "MAN_CONT", {.size = 1, .fixedChar = true});
    QryGnWebseMAN_PROX = AddField<TStringField>(this, QryGnWebse, "MAN_PROX", {.size = 1, .fixedChar = true});
    QryGnWebseRUT_CONT = AddField<TStringField>(this, QryGnWebse, "RUT_CONT", {.size = 255});
    QryGnWebseDIR_PROX = AddField<TStringField>(this, QryGnWebse, "DIR_PROX", {.size = 255});

    // Gets no command, parameters, filter or fields, so whoever uses it sets the text first and
    // reads columns by name. As the dataset is shared, one user's text and result are lost when
    // the next one sets its own.
    QryTemporal = AddDataSet("QryTemporal", "DtsPTemporal");
}
