#pragma once

// A program's main form as the suite builds one on the master form: it adds
// its dataset, grid columns and one captioned edit into the record view, binds the data source and
// the query by example in its creation and overrides the master's handlers,
// logging each run.

#include "platform/suite/frm/FormaMaestro.h"

#include <QStringList>

class TDBEdit;
class TLabel;
class XClientDataSet;

class TFrmSample : public TfrmFormaMaestro {
public:
    explicit TFrmSample(TComponent* owner = nullptr);

    XClientDataSet* QryNmResce = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;

    void FormCreate(TComponent* sender) override;
    void cmbEmpresaChange(TComponent* sender) override;
    void dtsFrmDataChange(TComponent* sender, TField* field) override;

    // "FormCreate", "cmbEmpresaChange" and "dtsFrmDataChange" on entry; the
    // creation also logs "FormCreate fin" after the master's returned, and
    // the company change "Tag n" with the company the master made current.
    QStringList Log;
};
