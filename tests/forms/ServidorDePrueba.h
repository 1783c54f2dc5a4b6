#pragma once

// The real application server, registered under its own ProgID, wrapped so
// that a test sees what its late-bound methods receive and answer, can
// replace an answer or the user code the server leaves, or make a call fail.
// It also notes the master-form settings as they stood when the master form
// connected (the server is created at that moment).

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <optional>

namespace formtest {

struct Llamada {
    QString metodo;
    QVariantList recibidos;   // as the server received them
    QVariantList devueltos;   // as the server left them
};

struct AlConectar {
    bool conectado = false;
    QString nombProg;
    uint8_t parametro = 0;
    QString campoLlave;
    bool fuenteEnlazada = false;   // dtsFrm of FrmNmResce has QryNmResce
    bool qbeEnlazado = false;      // DBQbe1 of FrmNmResce has QryNmResce
};

struct ServidorDePrueba {
    QList<Llamada> llamadas;
    AlConectar alConectar;
    // Applied to "BuscarPathProgramaArreglo" after the real server answered.
    std::optional<QVariant> respuesta;            // replaces argument 5
    std::optional<QString> usuarioReescrito;      // replaces argument 4
    // The next calls of "BuscarPathProgramaArreglo" throw this message.
    std::optional<QString> falla;

    QList<Llamada> LlamadasDeRutas() const;
    void Reiniciar() { *this = ServidorDePrueba{}; }
};

ServidorDePrueba& Servidor();

// Registers the wrapper under "ZNmResce.ZNmResceDmr"; safe to call more than once.
void RegistrarServidorDePrueba();

} // namespace formtest
