#include "platform/rtl/Component.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records its destruction and the notifications it receives.
class Probe : public TComponent {
public:
    Probe(TComponent* owner, const QString& name, std::vector<QString>& log) : TComponent(owner), log_(log)
    {
        SetName(name);
    }
    ~Probe() override { log_.push_back("free " + Name()); }

    TComponent* watched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == TOperation::Remove && component == watched) {
            log_.push_back(Name() + " drops " + component->Name());
            watched = nullptr;
        }
    }

private:
    std::vector<QString>& log_;
};

TEST(Component, OwnerFreesOwnedLastFirst)
{
    std::vector<QString> log;
    auto* owner = new Probe(nullptr, "owner", log);
    new Probe(owner, "a", log);
    new Probe(owner, "b", log);
    new Probe(owner, "c", log);
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->FindComponent("B")->Name(), QStringLiteral("b"));
    EXPECT_EQ(owner->FindComponent("zz"), nullptr);
    delete owner;
    // The owner's own destructor body runs first; then the base frees the children, last first.
    EXPECT_EQ(log, (std::vector<QString>{"free owner", "free c", "free b", "free a"}));
}

TEST(Component, DeletingAnOwnedComponentRemovesItFromItsOwner)
{
    std::vector<QString> log;
    Probe owner(nullptr, "owner", log);
    auto* child = new Probe(&owner, "child", log);
    EXPECT_EQ(child->Owner(), &owner);
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, FreeNotificationTellsTheWatcher)
{
    std::vector<QString> log;
    Probe watcher(nullptr, "grid", log);
    auto* source = new Probe(nullptr, "source", log);
    watcher.watched = source;
    source->FreeNotification(&watcher);
    delete source;
    EXPECT_EQ(watcher.watched, nullptr);
    EXPECT_EQ(log, (std::vector<QString>{"free source", "grid drops source"}));
}

TEST(Component, WatcherDyingFirstIsForgotten)
{
    std::vector<QString> log;
    auto* source = new Probe(nullptr, "source", log);
    {
        Probe watcher(nullptr, "grid", log);
        watcher.watched = source;
        source->FreeNotification(&watcher);
    }
    delete source; // must not notify the freed watcher
    EXPECT_EQ(log, (std::vector<QString>{"free grid", "free source"}));
}

TEST(Component, InsertComponentMovesOwnership)
{
    std::vector<QString> log;
    Probe first(nullptr, "first", log);
    Probe second(nullptr, "second", log);
    auto* child = new Probe(&first, "child", log);
    second.InsertComponent(child);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.Components(0), child);
    EXPECT_EQ(child->Owner(), &second);
}

// Holds one self-clearing reference.
class Holder : public TComponent {
public:
    using TComponent::TComponent;
    TReference<TComponent> target{this};
};

TEST(Component, ReferenceClearsItselfWhenItsTargetGoes)
{
    Holder holder;
    auto* first = new TComponent;
    auto* second = new TComponent;
    holder.target = first;
    holder.target = second;
    delete first; // no longer the target: the reference stays
    EXPECT_EQ(holder.target.get(), second);
    delete second;
    EXPECT_EQ(holder.target.get(), nullptr);

    // A target the holder owns is dropped when it changes owner.
    Holder other;
    auto* child = new TComponent(&holder);
    holder.target = child;
    other.InsertComponent(child);
    EXPECT_EQ(holder.target.get(), nullptr);

    // A holder freed first leaves its target nothing to tell.
    auto* target = new TComponent;
    {
        Holder brief;
        brief.target = target;
    }
    delete target;
}

} // namespace
