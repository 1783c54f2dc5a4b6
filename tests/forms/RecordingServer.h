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

struct Call {
    QString method;
    QVariantList received;   // as the server received them
    QVariantList returned;   // as the server left them
};

struct AtConnect {
    bool connected = false;
    QString programName;
    uint8_t parameter = 0;
    QString keyField;
    bool sourceBound = false;   // dtsFrm of FrmNmResce has QryNmResce
    bool qbeBound = false;      // DBQbe1 of FrmNmResce has QryNmResce
};

struct RecordingServer {
    QList<Call> calls;
    AtConnect atConnect;
    // Applied to "BuscarPathProgramaArreglo" after the real server answered.
    std::optional<QVariant> answer;            // replaces argument 5
    std::optional<QString> rewrittenUser;      // replaces argument 4
    // The next calls of "BuscarPathProgramaArreglo" throw this message.
    std::optional<QString> failure;

    QList<Call> PathCalls() const;
    void Reset() { *this = RecordingServer{}; }
};

RecordingServer& Recording();

// Registers the wrapper under "ZNmResce.ZNmResceDmr"; safe to call more than once.
void RegisterRecordingServer();

} // namespace formtest
