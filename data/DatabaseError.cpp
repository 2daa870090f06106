/*
 * Classifies database failures by the status codes the server gave and builds the text that what()
 * returns. The constructor keeps the codes, the SQLSTATE and the server's text, and picks a
 * standing explanation for a lost connection or a lock wait that ran out. compor joins the
 * explanation, the step prefixes and the server's text into m_texto. noPasso and aoConectar return
 * changed copies and leave the original as it was. Each predicate is a lookup of one or more codes
 * in the status vector.
 */
#include "DatabaseError.h"

#include "ConnectionSettings.h"
#include "Utf8.h"

#include <algorithm>
#include <initializer_list>

namespace zandoval {

namespace {
// These are the client library's status codes named beside them; hasCode compares them with
// m_codes.
constexpr std::intptr_t kNoDup = 335544349;              // isc_no_dup
constexpr std::intptr_t kUniqueViolation = 335544665;    // isc_unique_key_violation
constexpr std::intptr_t kDeadlock = 335544336;           // isc_deadlock
constexpr std::intptr_t kLockConflict = 335544345;       // isc_lock_conflict
constexpr std::intptr_t kUpdateConflict = 335544451;     // isc_update_conflict
constexpr std::intptr_t kLockTimeout = 335544510;        // isc_lock_timeout
constexpr std::intptr_t kNetworkError = 335544721;       // isc_network_error
constexpr std::intptr_t kNetConnect = 335544722;         // isc_net_connect_err
constexpr std::intptr_t kNetLookup = 335544704;          // isc_net_lookup_err
constexpr std::intptr_t kNetRead = 335544726;            // isc_net_read_err
constexpr std::intptr_t kNetWrite = 335544727;           // isc_net_write_err
constexpr std::intptr_t kConnectionShutdown = 335544856; // isc_att_shutdown
constexpr std::intptr_t kConnLost = 335544648;           // isc_conn_lost
constexpr std::intptr_t kLostDbConnection = 335544741;   // isc_lost_db_connection
constexpr std::intptr_t kServerShutdown = 335544971;     // isc_net_server_shutdown
constexpr std::intptr_t kConnectReject = 335544421;      // isc_connect_reject
constexpr std::intptr_t kLogin = 335544472;              // isc_login
constexpr std::intptr_t kPswAttach = 335544653;          // isc_psw_attach
constexpr std::intptr_t kIoError = 335544344;            // isc_io_error
constexpr std::intptr_t kIoOpen = 335544734;             // isc_io_open_err
constexpr std::intptr_t kIoAccess = 335544739;           // isc_io_access_err
constexpr std::intptr_t kBadDbFormat = 335544323;        // isc_bad_db_format
constexpr std::intptr_t kUnavailable = 335544375;        // isc_unavailable

// True when any listed code appears anywhere in the error's codes; an empty list gives false.
bool algum(const DatabaseError& e, std::initializer_list<std::intptr_t> codigos)
{
    return std::any_of(codigos.begin(), codigos.end(),
                       [&](std::intptr_t c) { return e.hasCode(c); });
}

constexpr const char* kConexaoPerdida =
    "A conexão com o servidor do banco de dados foi perdida: o servidor parou, deixou de "
    "responder ou foi reiniciado, ou a rede caiu, e o trabalho em andamento não foi concluído. "
    "Verifique se o servidor está ligado e peça de novo: o programa conecta outra vez.";

constexpr const char* kEsperaEsgotada =
    "Outra estação ou outro programa da suíte está gravando as mesmas informações e não "
    "terminou a tempo: nada foi gravado. Espere essa gravação terminar (ou feche o programa "
    "que a mantém aberta) e tente de novo.";

// When servidorDoBanco finds a server prefix, drops it and the one separator after it, leaving the
// path. With no server, the whole text is the path.
std::string caminhoDe(const std::string& database)
{
    const std::string servidor = servidorDoBanco(database);
    return servidor.empty() ? database : database.substr(servidor.size() + 1);
}

} // namespace

DatabaseError::DatabaseError(const std::string& message, std::vector<std::intptr_t> codes,
                             std::string sqlState)
    : std::runtime_error(message)
    , m_codes(std::move(codes))
    , m_sqlState(std::move(sqlState))
    , m_serverMessage(message)
{
    // The network check runs first, so when both code groups are present the lost-connection
    // explanation wins.
    if (isNetworkError()) {
        m_explicacao = kConexaoPerdida;
    } else if (isLockTimeout()) {
        m_explicacao = kEsperaEsgotada;
    }
    compor();
}

void DatabaseError::compor()
{
    // With no explanation, the text is the detail alone. With an explanation and steps
    // "carregando: " over server text X, it is the explanation, then "\nDetalhe: carregando: X".
    const std::string detalhe = m_passos + textoVisivel(m_serverMessage);
    m_texto = m_explicacao.empty() ? detalhe
              : detalhe.empty()    ? m_explicacao
                                   : m_explicacao + "\nDetalhe: " + detalhe;
}

DatabaseError DatabaseError::noPasso(const std::string& passo) const
{
    DatabaseError e(*this);
    // Each step is put in front, so as an error climbs through nested noPasso calls, "gravando"
    // then "carregando" gives "carregando: gravando: ", outermost first.
    e.m_passos = passo + ": " + m_passos;
    e.compor();
    return e;
}

DatabaseError DatabaseError::aoConectar(const std::string& database, int tempoLimite,
                                        double esperou) const
{
    const std::string servidor = servidorDoBanco(database);
    const std::string nome = servidor.empty() ? "do banco de dados" : textoVisivel(servidor);
    DatabaseError e(*this);
    // The client library says "connection rejected" both when the connect
    // timeout ran out and when the server refused at once (another protocol,
    // wire encryption required on one side only): only the time tells them
    // apart.
    const bool esgotou = tempoLimite > 0 && esperou >= 0.8 * tempoLimite;
    // esgotou is the deciding flag. With a limit of 10 s, a failure after 8.5 s counts as a
    // timeout (8.5 ≥ 8), while one after 2 s counts as a refusal. A limit of 0 never counts as a
    // timeout. These two cases come first because isServerUnreachable also covers the reject code.
    if (hasCode(kConnectReject) && !esgotou) {
        e.m_explicacao = "O servidor " + nome +
                         " recusou a conexão. Verifique se nesse endereço e porta (linha do "
                         "servidor do QUINDALE.INI) está o servidor do banco de dados da suíte e "
                         "se a configuração dele aceita a conexão do programa.";
    } else if (hasCode(kConnectReject)) {
        e.m_explicacao = "O servidor " + nome + " não respondeu ao pedido de conexão em " +
                         std::to_string(tempoLimite) +
                         " segundos. Verifique se o servidor do banco de dados está ligado e "
                         "funcionando nesse endereço e porta (linha do servidor do "
                         "QUINDALE.INI).";
    } else if (algum(*this, {kLogin, kPswAttach})) {
        e.m_explicacao = "O servidor " + nome +
                         " recusou o usuário e a senha do programa. Verifique se o usuário "
                         "SYSDBA do servidor tem a senha que os programas da suíte usam.";
    } else if (isServerUnreachable()) {
        // This also covers lost connections and network errors, since isServerUnreachable includes
        // isNetworkError.
        e.m_explicacao = "Não foi possível conectar ao servidor " + nome +
                         ". Verifique se o servidor está ligado, se a rede está funcionando e "
                         "se o endereço na linha do servidor do QUINDALE.INI está correto.";
    } else if (algum(*this, {kIoError, kIoOpen, kIoAccess, kBadDbFormat, kUnavailable})) {
        e.m_explicacao = "O servidor " + nome + " não conseguiu abrir o banco de dados " +
                         textoVisivel(caminhoDe(database)) +
                         ". Verifique se o arquivo existe no servidor e se o servidor tem "
                         "acesso a ele.";
    }
    // When no branch matches, the copy keeps the explanation it had, such as a lock-wait one.
    e.compor();
    return e;
}

bool DatabaseError::hasCode(std::intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

DatabaseError DatabaseError::esperaEsgotada(const std::string& explicacao)
{
    // The constructor's standing lock-wait text is replaced by the caller's. SQLSTATE "40001" and
    // the lone lock-timeout code make isLockTimeout true and isConflict false.
    DatabaseError e({}, {kLockTimeout}, "40001");
    e.m_explicacao = explicacao;
    e.compor();
    return e;
}

bool DatabaseError::isLockTimeout() const
{
    return hasCode(kLockTimeout);
}

bool DatabaseError::isUniqueViolation() const
{
    return hasCode(kUniqueViolation) || hasCode(kNoDup);
}

DatabaseError DatabaseError::conflito(const std::string& message)
{
    // The update-conflict code alone makes isConflict true and picks no explanation.
    return DatabaseError(message, {kUpdateConflict});
}

bool DatabaseError::isConflict() const
{
    // The lock-timeout code is not among these, so an expired wait is not a conflict.
    return isUniqueViolation() || hasCode(kDeadlock) || hasCode(kLockConflict) ||
           hasCode(kUpdateConflict);
}

bool DatabaseError::isNetworkError() const
{
    // The connection-lost codes count as network errors too, so they get the lost-connection
    // explanation.
    return hasCode(kNetworkError) || isConnectionLost();
}

bool DatabaseError::isServerUnreachable() const
{
    return isNetworkError() || algum(*this, {kNetConnect, kNetLookup, kConnectReject});
}

bool DatabaseError::isConnectionLost() const
{
    return algum(*this, {kNetRead, kNetWrite, kConnectionShutdown, kConnLost, kLostDbConnection,
                         kServerShutdown});
}

} // namespace zandoval
