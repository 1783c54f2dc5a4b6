/*
 * Checks who frees whom among TComponent objects, and who is told when one goes. The first tests
 * use Probe, which writes its own destruction and the removals it is told about into a log, so the
 * order of events can be compared as a list. The later ones cover TReference and TReferenceList,
 * which clear themselves when a target is freed or leaves its holder. Each test builds a small set
 * of components, deletes or moves one, and then looks at what the others still hold.
 */
#include "platform/rtl/Component.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// Records its destruction and the notifications it receives.
class Probe : public TComponent {
public:
    // The log is kept by reference and written to in the destructor, so it must outlive the probe;
    // the tests declare it first for that reason.
    Probe(TComponent* owner, const QString& name, std::vector<QString>& log) : TComponent(owner), log_(log)
    {
        SetName(name);
    }
    // The base destructor has not run yet at this point, so the name can still be read.
    ~Probe() override { log_.push_back("free " + Name()); }

    // A plain pointer that does not clear itself; Notification resets it, provided
    // FreeNotification was called on the target.
    TComponent* watched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // Removals of other components are ignored, so the log holds only the one being watched.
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
    // The lookup ignores case: "B" finds the child named "b".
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
    // The child must leave the owner's list here, or the owner would free it a second time at the
    // end of the test.
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, FreeNotificationTellsTheWatcher)
{
    std::vector<QString> log;
    Probe watcher(nullptr, "grid", log);
    auto* source = new Probe(nullptr, "source", log);
    watcher.watched = source;
    // Neither component owns the other, so this call is what links them.
    source->FreeNotification(&watcher);
    delete source;
    EXPECT_EQ(watcher.watched, nullptr);
    // The source's own destructor body logs first. The notice comes later, from the base
    // destructor, while the name is still readable.
    EXPECT_EQ(log, (std::vector<QString>{"free source", "grid drops source"}));
}

TEST(Component, WatcherDyingFirstIsForgotten)
{
    std::vector<QString> log;
    auto* source = new Probe(nullptr, "source", log);
    {
        // The inner block ends the watcher's life before the source's. The log then has no "drops"
        // entry, since the link went with the watcher.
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
    // No separate removal from the first owner is needed. The second is destroyed before the first
    // and frees the child once.
    second.InsertComponent(child);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.Components(0), child);
    EXPECT_EQ(child->Owner(), &second);
}

// Holds one self-clearing reference.
class Holder : public TComponent {
public:
    using TComponent::TComponent;
    // Takes its holder so that it can be told through it when the target goes.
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
    // The child stays alive throughout: leaving the holder is enough to clear the reference,
    // without any deletion.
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

// Two references and a list that count the targets they forgot because the target went.
class Keeper : public TComponent {
public:
    // Rises only when a target goes away; assigning another target, clear() and take() leave it
    // alone.
    int forgotten = 0;
    TReference<TComponent> first{this, [this] { ++forgotten; }};
    TReference<TComponent> second{this, [this] { ++forgotten; }};
    TReferenceList<TComponent> list{this, [this] { ++forgotten; }};
};

struct LinkCase {
    const char* name;
    // Points the keeper's links at targets a and b; then a is freed.
    std::function<void(Keeper&, TComponent* a, TComponent* b)> point;
    bool firstIsB; // first holds b afterwards (else it is null)
    bool secondIsB;
    bool listHoldsB; // the list is {b} afterwards (else empty)
    int forgotten;
};

// Each case points the links, frees a, and then checks what is left and how often the callback
// ran. The cases with a shared target matter most, because one link letting go must not cancel the
// notice another still needs.
TEST(Component, LinksForgetOnlyTheTargetThatGoes)
{
    const LinkCase cases[] = {
        {"the target goes", [](Keeper& k, TComponent* a, TComponent*) { k.first = a; }, false, false, false, 1},
        {"a former target goes",
         [](Keeper& k, TComponent* a, TComponent* b) {
             k.first = a;
             k.first = b;
         },
         true, false, false, 0},
        {"two references share it and one moves on",
         [](Keeper& k, TComponent* a, TComponent* b) {
             k.first = a;
             k.second = a;
             // Only second still holds a, so freeing it counts once and first keeps b.
             k.first = b;
         },
         true, false, false, 1},
        {"a reference and the list share it and the list lets go",
         [](Keeper& k, TComponent* a, TComponent*) {
             k.list.append(a);
             k.second = a;
             // The list gives up a, yet second must still hear of its end.
             k.list.clear();
         },
         false, false, false, 1},
        {"one of the listed goes",
         [](Keeper& k, TComponent* a, TComponent* b) {
             k.list.append(a);
             k.list.append(b);
             k.list.append(a); // listed once
         },
         false, false, true, 1},
        {"an item taken from the list goes",
         [](Keeper& k, TComponent* a, TComponent* b) {
             k.list.append(a);
             // take() hands over the items and empties the list, so the later end of a is not
             // counted.
             EXPECT_EQ(k.list.take(), QList<TComponent*>{a});
             k.list.append(b);
             // A null is not stored, so the list stays at one item.
             k.list.append(nullptr);
         },
         false, false, true, 0},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Keeper keeper;
        auto* a = new TComponent;
        // Destroyed before the keeper, being declared after it, so links still pointing at b are
        // told while the keeper exists. That happens after the count has been checked.
        TComponent b;
        c.point(keeper, a, &b);
        delete a;
        EXPECT_EQ(keeper.first.get(), c.firstIsB ? &b : nullptr);
        EXPECT_EQ(keeper.second.get(), c.secondIsB ? &b : nullptr);
        ASSERT_EQ(keeper.list.size(), c.listHoldsB ? 1 : 0);
        if (c.listHoldsB) {
            EXPECT_EQ(keeper.list.at(0), &b);
        }
        EXPECT_EQ(keeper.forgotten, c.forgotten);
    }
}

} // namespace
