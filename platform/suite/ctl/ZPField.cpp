#include "platform/suite/ctl/ZPField.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"

TZPField::TZPField(TComponent* owner) : TSpeedButton(owner) {}

TZPField::~TZPField()
{
    SetDataSet(nullptr);
    SetRemoteServer(nullptr);
}

void TZPField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->RemoveFreeNotification(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->FreeNotification(this);
}

TDispatchConnection* TZPField::RemoteServer() const
{
    if (remoteServer_)
        return remoteServer_;
    if (const auto* client = dynamic_cast<const TClientDataSet*>(dataSet_))
        return client->RemoteServer();
    return nullptr;
}

void TZPField::SetRemoteServer(TDispatchConnection* connection)
{
    if (remoteServer_ == connection)
        return;
    if (remoteServer_)
        remoteServer_->RemoveFreeNotification(this);
    remoteServer_ = connection;
    if (remoteServer_)
        remoteServer_->FreeNotification(this);
}

void TZPField::DoAssignSQL()
{
    if (AssignSQL)
        AssignSQL(this);
}

void TZPField::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation != TOperation::Remove)
        return;
    if (component == dataSet_)
        dataSet_ = nullptr;
    if (component == remoteServer_)
        remoteServer_ = nullptr;
}
