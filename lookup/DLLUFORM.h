#pragma once

// The module's list-of-values dialog: shows the rows of a lookup button's
// query, lets the user find one and copies its values into the button's
// target dataset.

#include "platform/vcl/Form.h"

#include "platform/rtl/StringList.h"

#include <QChar>
#include <QString>
#include <exception>
#include <memory>

class QPixmap;
class TBitBtn;
class TDataSet;
class TDataSource;
class TDispatchConnection;
class TEdit;
class TField;
class TImage;
class TLabel;
class TPanel;
class TSpeedButton;
class TZelvarDBgrid;
class TZNavegador;
class TZPField;
class TZXDBQbe;
class TZxCmbCodigo;
class XClientDataSet;

class TCaptura : public TForm {
public:
    explicit TCaptura(TComponent* owner);
    ~TCaptura() override;

    // Components, in the order the form creates them.
    TLabel* Label3 = nullptr;
    TZxCmbCodigo* CmbCampos = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* edtBusqueda = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* edtValor = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TZelvarDBgrid* DBGrid1 = nullptr;
    TZNavegador* ZNavegador1 = nullptr;
    TPanel* Panel2 = nullptr;
    TBitBtn* BitBtnAceptar = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TZXDBQbe* ZXDBQbe1 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TPanel* sistemas = nullptr;
    TImage* ImgZelvar = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LblVersion = nullptr;
    TLabel* LblNmVersion = nullptr;
    TDataSource* Datos1 = nullptr;
    XClientDataSet* CdsTmp = nullptr;

    // Handlers bound to the components' events.
    void FormShow(TComponent* sender);
    void CdsTmpAfterOpen(TDataSet* dataSet);
    void Datos1DataChange(TDataSource* sender, TField* field);
    void BitBtnAceptarClick(TComponent* sender);
    void DBGrid1DblClick(TComponent* sender);
    void edtBusquedaKeyPress(TComponent* sender, QChar& key);
    void edtBusquedaChange(TComponent* sender);
    void SpeedButton1Click(TComponent* sender);
    void CmbCamposClick(TComponent* sender);

    // The run's settings (filled by EjecutarCaptura).
    bool FBoAbrir = false;
    std::unique_ptr<TStringList> FValores;
    std::unique_ptr<TStringList> FVariables;
    std::unique_ptr<TStringList> FDestino;
    TDataSet* FDataSet = nullptr;

    // Throws what FormShow raised during the latest show, if anything.
    void RethrowShowError();

private:
    void RunFormShow(TComponent* sender);
    void CreateComponents();
    void CreateSearchRow();
    void CreateGridArea();
    void CreateButtonColumn();
    void CreateMakerPanel();
    void CreateDataComponents();

    // One round of the accept: false when a message stopped it.
    bool AcceptLine(int index);
    void TakeLookUpValue();
    void WriteTarget(const QString& targetName, const QString& column);

    std::exception_ptr showError_;
};

// The one instance, created at module start-up and owned by the application.
extern TCaptura* Captura;
// Set when the latest run was accepted by a double click on the grid.
extern bool gBoDobleClick;
// The titles of the current run's button (not owned).
extern TStrings* gSlTitulos;
// The button of the current run (not owned).
extern TZPField* gBtnCaptura;
// The search text as it stood before the latest key press or value search.
extern QString gStBusqueda;

// Runs the dialog for a lookup button; true when a row was accepted.
bool AbrirCaptura(TZPField* button);
bool EjecutarCaptura(TDispatchConnection* server, TDataSet* dataSet, TStrings* sql, TStrings* variables,
                     TStrings* destino, TStrings* valores, TStrings* titulos, const QString& titulo);
