#pragma once

// Frees the list-of-values dialog a test created and forgets the lookup
// globals that pointed into it, so the next test starts without them.

#include "lookup/DLLUFORM.h"

namespace zelvartest {

inline void FreeLookupDialog()
{
    delete Captura;
    Captura = nullptr;
    gBtnCaptura = nullptr;
    gSlTitulos = nullptr;
}

} // namespace zelvartest
