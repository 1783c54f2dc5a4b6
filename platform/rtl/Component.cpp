/*
 * Keeps the ownership tree and the two-way links by which components learn of each other's end.
 * Destruction and RemoveComponent both lead to NotifyRemoval, which clears the holder's references
 * before Notification runs. The links of one holder share a single free notification per target,
 * given up when the last of them lets go.
 */
#include "platform/rtl/Component.h"

#include "platform/rtl/Fixups.h"

#include <utility>

TComponent::TComponent(TComponent* owner)
{
    // The owner's Notification runs while only the base part of this component is built, so it
    // must not use the derived class.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    ForgetGlobalFixups(this);
    // A copy is walked because a handler may change the member list through
    // RemoveFreeNotification.
    const auto notifies = freeNotifies_;
    freeNotifies_.clear();
    for (TComponent* other : notifies) {
        other->freeNotifies_.removeAll(this);
        other->NotifyRemoval(this);
    }
    while (!components_.isEmpty())
        delete components_.last(); // the child's destructor removes it from the list
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    for (TComponent* c : components_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Inserting again under the same owner moves the component to the end of the list.
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.append(component);
    component->owner_ = this;
    Notification(component, TOperation::Insert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    // A component not owned here is ignored. owner_ is cleared first, so handlers already see it
    // without an owner.
    if (components_.removeOne(component)) {
        component->owner_ = nullptr;
        NotifyRemoval(component);
    }
}

void TComponent::FreeNotification(TComponent* other)
{
    if (other && other != this && !freeNotifies_.contains(other)) {
        freeNotifies_.append(other);
        other->freeNotifies_.append(this); // both directions: whichever dies first tells the other
    }
}

void TComponent::RemoveFreeNotification(TComponent* other)
{
    freeNotifies_.removeAll(other);
    if (other)
        other->freeNotifies_.removeAll(this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::MoveFreeNotification(TComponent* from, TComponent* to)
{
    if (from)
        from->RemoveFreeNotification(this);
    if (to)
        to->FreeNotification(this);
}

void TComponent::NotifyRemoval(TComponent* component)
{
    // Forget runs callbacks that may change links_, hence the copy.
    for (TComponentLinks* links : QList<TComponentLinks*>(links_))
        links->Forget(component);
    Notification(component, TOperation::Remove);
}

bool TComponent::Holds(const TComponent* target) const
{
    for (const TComponentLinks* links : links_)
        if (links->targets_.contains(target))
            return true;
    return false;
}

// --- TComponentLinks

TComponentLinks::TComponentLinks(TComponent* holder, std::function<void()> onForget)
    : holder_(holder), onForget_(std::move(onForget))
{
    holder_->links_.append(this);
}

TComponentLinks::~TComponentLinks()
{
    // Leaving links_ first makes Holds ask only the holder's other links.
    holder_->links_.removeOne(this);
    for (TComponent* target : std::exchange(targets_, {}))
        if (!holder_->Holds(target))
            holder_->MoveFreeNotification(target, nullptr);
}

void TComponentLinks::Append(TComponent* target)
{
    targets_.append(target);
    holder_->MoveFreeNotification(nullptr, target);
}

void TComponentLinks::RemoveAt(qsizetype index)
{
    TComponent* target = targets_.takeAt(index);
    if (!holder_->Holds(target))
        holder_->MoveFreeNotification(target, nullptr);
}

void TComponentLinks::Forget(TComponent* target)
{
    // One match is enough: TReference has one target and TReferenceList refuses duplicates.
    const qsizetype index = targets_.indexOf(target);
    if (index < 0)
        return;
    RemoveAt(index);
    Erased(index);
    if (onForget_)
        onForget_();
}
