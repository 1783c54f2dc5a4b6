#pragma once

#include <QList>
#include <QString>
#include <cstdint>

enum class TOperation { Insert, Remove };

class TComponent;

// One component's (the holder's) reference to another, the target. It clears
// itself when the target is destroyed or leaves the holder's ownership, so the
// holder never keeps a dangling pointer and needs no Notification of its own.
class TComponentReference {
public:
    explicit TComponentReference(TComponent* holder);
    ~TComponentReference();
    TComponentReference(const TComponentReference&) = delete;
    TComponentReference& operator=(const TComponentReference&) = delete;

protected:
    TComponent* Target() const { return target_; }
    // Moves the holder's free notification from the old target to the new one.
    void SetTarget(TComponent* target);

private:
    friend class TComponent;
    TComponent* holder_;
    TComponent* target_ = nullptr;
};

// The typed reference: reads as a T*, assigned a T* (T a component).
template <class T>
class TReference : public TComponentReference {
public:
    using TComponentReference::TComponentReference;

    T* get() const { return Target() ? typed_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    TReference& operator=(T* target)
    {
        SetTarget(target);
        typed_ = target;
        return *this;
    }

private:
    T* typed_ = nullptr;
};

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
        MoveFreeNotification(slot, target);
        slot = target;
    }

private:
    friend class TComponentReference;

    // This component's free notification leaves `from` for `to` (either may be null).
    void MoveFreeNotification(TComponent* from, TComponent* to);

    // Clears this component's references to `component`, then tells the
    // subclasses (Notification with Remove).
    void NotifyRemoval(TComponent* component);

    QString name_;
    int32_t tag_ = 0;
    TComponent* owner_ = nullptr;
    QList<TComponent*> components_;
    QList<TComponent*> freeNotifies_;
    QList<TComponentReference*> references_;
};
