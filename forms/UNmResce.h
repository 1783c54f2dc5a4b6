#pragma once

// The severance-reserve program's main window: the master form's frame with
// the record view of one request, the program settings the master form reads
// at its creation, the reaction to a change of company, the lookup buttons of
// the employee's contract and of the withdrawal code, and the enabling that
// follows the request's state and the dataset's state.

#include "platform/suite/frm/FormaMaestro.h"

#include <QString>

class TDBEdit;
class TDBMemo;
class TDBRadioGroup;
class TDataSource;
class TField;
class TFormBuilder;
class TGroupBox;
class TLabel;
class TZInfoAyuda;
class TZNotas;
class TZPField;
class TZxFecha;

class TFrmNmResce : public TfrmFormaMaestro {
public:
    explicit TFrmNmResce(TComponent* owner);
    ~TFrmNmResce() override;

    // --- own components, in their order of declaration
    TZInfoAyuda* ZInfoAyuda1 = nullptr;
    TGroupBox* GrBEmpleado = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;          // NRO_CONT
    TZNotas* ZNotas1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;          // COD_EMPL
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit3 = nullptr;          // DtfNmEmpleado
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdit4 = nullptr;          // DtfApEmpleado
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdit5 = nullptr;          // DtfCodInterno
    TLabel* Label6 = nullptr;
    TDBEdit* DBEdit6 = nullptr;          // RMT_COCE
    TZPField* ZPFEmple = nullptr;
    TGroupBox* GrBReserva = nullptr;
    TLabel* Label7 = nullptr;
    TDBEdit* DBEdit7 = nullptr;          // FEC_RESE
    TZxFecha* ZxFecha1 = nullptr;
    TLabel* Label8 = nullptr;
    TDBEdit* DBEdit8 = nullptr;          // VAL_RESE
    TLabel* Label9 = nullptr;
    TDBEdit* DBEdit9 = nullptr;          // FEC_APRO
    TZxFecha* ZxFecha2 = nullptr;
    TLabel* Label10 = nullptr;
    TDBEdit* DBEdit10 = nullptr;         // FEC_EXPI
    TZxFecha* ZxFecha3 = nullptr;
    TLabel* Label11 = nullptr;
    TDBEdit* DBEdit11 = nullptr;         // COD_RETI
    TLabel* Label12 = nullptr;
    TDBEdit* DBEdit12 = nullptr;         // DtfNmRetiro
    TZPField* ZPField1 = nullptr;
    TDBRadioGroup* DBRadioGroup1 = nullptr;   // EST_SOLI
    TLabel* Label13 = nullptr;
    TDBMemo* DBMObserva = nullptr;       // OBS_ERVA
    TLabel* Label15 = nullptr;
    TDBEdit* DBECasCont = nullptr;       // CAS_CONT

    // --- handlers of the master form's events
    void FormCreate(TComponent* sender) override;
    void cmbEmpresaChange(TComponent* sender) override;
    void dtsFrmDataChange(TComponent* sender, TField* field) override;

    // --- handlers bound by this form
    void dtsFrmStateChange(TComponent* sender);
    void ZPFEmpleClick(TComponent* sender);
    void ZPField1Click(TComponent* sender);
    void ZPField1AssignSQL(TComponent* sender);
    // Print, preview and page set-up commands (UNmResceReport.cpp).
    void BitBtnReporte(TComponent* sender);
    void PrepararPgina1Click(TComponent* sender);

    // The user code the module stamps and reports.
    QString CodiUsua() const;

private:
    void CreateComponents();
    void AdjustMasterForm();
    void CreateEmployeeBox(const TFormBuilder& build);
    void CreateReserveBox(const TFormBuilder& build);
    void CreateStateGroup(const TFormBuilder& build);
    void SetTabOrders();
    void BindEvents();

    bool Editing() const;
};

// The module's main form, created at start-up and owned by the application.
extern TFrmNmResce* FrmNmResce;
