#pragma once

// The suite's client dataset: a provider-fed dataset with the suite's own
// settings. Naming a main table makes every posted or deleted row go to the
// server through the provider, inside the store step of the post.

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/StringList.h"

#include <QString>

class XClientDataSet : public TClientDataSet {
public:
    explicit XClientDataSet(TComponent* owner = nullptr);

    // Company the dataset works for; 0 leaves the choice to the queries.
    int Company() const { return company_; }
    void SetCompany(int company) { company_ = company; }

    const QString& XMainTable() const { return mainTable_; }
    void SetXMainTable(const QString& table);

    // The server stamps and checks audit columns of posted rows when set.
    bool XAuditFields() const { return auditFields_; }
    void SetXAuditFields(bool on) { auditFields_ = on; }

    // The command text as lines (each followed by CR LF in the text);
    // setting either keeps the other in step.
    TStringList& SQL() { return sql_; }
    const TStringList& SQL() const { return sql_; }
    void SetCommandText(const QString& text);

    // Closes, sets the command text and opens. When the open fails, the
    // earlier command text is set back and, if the dataset was open, it is
    // opened again (left closed when that fails too); the open's error is
    // passed on.
    void Reopen(const QString& commandText);

private:
    int company_ = 0;
    QString mainTable_;
    bool auditFields_ = false;
    TStringList sql_;
    bool syncing_ = false;
};
