#include "platform/rtl/Component.h"

#include "platform/rtl/Fixups.h"

TComponent::TComponent(TComponent* owner)
{
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    ForgetGlobalFixups(this);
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
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.append(component);
    component->owner_ = this;
    Notification(component, TOperation::Insert);
}

void TComponent::RemoveComponent(TComponent* component)
{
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
    for (TComponentReference* reference : references_)
        if (reference->target_ == component)
            reference->target_ = nullptr;
    Notification(component, TOperation::Remove);
}

// --- TComponentReference

TComponentReference::TComponentReference(TComponent* holder)
    : holder_(holder)
{
    holder_->references_.append(this);
}

TComponentReference::~TComponentReference()
{
    holder_->references_.removeOne(this);
}

void TComponentReference::SetTarget(TComponent* target)
{
    if (target_ == target)
        return;
    holder_->MoveFreeNotification(target_, target);
    target_ = target;
}
