/*
 * Keeps a dataset's command text and its list of SQL lines equal, whichever of them is set, and
 * can swap the query with a way back. The syncing_ flag marks an update in progress so that one
 * side's change does not set off the other again.
 */
#include "platform/suite/ctl/XClientDataSet.h"

#include "platform/rtl/Exceptions.h"

XClientDataSet::XClientDataSet(TComponent* owner) : TClientDataSet(owner)
{
    sql_.OnChange = [this] {
        if (syncing_)
            return;
        syncing_ = true;
        TClientDataSet::SetCommandText(sql_.Text());
        syncing_ = false;
    };
}

void XClientDataSet::SetXMainTable(const QString& table)
{
    mainTable_ = table;
    // An empty table name turns posting to the server off again.
    SetApplyOnPost(!table.isEmpty());
}

void XClientDataSet::SetCommandText(const QString& text)
{
    TClientDataSet::SetCommandText(text);
    if (syncing_)
        return;
    syncing_ = true;
    sql_.SetText(text);
    syncing_ = false;
}

void XClientDataSet::Reopen(const QString& commandText)
{
    const bool wasActive = Active();
    // Taken before the new text replaces it, for the way back below.
    const QString earlier = CommandText();
    Close();
    SetCommandText(commandText);
    try {
        Open();
    } catch (const Exception&) {
        SetCommandText(earlier);
        if (wasActive) {
            // The rows shown before; the first error is the one to tell.
            try {
                Open();
            } catch (const Exception&) {
            }
        }
        throw;
    }
}
