#pragma once

#include <QList>
#include <QString>
#include <cstdint>

enum class TOperation { Insert, Remove };

// A named component with a Tag and an owner. An owner frees the components
// it owns when it is destroyed, the last inserted first. Components that
// hold references to others ask for FreeNotification and drop the reference
// in Notification(..., Remove). The link goes both ways and dies with either
// side, so a holder need not unbind in its own destructor.
class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const QString& Name() const { return name_; }
    virtual void SetName(const QString& name) { name_ = name; }
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    // Letter case is not significant, as in the framework's name lookups.
    TComponent* FindComponent(const QString& name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // `other` is told (Notification with Remove) when this component is destroyed.
    void FreeNotification(TComponent* other);
    void RemoveFreeNotification(TComponent* other);

protected:
    virtual void Notification(TComponent* component, TOperation operation);

    // Points `slot` at `target`, moving this component's free notification
    // from the old target to the new one so Notification can clear the slot.
    template <class T>
    void SetReference(T*& slot, T* target)
    {
        if (slot == target)
            return;
        if (slot)
            slot->RemoveFreeNotification(this);
        slot = target;
        if (slot)
            slot->FreeNotification(this);
    }

private:
    QString name_;
    int32_t tag_ = 0;
    TComponent* owner_ = nullptr;
    QList<TComponent*> components_;
    QList<TComponent*> freeNotifies_;
};
