#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

enum class TOperation { Insert, Remove };

class TComponent;

// What one component (the holder) keeps of others, its targets. A target is
// forgotten when it is destroyed or leaves the holder's ownership, so the
// holder never keeps a dangling pointer and needs no Notification of its
// own; the optional callback runs after a target was forgotten that way.
class TComponentLinks {
public:
    explicit TComponentLinks(TComponent* holder, std::function<void()> onForget = {});
    virtual ~TComponentLinks();
    TComponentLinks(const TComponentLinks&) = delete;
    TComponentLinks& operator=(const TComponentLinks&) = delete;

protected:
    // Links the holder to `target` (not null) so its going is heard.
    void Append(TComponent* target);
    // Lets go of the target at `index`; the holder keeps hearing of it while
    // another of its links still holds it.
    void RemoveAt(qsizetype index);

private:
    friend class TComponent;

    // The typed copy drops its entry at `index` as well.
    virtual void Erased(qsizetype index) = 0;
    // `target` went (destroyed or out of the holder's ownership).
    void Forget(TComponent* target);

    TComponent* holder_;
    std::function<void()> onForget_;
    QList<TComponent*> targets_;
};

// One self-clearing reference: reads as a T*, assigned a T* (T a component).
template <class T>
class TReference : public TComponentLinks {
public:
    using TComponentLinks::TComponentLinks;

    T* get() const { return typed_; }
    operator T*() const { return typed_; }
    T* operator->() const { return typed_; }
    TReference& operator=(T* target)
    {
        if (target == typed_)
            return *this;
        if (typed_)
            RemoveAt(0);
        typed_ = target;
        if (target)
            Append(target);
        return *this;
    }

private:
    void Erased(qsizetype) override { typed_ = nullptr; }

    T* typed_ = nullptr;
};

// Self-clearing references to several targets, in the order they were added;
// a target that goes leaves the list.
template <class T>
class TReferenceList : public TComponentLinks {
public:
    using TComponentLinks::TComponentLinks;

    const QList<T*>& Items() const { return items_; }
    qsizetype size() const { return items_.size(); }
    T* at(qsizetype index) const { return items_.at(index); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Adds `target` at the end; a null or already listed target is skipped.
    void append(T* target)
    {
        if (!target || items_.contains(target))
            return;
        Append(target);
        items_.append(target);
    }
    void clear()
    {
        while (!items_.isEmpty()) {
            RemoveAt(items_.size() - 1);
            items_.removeLast();
        }
    }
    // Empties the list and hands back what it held.
    QList<T*> take()
    {
        QList<T*> all = items_;
        clear();
        return all;
    }

private:
    void Erased(qsizetype index) override { items_.removeAt(index); }

    QList<T*> items_;
};

// A named component with a Tag and an owner. An owner frees the components
// it owns when it is destroyed, the last inserted first. Components hold
// references to others through TReference or TReferenceList; a component
// that must react otherwise asks for FreeNotification and hears of the other's
// going in Notification(..., Remove). The link goes both ways and dies with
// either side, so a holder need not unbind in its own destructor.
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

private:
    friend class TComponentLinks;

    // This component's free notification leaves `from` for `to` (either may be null).
    void MoveFreeNotification(TComponent* from, TComponent* to);

    // Clears this component's references to `component`, then tells the
    // subclasses (Notification with Remove).
    void NotifyRemoval(TComponent* component);
    // Whether one of this component's links still holds `target`.
    bool Holds(const TComponent* target) const;

    QString name_;
    int32_t tag_ = 0;
    TComponent* owner_ = nullptr;
    QList<TComponent*> components_;
    QList<TComponent*> freeNotifies_;
    QList<TComponentLinks*> links_;
};
