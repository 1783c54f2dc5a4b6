#pragma once

// The suite's navigator over a data source: first, prior, next, last,
// insert, delete (after confirmation), edit, post, cancel and refresh, each
// enabled by the dataset's state and position. Flat, with hints shown.
// VisibleButtons and Hints are the navigator's own.

#include "platform/vcl/DBNavigator.h"

class TZNavegador : public TDBNavigator {
public:
    explicit TZNavegador(TComponent* owner = nullptr);
};
