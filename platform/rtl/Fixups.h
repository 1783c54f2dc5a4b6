#pragma once

// References from one form's components to components of another form that
// may not exist yet ("FrmX.Connection"). A reference waits until a root
// component of that name is created, then resolves to its child.

#include "platform/rtl/Component.h"

#include <QString>
#include <functional>

using TFixupSetter = std::function<void(TComponent* target)>;

// Resolves at once when a root of that name already exists among the
// registered roots, else when ResolveGlobalFixups sees it. A reference dies
// with its referrer if it is still waiting then.
void RegisterGlobalFixup(TComponent* referrer, const QString& rootName, const QString& componentName,
                         TFixupSetter setter);
// Called once a root component (form or data module) has built its
// components: resolves every waiting reference that names it and remembers
// it for later references until it is destroyed.
void ResolveGlobalFixups(TComponent* root);
// Forgets a component as root and as referrer; every component's destructor
// calls it.
void ForgetGlobalFixups(TComponent* component);
