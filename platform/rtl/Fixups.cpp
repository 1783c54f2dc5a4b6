/*
 * Joins references to named components across roots, whichever side appears first. A reference is
 * either set at once or kept in the pending list, which is searched again each time a root is
 * announced.
 */
#include "platform/rtl/Fixups.h"

#include <QList>

namespace {

struct Fixup {
    TComponent* referrer;
    QString rootName;
    QString componentName;
    TFixupSetter setter;
};

QList<Fixup>& pending()
{
    static QList<Fixup> list;
    return list;
}

QList<TComponent*>& roots()
{
    static QList<TComponent*> list;
    return list;
}

TComponent* findRoot(const QString& name)
{
    for (TComponent* root : roots())
        if (root->Name().compare(name, Qt::CaseInsensitive) == 0)
            return root;
    return nullptr;
}

} // namespace

void RegisterGlobalFixup(TComponent* referrer, const QString& rootName, const QString& componentName,
                         TFixupSetter setter)
{
    // A known root without that child is no failure: the reference waits and is tried when the
    // root is next announced.
    if (TComponent* root = findRoot(rootName)) {
        if (TComponent* target = root->FindComponent(componentName)) {
            setter(target);
            return;
        }
    }
    pending().append(Fixup{referrer, rootName, componentName, std::move(setter)});
}

void ResolveGlobalFixups(TComponent* root)
{
    if (!roots().contains(root))
        roots().append(root);
    auto& list = pending();
    // The index advances only past entries that stay, since a removal shifts the next one into its
    // place.
    for (qsizetype i = 0; i < list.size();) {
        Fixup& f = list[i];
        TComponent* target = f.rootName.compare(root->Name(), Qt::CaseInsensitive) == 0
            ? root->FindComponent(f.componentName)
            : nullptr;
        if (target) {
            // The setter may register or forget references, so its entry leaves the list before it
            // runs.
            TFixupSetter setter = std::move(f.setter);
            list.removeAt(i);
            setter(target);
        } else {
            ++i;
        }
    }
}

void ForgetGlobalFixups(TComponent* component)
{
    roots().removeAll(component);
    pending().removeIf([component](const Fixup& f) { return f.referrer == component; });
}
