#pragma once

// A data link that passes each notification on to a callback, for controls
// that follow a whole dataset rather than one field (grid, navigator).

#include "platform/db/DataSource.h"

#include <functional>

class TEventDataLink : public TDataLink {
public:
    std::function<void()> OnActiveChanged;
    std::function<void()> OnDataSetChanged;
    std::function<void(TField*)> OnRecordChanged;
    std::function<void()> OnEditingChanged;

    void ClearEvents()
    {
        OnActiveChanged = nullptr;
        OnDataSetChanged = nullptr;
        OnRecordChanged = nullptr;
        OnEditingChanged = nullptr;
    }

protected:
    void ActiveChanged() override { Run(OnActiveChanged); }
    void DataSetChanged() override { Run(OnDataSetChanged); }
    void RecordChanged(TField* field) override
    {
        if (OnRecordChanged)
            OnRecordChanged(field);
    }
    void EditingChanged() override { Run(OnEditingChanged); }

private:
    static void Run(const std::function<void()>& event)
    {
        if (event)
            event();
    }
};
