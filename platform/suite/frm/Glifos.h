#pragma once

// The master form's own tool-bar glyphs, drawn at run time so the package
// carries no image files.

#include <QIcon>

QIcon GlifoImprimir();
QIcon GlifoVistaPrevia();
QIcon GlifoConsulta();
QIcon GlifoNotas();
