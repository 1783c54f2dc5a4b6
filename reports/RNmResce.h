#pragma once

// The program's report form of the requests: the generic report form with
// the employee block in the column header and the reserve block after each
// request. The module uses it for its printer set-up dialog.

#include "reports/UREPORQ2.h"

class TReportBand;
class TReportObject;

class TRptNmResce : public TRptReporteMaestro {
public:
    explicit TRptNmResce(TComponent* owner);
    ~TRptNmResce() override;

    TReportBand* QRChildBand1 = nullptr;
    TReportObject* QRDBText1 = nullptr;
    TReportObject* QRDBText2 = nullptr;
    TReportObject* QRDBText3 = nullptr;
    TReportObject* QRDBText4 = nullptr;
    TReportObject* QRDBText5 = nullptr;
    TReportObject* QRDBText6 = nullptr;
    TReportObject* QRDBText7 = nullptr;
    TReportObject* QRDBText8 = nullptr;
    TReportObject* QRDBText9 = nullptr;
    TReportObject* QRDBText10 = nullptr;
    TReportObject* QRLabel1 = nullptr;
    TReportObject* QRLabel2 = nullptr;
    TReportObject* QRLabel3 = nullptr;
    TReportObject* QRLabel4 = nullptr;
    TReportObject* QRLabel5 = nullptr;
    TReportObject* QRLabel6 = nullptr;
    TReportObject* QRLabel7 = nullptr;
    TReportObject* QRLabel8 = nullptr;
    TReportObject* QRLabel9 = nullptr;
    TReportObject* QRLabel10 = nullptr;
    TReportObject* QRLabel11 = nullptr;
    TReportObject* QRLabel12 = nullptr;
    TReportObject* QRLabel13 = nullptr;
    TReportObject* QRLabel14 = nullptr;

    void FormCreate(TComponent* Sender) override;
    void ColumnHeaderBand1BeforePrint(TReportBand& Sender, bool& PrintBand);

private:
    void CreateEmployeeBlock();
    void CreateReserveBlock();
};

extern TRptNmResce* RptNmResce;
