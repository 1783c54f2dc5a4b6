/*
 * Resolves the lookup button's connection and raises its SQL event.
 */
#include "platform/suite/ctl/ZPField.h"

#include "platform/suite/ctl/DataSetConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

TZPField::TZPField(TComponent* owner) : TSpeedButton(owner) {}


void TZPField::SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }

TDispatchConnection* TZPField::RemoteServer() const
{
    // Resolved anew at each call, so while no connection is set here, a newly assigned dataset
    // takes effect at once.
    return remoteServer_ ? remoteServer_ : RemoteServerOf(dataSet_);
}

void TZPField::SetRemoteServer(TDispatchConnection* connection) { remoteServer_ = connection; }

void TZPField::DoAssignSQL()
{
    if (AssignSQL)
        AssignSQL(this);
}
