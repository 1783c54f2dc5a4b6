/*
 * Stands in for the application server in the form tests while the real one does the work.
 * CrearServidor, registered as the factory, notes the form settings, opens the SQLite backend,
 * checks the login and returns a ServidorGrabador around the real data module. Each invoke passes
 * through that wrapper, which writes to the one ServidorDePrueba behind Servidor(). Tests steer it
 * through falla, respuesta and usuarioReescrito, which stay set until cleared or until Reiniciar.
 */
#include "tests/forms/ServidorDePrueba.h"

#include "data/DNmResce.h"
#include "forms/UNmResce.h"
#include "platform/protocol/AppServer.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "server/Registration.h"
#include "server/SqlBackend.h"
#include "server/Users.h"
#include "server/ZNmResceDmr.h"

#include <memory>

namespace formtest {

namespace {

const QString kRutas = QStringLiteral("BuscarPathProgramaArreglo");

class ServidorGrabador : public zdb::IAppServer {
public:
    explicit ServidorGrabador(std::unique_ptr<zdb::IAppServer> real) : real_(std::move(real)) {}

    zdb::IProvider* provider(const QString& name) override { return real_->provider(name); }

    void invoke(const QString& method, QVariantList& args) override
    {
        ServidorDePrueba& s = Servidor();
        s.llamadas.append(Llamada{method, args, {}});
        const bool esRutas = method.compare(kRutas, Qt::CaseInsensitive) == 0;
        // The failure is thrown before forwarding, so the real server never sees the call, yet the
        // entry added above remains in llamadas.
        if (esRutas && s.falla)
            throw Exception(*s.falla);
        real_->invoke(method, args);
        if (esRutas && s.respuesta)
            args[4] = *s.respuesta;
        // Index 3 is argument 4, the user code. It is overwritten after the real call, so the
        // server worked with the caller's own value.
        if (esRutas && s.usuarioReescrito)
            args[3] = *s.usuarioReescrito;
        s.llamadas.last().devueltos = args;
    }

private:
    std::unique_ptr<zdb::IAppServer> real_;
};

void NotarAjustes()
{
    AlConectar& nota = Servidor().alConectar;
    nota.conectado = true;
    nota.nombProg = gStNombProg;
    nota.parametro = gByParametro;
    nota.campoLlave = gStCampoLlave;
    // With no data module, solicitudes is null and both links below count as not made, even if a
    // form exists.
    TDataSet* solicitudes = DtmNmResce ? DtmNmResce->QryNmResce : nullptr;
    nota.fuenteEnlazada = FrmNmResce && solicitudes && FrmNmResce->dtsFrm->DataSet() == solicitudes;
    nota.qbeEnlazado = FrmNmResce && solicitudes && FrmNmResce->DBQbe1->Dataset() == solicitudes;
}

// The real server made from its own parts: its database, its login check
// and its data module.
std::unique_ptr<zdb::IAppServer> CrearServidor(const zdb::ServerLogin& login)
{
    NotarAjustes();
    std::unique_ptr<znmresce::ISqlBackend> backend = znmresce::OpenSqliteBackend(login.location);
    // A refused login throws here; the unique_ptr then releases the backend and no wrapper is
    // created.
    if (!znmresce::AuthenticateUser(backend->writer(), login.user, login.password))
        throw Exception(QStringLiteral("Usuario o contraseña no válidos"));
    return std::make_unique<ServidorGrabador>(std::make_unique<znmresce::ZNmResceDmr>(std::move(backend)));
}

} // namespace

QList<Llamada> ServidorDePrueba::LlamadasDeRutas() const
{
    QList<Llamada> rutas;
    for (const Llamada& llamada : llamadas)
        if (llamada.metodo == kRutas)
            rutas.append(llamada);
    return rutas;
}

ServidorDePrueba& Servidor()
{
    // Built on the first call and shared from then on, so what one test leaves here is seen by the
    // next unless it is reset.
    static ServidorDePrueba servidor;
    return servidor;
}

void RegistrarServidorDePrueba()
{
    zdb::ServerRegistry::instance().registerClass(QString::fromLatin1(znmresce::kServerProgId),
                                                  QString::fromLatin1(znmresce::kServerClassGuid), CrearServidor);
}

} // namespace formtest
