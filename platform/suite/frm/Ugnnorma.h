#pragma once

// Globals of the master-form package: the host's parameters, the identities
// of the servers and the user's identity. One instance per process (they live
// in the shared library), whether the host or the module touches them.

#include "platform/rtl/StringList.h"

#include <QString>
#include <cstdint>
#include <memory>

// Written by the module's load entries.
extern QString gStProtocolo;
extern QString gStAliasCnx;
extern QString gStParSrv;
extern QString gStParUsu;
extern QString gStParPas;
extern QString gStParEmp;
extern QString gStParHpv;
extern QString gStServerGUID;
extern QString gStServerName;
extern QString gStServerGUIDNet;
extern QString gStServerNameNet;
extern QString gStPublicKeyToken;
extern QString gStVersionCliente;
extern QString gStFechaCliente;
// The extra-parameter tokens. The package owns the list: storing a new one
// frees the one before.
extern std::unique_ptr<TStringList> gSlParams;
// Stores a new gSlParams holding copies of `tokens`. The list is made here,
// and its texts are owned copies, so that it outlives a module that stored it
// and was unloaded since.
void StoreParameterTokens(const QStringList& tokens);

// Written by a program's main form before the master form's creation runs.
extern QString gStNombProg;
extern uint8_t gByParametro;
extern QString gStCampoLlave;

// Set by the package from the login and the chosen company.
extern QString gStCodiUsua;
extern QString gStCodiEmpr;
extern QString gStPassUsua;
extern QString gStTipoUsuario;
