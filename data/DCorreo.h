#pragma once

// The mail data module of the severance-reserve program. It holds no
// components and nothing creates it.

#include "platform/vcl/DataModule.h"

class TDtmCorreo : public TDataModule {
public:
    explicit TDtmCorreo(TComponent* owner);
};
