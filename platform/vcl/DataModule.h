#pragma once

// A non-visual container of components (datasets, reports). Like a form, it
// runs its creation event in AfterConstruction, once its tree exists.

#include "platform/rtl/Component.h"

#include <functional>

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner = nullptr) : TComponent(owner) {}

    virtual void AfterConstruction() { DoCreate(); }

    std::function<void(TComponent* sender)> OnCreate;

protected:
    virtual void DoCreate()
    {
        if (OnCreate)
            OnCreate(this);
    }
};
