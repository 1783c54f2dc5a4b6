#pragma once

// The suite's master form: the frame of every program's main window. It
// brings the menu, the tool bar (navigator, query by example, notes, report,
// preview, company), the grid over the bound dataset, the record view
// `ScBFrm` that a program fills in its own constructor, and the audit and
// status panel; its creation connects to the application server with the
// host's login and opens the bound dataset for the chosen company.
//
// The creation, company-change and data-change events run the virtual
// handlers below; a program's main form overrides them and calls these
// itself.

#include "platform/vcl/Form.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

class TComponent;
class TDataSet;
class TDataSource;
class TDBEdit;
class TField;
class TFormBuilder;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TZelvarDBgrid;
class TZNavegador;
class TZNotas;
class TZxCmbCodigo;
class TZXDBQbe;
class XClientDataSet;
class XDCOMConnection;

class TfrmFormaMaestro : public TForm {
public:
    explicit TfrmFormaMaestro(TComponent* owner = nullptr);
    ~TfrmFormaMaestro() override;

    // --- inherited components, in their order of creation
    TDataSource* dtsFrm = nullptr;
    XDCOMConnection* DCOMCnction = nullptr;
    XClientDataSet* CdsEmpresas = nullptr;       // the companies the chooser offers
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Archivo1 = nullptr;
    TMenuItem* Imprimir1 = nullptr;              // print
    TMenuItem* Imprimir3 = nullptr;              // print preview
    TMenuItem* PrepararPgina1 = nullptr;         // page set-up
    TMenuItem* N1 = nullptr;                     // separator
    TMenuItem* Salir1 = nullptr;                 // closes the form
    TPanel* PnlHerramientas = nullptr;           // tool bar
    TZNavegador* ZNvgdrFrm = nullptr;
    TZXDBQbe* DBQbe1 = nullptr;
    TZNotas* NotasZelvar = nullptr;
    TSpeedButton* spbReporte = nullptr;
    TSpeedButton* spbPreview = nullptr;
    TLabel* LblEmpresa = nullptr;
    TZxCmbCodigo* cmbEmpresa = nullptr;
    TPanel* PnlGrid = nullptr;
    TZelvarDBgrid* DBGFrm = nullptr;
    TScrollBox* ScBFrm = nullptr;                // the record view
    TPanel* PnlAuditoria = nullptr;              // audit and status panel
    TLabel* LblUsuario = nullptr;
    TDBEdit* DBEUsuario = nullptr;               // ACT_USUA
    TLabel* LblHora = nullptr;
    TDBEdit* DBEHora = nullptr;                  // ACT_HORA
    TLabel* LblEstado = nullptr;
    TDBEdit* DBEEstado = nullptr;                // ACT_ESTA
    TPanel* PnlRegistro = nullptr;               // "Registro i de n"
    TLabel* LblAviso = nullptr;                  // notices such as a row not stored

    // --- handlers bound to the form's events
    // Creation: connects DCOMCnction with the host's login (the globals),
    // takes the user's identity, fills the company chooser from the server,
    // selects the login company, opens the bound dataset through DBQbe1 and
    // raises the company change once. Any failure closes what was opened and
    // passes on.
    virtual void FormCreate(TComponent* sender);
    // Makes the chosen company current (gStCodiEmpr, Application()->Tag) and
    // re-opens the bound dataset through DBQbe1 with its current condition.
    virtual void cmbEmpresaChange(TComponent* sender);
    // Shows the record position.
    virtual void dtsFrmDataChange(TComponent* sender, TField* field);

    // --- called by the host and by the program
    void CambiarAltura(int32_t height);
    void CambiarTamano(int32_t width, int32_t height);
    // The data modules whose reports the preview serves; a freed one drops out.
    void BxAsignarRptPreview(const QList<TComponent*>& modulos);
    const QList<TComponent*>& RptPreview() const { return rptPreview_.Items(); }

    // The record position as the status panel shows it; empty while closed.
    QString RecordPosition() const;
    // A notice in the status panel; empty text clears it.
    void ShowNotice(const QString& notice);
    QString Notice() const;

private:
    void CreateComponents();
    void CreateMenu(const TFormBuilder& build);
    void CreateToolBar(const TFormBuilder& build);
    void CreateViews(const TFormBuilder& build);
    void CreateAuditPanel(const TFormBuilder& build);
    TDBEdit* CreateAuditEdit(const TFormBuilder& build, const QString& name, const QString& field, TLabel*& label,
                             const QString& caption, int left, int width);

    void Connect();
    void PrepareNotes();
    void TakeUser();
    void FillCompanies();
    void SelectLoginCompany();
    void OpenBoundData();
    void NoticeRefusedPosts(TDataSet* dataSet);
    // Shows, once each, what the server noted on the rows it sent (a stored
    // value it could not read and sent as empty).
    void WarnUnreadableValues(TDataSet* dataSet);
    void UndoOpening();
    TDataSet* BoundDataSet() const;

    TReferenceList<TComponent> rptPreview_{this};
    QSet<QString> shownNotices_;
};
