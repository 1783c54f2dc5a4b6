#pragma once

// The main form's window icon and the glyphs of its notes, lookup and date
// buttons, drawn at run time so the module carries no image files.

#include <QIcon>

QIcon IconoNmResce();
QIcon GlifoNotasEmpleado();
QIcon GlifoListaValores();
QIcon GlifoCalendario();
