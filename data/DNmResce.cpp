/*
 * Keeps the audit stamps and display names of a request dataset current through its dataset and
 * field events. New and edited records get the user, the time and a state letter, while scrolling
 * copies the request's state to gStEST_SOLI and reopens a dependent query. Names come from lookup
 * queries that are closed, given the current codes and reopened, both when fields are calculated
 * and when a code is validated. The company comes from the application's Tag, so that must be set
 * before records are added or looked up.
 */
#include "data/DNmResce.h"

#include "platform/db/DataSet.h"
#include "platform/rtl/Ansi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramStart.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

TDtmNmResce* DtmNmResce = nullptr;

namespace {

constexpr int kMailLogBufferSize = 500;
constexpr uint16_t kShowNormal = 1;

// Narrows the Tag to the 16 bits of the lookups' small-integer parameter; only values from -32768
// to 32767 arrive unchanged.
int16_t CompanyCode()
{
    return static_cast<int16_t>(Application()->Tag());
}

// The user code as the audit column keeps it: single-byte text.
QString AuditUser()
{
    // Characters that the single-byte encoding lacks do not survive this round trip, so the field
    // shows already what can be stored.
    return FromAnsi(ToAnsi(gStCodiUsua));
}

// Insert counts as editing too, so a request not yet posted is treated like one being changed.
bool IsEditing(const TDataSet* dataSet)
{
    return dataSet->State() == TDataSetState::Edit || dataSet->State() == TDataSetState::Insert;
}

} // namespace

TDtmNmResce::TDtmNmResce(TComponent* owner) : TDataModule(owner)
{
    SetName(QStringLiteral("DtmNmResce"));
    CreateComponents();
    OnCreate = [this](TComponent* sender) { DataModuleCreate(sender); };
}

TDtmNmResce::~TDtmNmResce() = default;

// After scroll and after post are bound here, not with the other events.
void TDtmNmResce::DataModuleCreate(TComponent* /*Sender*/)
{
    // Until OnCreate has run, moving between records refreshes neither gStEST_SOLI nor QryWfNhtar.
    QryNmResce->AfterScroll = [this](TDataSet* d) { QryNmResceAfterScroll(d); };
    QryNmResce->AfterPost = [this](TDataSet* d) { QryNmResceAfterPost(d); };
}

void TDtmNmResce::QryNmResceNewRecord(TDataSet* /*DataSet*/)
{
    QryNmResceCOD_EMPR->SetAsInteger(Application()->Tag());
    QryNmResceACT_USUA->SetAsString(AuditUser());
    QryNmResceACT_HORA->SetAsDateTime(QDateTime::currentDateTime());
    QryNmResceACT_ESTA->SetAsString(QStringLiteral("A"));
    // The starting state must stay among the codes that QryNmResceEST_SOLIValidate accepts.
    QryNmResceEST_SOLI->SetAsString(QStringLiteral("S"));
    QryNmResceRMT_COCE->SetAsInteger(0);
}

void TDtmNmResce::QryNmResceAfterEdit(TDataSet* /*DataSet*/)
{
    QryNmResceACT_USUA->SetAsString(AuditUser());
    QryNmResceACT_HORA->SetAsDateTime(QDateTime::currentDateTime());
    // "M" replaces the "A" that a new record starts with, so the letter tells a changed record
    // from one only added.
    QryNmResceACT_ESTA->SetAsString(QStringLiteral("M"));
}

void TDtmNmResce::QryNmResceAfterScroll(TDataSet* /*DataSet*/)
{
    gStEST_SOLI = QryNmResceEST_SOLI->AsString();
    QryWfNhtar->Close();
    // The parameter is set while the query is closed; the reopening then fetches rows for the
    // record just reached.
    QryWfNhtar->Params().ParamByName(QStringLiteral("P_CAS_CONT")).SetAsInteger(QryNmResceCAS_CONT->AsInteger());
    QryWfNhtar->Open();
}

// The row stays in edit or insert with the user's values; posting again
// tries the store again.
void TDtmNmResce::QryNmRescePostError(TDataSet* /*DataSet*/, EDatabaseError& /*E*/, TDataAction& Action)
{
    Action = TDataAction::Abort;
}

void TDtmNmResce::QryNmResceBeforePost(TDataSet* /*DataSet*/) {}

void TDtmNmResce::QryNmResceAfterPost(TDataSet* /*DataSet*/) {}

// The reason name is fetched only for records read from the server; while a
// request is edited its code's validation keeps the name current.
void TDtmNmResce::QryNmResceCalcFields(TDataSet* DataSet)
{
    if (!IsEditing(DataSet))
        consultarNmbmotivoreti();
    LookUpEmployee();
}

// Unlike the reason's validation, this looks the employee up whatever state the dataset is in.
void TDtmNmResce::QryNmResceCOD_EMPLValidate(TField* /*Sender*/)
{
    LookUpEmployee();
}

void TDtmNmResce::QryNmResceCOD_RETIValidate(TField* /*Sender*/)
{
    if (IsEditing(QryNmResce))
        consultarNmbmotivoreti();
}

void TDtmNmResce::QryNmResceEST_SOLIValidate(TField* Sender)
{
    // The match is exact and case-sensitive: "T" passes, while "t", "T " and an empty value throw.
    static const std::array<QString, 5> accepted = {QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("A"),
                                                    QStringLiteral("R"), QStringLiteral("C")};
    const QString value = Sender->AsString();
    if (std::find(accepted.begin(), accepted.end(), value) == accepted.end())
        throw Exception(QStringLiteral("Valor No válido para Estado Solicitud !!!"));
}

void TDtmNmResce::consultarNmbmotivoreti()
{
    if (QryMreti->Active())
        QryMreti->Close();
    QryMreti->Params().ParamByName(QStringLiteral("p_cod_empr")).SetAsSmallInt(CompanyCode());
    QryMreti->Params().ParamByName(QStringLiteral("P_COD_RETI")).SetAsString(QryNmResceCOD_RETI->AsString());
    QryMreti->Open();
    // A code without a row still gets a visible name, so the previous record's reason cannot
    // linger.
    if (QryMreti->IsEmpty())
        QryNmResceDtfNmRetiro->SetAsString(QStringLiteral("Desconocido"));
    else
        QryNmResceDtfNmRetiro->SetAsString(QryMretiNOM_RETI->AsString());
}

// Both fetches come before the first name is written; the contract is
// fetched although none of its columns is read.
void TDtmNmResce::LookUpEmployee()
{
    // Without an employee code neither query runs and no name is written here.
    if (QryNmResceCOD_EMPL->IsNull())
        return;

    QryBiEmple->Close();
    QryBiEmple->Params().ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(CompanyCode());
    QryBiEmple->Params().ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmResceCOD_EMPL->AsFloat());
    QryBiEmple->Open();

    QryNmContr->Close();
    QryNmContr->Params().ParamByName(QStringLiteral("P_COD_EMPR")).SetAsSmallInt(CompanyCode());
    QryNmContr->Params().ParamByName(QStringLiteral("P_COD_EMPL")).SetAsFloat(QryNmResceCOD_EMPL->AsFloat());
    QryNmContr->Params().ParamByName(QStringLiteral("P_NRO_CONT")).SetAsString(QryNmResceNRO_CONT->AsString());
    QryNmContr->Open();

    // One flag decides all three fields, so an unknown code blanks them together instead of
    // leaving a mix of two employees.
    const bool found = !QryBiEmple->IsEmpty();
    QryNmResceDtfNmEmpleado->SetAsString(found ? QryBiEmplenom_empl->AsString() : QString());
    QryNmResceDtfApEmpleado->SetAsString(found ? QryBiEmpleape_empl->AsString() : QString());
    QryNmResceDtfCodInterno->SetAsString(found ? QryBiEmplecod_inte->AsString() : QString());
}

void TDtmNmResce::ProcesoEcop(const QString& /*pStEstado*/) {}

QString TDtmNmResce::SequenciaRMT_CONCE()
{
    return QString();
}

void TDtmNmResce::MostrarMailLog()
{
    const auto buffer = std::make_unique<char[]>(kMailLogBufferSize);
    std::memset(buffer.get(), 0, kMailLogBufferSize);
    const QByteArray commandLine = ToAnsi(QStringLiteral("Notepad.exe C:\\Zelvar\\Ruxo\\nm\\wrk\\MailLog.txt"));
    // Copying at most 499 of the 500 zeroed bytes keeps a terminating zero; this command line
    // takes 45.
    std::memcpy(buffer.get(), commandLine.constData(),
                static_cast<size_t>(std::min<qsizetype>(commandLine.size(), kMailLogBufferSize - 1)));
    // The byte array is built up to the first zero, so the buffer's padding is not passed on.
    WinExec(QByteArray(buffer.get()), kShowNormal);
}
