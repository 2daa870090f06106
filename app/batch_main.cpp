// zandoval-batch: the consumption report's load and consolidation without the
// window, for unattended monthly runs, scripts and benchmarks. It runs the
// program's own start-up and engine.
#include "Acompanhamento.h"
#include "AplicacaoQt.h"
#include "ArgumentosSemTela.h"
#include "Arquivos.h"
#include "Contexto.h"
#include "ControleRelatorio.h"
#include "DM.h"
#include "DM2.h"
#include "DestinoRelatorio.h"
#include "GravacaoArquivo.h"
#include "Inicializacao.h"
#include "NumerosEmTexto.h"
#include "PlataformaSistema.h"
#include "Renderizadores.h"
#include "Utf8.h"
#include "VerificacoesAtivacao.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace zandoval;

constexpr int kConcluido = 0;
constexpr int kErro = 1;
constexpr int kArgumentos = 2;
constexpr int kInicio = 3;
constexpr int kLojaAusente = 4;
constexpr int kSemPedidos = 5;

// A refused argument: the argument as given and what is wrong with it, said
// on one line followed by "use --help".
struct Recusa
{
    std::string argumento;
    std::string motivo;
};

// A message of the window's, after an argument's name: "A data final (…) é
// anterior à data inicial (…)." becomes "a data final (…) é anterior …",
// without the full stop.
std::string comoMotivo(std::string frase)
{
    if (frase.ends_with('.')) {
        frase.pop_back();
    }
    // Not the first letter of an acronym ("CNPJ").
    const auto maiuscula = [&frase](std::size_t i) {
        return i < frase.size() && frase[i] >= 'A' && frase[i] <= 'Z';
    };
    if (maiuscula(0) && !maiuscula(1)) {
        frase[0] = static_cast<char>(frase[0] - 'A' + 'a');
    }
    return frase;
}

// "a, b ou c".
std::string enumerar(const std::vector<std::string>& itens)
{
    std::string r;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        r += (i == 0 ? "" : i + 1 == itens.size() ? " ou " : ", ") + itens[i];
    }
    return r;
}

// A whole number as the messages write it: "3.600".
// The file extensions of the output formats: ".ndr, .prn, … ou .csv".
std::string extensoesSaida()
{
    std::vector<std::string> ext;
    for (const auto& f : formatosArquivo()) {
        for (const auto& e : f.extensoes()) {
            ext.push_back("." + e);
        }
    }
    return enumerar(ext);
}

// The formats, one a line: the extensions, then what the file holds.
std::string formatosSaida()
{
    std::string r;
    for (const auto& f : formatosArquivo()) {
        std::string ext;
        for (const auto& e : f.extensoes()) {
            ext += (ext.empty() ? "." : " .") + e;
        }
        ext.resize(std::max<std::size_t>(ext.size() + 2, 12), ' ');
        r += "\n  " + ext + f.descricao;
    }
    return r;
}

// One option of the command line, the one place that names it: for the
// parser, its names and whether it takes a value; for the help, the value's
// name and what the option sets; for the message of a value missing, what
// the value is ("a data inicial, como 01/03/2008"). A layout option takes
// all of it from its row of opcoesLayout().
struct OpcaoLinha
{
    std::vector<std::string> nomes; // "de"; "h", "help"
    std::string argumento;          // "DATA"; empty for an option without a value
    std::string descricao;
    std::string valor;
    bool deLayout = false; // one of the listing's layout options
};

std::string nomeNaLinha(const std::string& nome)
{
    return (nome.size() == 1 ? "-" : "--") + nome;
}

const std::vector<OpcaoLinha>& opcoesDaLinha()
{
    static const std::vector<OpcaoLinha> opcoes = [] {
        std::vector<OpcaoLinha> o = {
            {{"de"},
             "DATA",
             "primeiro dia do período (dd/mm/aa ou dd/mm/aaaa)",
             "a data inicial, como 01/03/2008"},
            {{"ate"},
             "DATA",
             "último dia do período (dd/mm/aa ou dd/mm/aaaa)",
             "a data final, como 31/03/2008"},
            {{"loja"}, "CNPJ", "loja (padrão: a da estação)", "o CNPJ da loja"},
            {{"tipo"},
             "TEXTO",
             "tipo de pedido (padrão: " + std::string(kTipoPedidoPadrao) + ")",
             "o tipo de pedido, como " + std::string(kTipoPedidoPadrao)},
            {{"materia"},
             "NOME",
             "só esta matéria prima (padrão: todas)",
             "o nome da matéria prima"},
            {{"ini"},
             "ARQUIVO",
             "arquivo QUINDALE.INI (padrão: o da pasta do programa)",
             "o caminho do QUINDALE.INI"},
            {{"usuario"},
             "NOME",
             "usuário que identifica a estação (padrão: o do sistema)",
             "o usuário"},
            {{"saida"},
             "ARQUIVO",
             "grava a listagem ou a planilha neste arquivo, no formato da extensão:" +
                 formatosSaida(),
             "o arquivo a gravar, como consumo.pdf"},
            {{"cobertura"},
             "DIAS",
             "na planilha .xlsx, comprar o que o estoque cobre por menos dias que isto (padrão: " +
                 inteiroBrasileiro(kDiasCoberturaPadrao) + ")",
             "um número inteiro de dias, como " + inteiroBrasileiro(kDiasCoberturaPadrao)},
            {{"espera"},
             "SEGUNDOS",
             "enquanto outra estação ou outro programa grava o relatório, esperar no máximo "
             "isto, de 1 a " +
                 inteiroBrasileiro(3600) + " (padrão: " + inteiroBrasileiro(kEsperaMaximaPadrao) +
                 ")",
             "um número de segundos, como " + inteiroBrasileiro(kEsperaMaximaPadrao)},
            {{"h", "help"}, "", "mostra esta ajuda e sai", ""},
        };
        for (const auto& l : opcoesLayout()) {
            if (l.opcaoBatch.empty()) {
                continue;
            }
            const bool poucasEscolhas = !l.escolhas.empty() && l.escolhas.size() <= 3;
            std::string descricao = l.descricaoBatch;
            // Choices the argument's name does not already show ("S|N").
            if (poucasEscolhas && l.argumentoBatch.find('|') == std::string::npos) {
                descricao += ": " + enumerar(l.escolhas);
            }
            o.push_back(
                {{l.opcaoBatch.substr(2)},
                 l.argumentoBatch,
                 descricao + " (padrão: " + l.padrao + ")",
                 poucasEscolhas ? enumerar(l.escolhas) : l.descricaoBatch + ", como " + l.padrao,
                 true});
        }
        return o;
    }();
    return opcoes;
}

const OpcaoLinha* opcaoChamada(const std::string& nome)
{
    for (const auto& o : opcoesDaLinha()) {
        if (std::find(o.nomes.begin(), o.nomes.end(), nome) != o.nomes.end()) {
            return &o;
        }
    }
    return nullptr;
}

// The text, broken into lines of at most 79 columns: the first after
// `inicio` columns already written, the others indented by `recuo`. The
// text's own lines stay, with their blanks; a line that continues is indented
// as its text begins, or, for a line "term  what it is", as what it is does.
std::string quebrarEm79(const std::string& texto, std::size_t inicio, std::size_t recuo)
{
    constexpr std::size_t kLargura = 79;
    std::string r;
    std::istringstream linhas(texto);
    bool primeira = true;
    for (std::string linha; std::getline(linhas, linha);) {
        std::size_t coluna = primeira ? inicio : recuo;
        if (!primeira) {
            r += "\n" + std::string(recuo, ' ');
        }
        primeira = false;
        const std::size_t margem = std::min(linha.find_first_not_of(' '), linha.size());
        const std::size_t termo = linha.find("  ", margem);
        const std::size_t definicao =
            termo == std::string::npos ? margem : linha.find_first_not_of(' ', termo);
        const std::size_t recuoDaLinha =
            coluna +
            (definicao == std::string::npos ? margem : tamanhoUtf8(linha.substr(0, definicao)));
        // Words with the blanks before them; a broken line drops those.
        std::size_t i = 0;
        bool inicioDaLinha = true;
        while (i < linha.size()) {
            const std::size_t palavra = std::min(linha.find_first_not_of(' ', i), linha.size());
            const std::size_t fim = std::min(linha.find(' ', palavra), linha.size());
            const std::string brancos = linha.substr(i, palavra - i);
            const std::string escrita = linha.substr(palavra, fim - palavra);
            const std::size_t tamanho = tamanhoUtf8(escrita);
            if (!inicioDaLinha && coluna + brancos.size() + tamanho > kLargura) {
                r += "\n" + std::string(recuoDaLinha, ' ');
                coluna = recuoDaLinha;
            } else {
                r += brancos;
                coluna += brancos.size();
            }
            r += escrita;
            coluna += tamanho;
            inicioDaLinha = false;
            i = fim;
        }
    }
    return r;
}

std::string uso()
{
    constexpr std::size_t kColuna = 24;
    const auto opcao = [&](const OpcaoLinha& o) {
        std::string nomes;
        for (const auto& n : o.nomes) {
            nomes += (nomes.empty() ? "  " : ", ") + nomeNaLinha(n);
        }
        if (!o.argumento.empty()) {
            nomes += " " + o.argumento;
        }
        const std::size_t largura = tamanhoUtf8(nomes);
        if (largura + 2 > kColuna) {
            nomes += "\n" + std::string(kColuna, ' ');
        } else {
            nomes += std::string(kColuna - largura, ' ');
        }
        return nomes + quebrarEm79(o.descricao, kColuna, kColuna) + "\n";
    };
    std::ostringstream u;
    u << "uso: zandoval-batch --de DATA --ate DATA [opções]\n"
         "\n"
         "Carrega as vendas do período e consolida o consumo de matérias primas, como o\n"
         "botão \"Montar Relatório\" do programa; com --saida, grava também a listagem ou\n"
         "a planilha.\n"
         "\n"
         "Opções:\n";
    for (const auto& o : opcoesDaLinha()) {
        if (!o.deLayout) {
            u << opcao(o);
        }
    }
    u << "\n"
         "Layout da listagem (padrões do painel de parâmetros):\n";
    for (const auto& o : opcoesDaLinha()) {
        if (o.deLayout) {
            u << opcao(o);
        }
    }
    u << "\n"
         "O valor vem depois da opção, separado por um espaço ou por \"=\": --de 01/03/08\n"
         "ou --de=01/03/08. Um valor que comece por \"--\" só se dá com \"=\".\n"
         "\n"
         "Saída: 0 concluído; 1 erro; 2 argumentos inválidos; 3 início falhou;\n"
         "4 loja não cadastrada; 5 nenhum pedido no período (nada gravado).\n";
    return u.str();
}

// The machine, with the logon name and the configuration file the caller chose.
class PlataformaBatch : public PlataformaSistema
{
public:
    std::string usuarioLogado() override
    {
        return usuario ? *usuario : PlataformaSistema::usuarioLogado();
    }
    std::optional<std::filesystem::path> arquivoConfiguracao() override
    {
        if (!ini) {
            return PlataformaSistema::arquivoConfiguracao();
        }
        std::error_code ec;
        return std::filesystem::is_regular_file(*ini, ec) ? ini : std::nullopt;
    }

    std::optional<std::string> usuario;
    std::optional<std::filesystem::path> ini;
};

// Messages to standard error, as the window would show them in a box.
class AcompanhamentoBatch : public Acompanhamento
{
public:
    void mensagem(const std::string& texto) override
    {
        std::cerr << quebrasDeLinha(texto) << std::endl;
    }
};

struct Argumentos
{
    std::map<std::string, std::string> valores; // by the option's name: "--de"
    std::optional<Date> de;
    std::optional<Date> ate;
    int diasCobertura = kDiasCoberturaPadrao;
    int esperaMaxima = kEsperaMaximaPadrao;
};

// What the command line asks for: the help, a run with these arguments, or
// nothing, for this reason.
struct LinhaDeComando
{
    bool ajuda = false;
    std::optional<Argumentos> argumentos;
    std::optional<Recusa> recusa;
};

LinhaDeComando recusada(std::string argumento, std::string motivo)
{
    return {false, std::nullopt, Recusa{std::move(argumento), std::move(motivo)}};
}

// The first argument, from the left, that Qt's parser would refuse or take
// wrongly, or the help if it comes first. Qt's parser says what is wrong in
// English and not where; and it takes whatever follows an option as its
// value, so that "--de --help" would be a date. An option's value that starts
// with "--" (or is "-h") is taken for a value left out; given with "=" it is
// a value. An option given twice is refused rather than one of its values
// dropped.
std::optional<LinhaDeComando> conferirPalavras(const std::vector<std::string>& palavras)
{
    const auto pareceOpcao = [](const std::string& p) {
        if (p.starts_with("--")) {
            return true;
        }
        const OpcaoLinha* o = p.size() == 2 && p[0] == '-' ? opcaoChamada(p.substr(1)) : nullptr;
        return o != nullptr;
    };
    // A name or a value that is no UTF-8 would reach the parser, and the
    // file's name, changed.
    for (std::size_t i = 1; i < palavras.size(); ++i) {
        if (!utf8Valido(palavras[i])) {
            std::string visivel; // the bytes beyond printable ASCII as "\xe7"
            for (const char c : palavras[i]) {
                const auto b = static_cast<unsigned char>(c);
                constexpr char kHex[] = "0123456789abcdef";
                visivel += b >= 0x20 && b < 0x7f
                               ? std::string(1, c)
                               : std::string{'\\', 'x', kHex[b >> 4], kHex[b & 15]};
            }
            return recusada(visivel, "não é texto em UTF-8");
        }
    }
    std::set<const OpcaoLinha*> dadas;
    for (std::size_t i = 1; i < palavras.size(); ++i) {
        const std::string& p = palavras[i];
        if (p == "--") {
            if (i + 1 < palavras.size()) {
                return recusada(palavras[i + 1], "valor sem opção");
            }
            continue;
        }
        if (!p.starts_with("-") || p == "-") {
            return recusada(p, "valor sem opção");
        }
        const bool longa = p.starts_with("--");
        const std::size_t igual = p.find('=');
        const std::string nome =
            longa ? p.substr(2, igual == std::string::npos ? std::string::npos : igual - 2)
                  : p.substr(1);
        const OpcaoLinha* o = opcaoChamada(nome);
        if (!o || (!longa && nome.size() != 1)) {
            return recusada(longa ? "--" + nome : p, "opção desconhecida");
        }
        const std::string chamada = nomeNaLinha(nome);
        if (o->argumento.empty()) {
            if (longa && igual != std::string::npos) {
                return recusada(chamada, "não leva valor");
            }
            return LinhaDeComando{true, std::nullopt, std::nullopt}; // the help's only flag
        }
        if (!dadas.insert(o).second) {
            return recusada(chamada, "informada mais de uma vez");
        }
        if (igual != std::string::npos) {
            continue;
        }
        if (i + 1 >= palavras.size() || pareceOpcao(palavras[i + 1])) {
            return recusada(chamada, "falta o valor (" + o->valor + ")");
        }
        ++i;
    }
    return std::nullopt;
}

LinhaDeComando lerLinhaDeComando(const std::vector<std::string>& palavras)
{
    if (auto decidida = conferirPalavras(palavras)) {
        return *decidida;
    }
    QCommandLineParser parser;
    for (const auto& o : opcoesDaLinha()) {
        QStringList nomes;
        for (const auto& n : o.nomes) {
            nomes << QString::fromStdString(n);
        }
        parser.addOption(QCommandLineOption(nomes, QString::fromStdString(o.descricao),
                                            QString::fromStdString(o.argumento)));
    }
    QStringList lista;
    for (const auto& p : palavras) {
        lista << QString::fromStdString(p);
    }
    if (!parser.parse(lista) || !parser.positionalArguments().isEmpty()) {
        // Refused above already: the words were checked as the parser reads them.
        return {false, std::nullopt, Recusa{"os argumentos", "não foram entendidos"}};
    }

    Argumentos a;
    for (const auto& o : opcoesDaLinha()) {
        const QString nome = QString::fromStdString(o.nomes.back());
        if (!o.argumento.empty() && parser.isSet(nome)) {
            a.valores[nomeNaLinha(o.nomes.back())] = parser.value(nome).toStdString();
        }
    }
    for (const char* data : {"--de", "--ate"}) {
        const auto it = a.valores.find(data);
        if (it == a.valores.end()) {
            return recusada(data, "falta esta opção (" + opcaoChamada(data + 2)->valor + ")");
        }
        const auto d = lerData(it->second);
        if (!d) {
            return recusada(data, "\"" + it->second +
                                      "\" não é uma data (use dd/mm/aa ou dd/mm/aaaa, como "
                                      "01/03/2008)");
        }
        (std::string(data) == "--de" ? a.de : a.ate) = d;
    }
    if (const auto it = a.valores.find("--cobertura"); it != a.valores.end()) {
        const auto dias = lerDiasCobertura(it->second);
        if (!dias) {
            return recusada("--cobertura", "\"" + it->second + "\" não é um número de dias (" +
                                               kDiasCoberturaComoUsar + ")");
        }
        a.diasCobertura = *dias;
    }
    if (const auto it = a.valores.find("--espera"); it != a.valores.end()) {
        int segundos = 0;
        const std::string& texto = it->second;
        const auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), segundos);
        if (ec != std::errc() || fim != texto.data() + texto.size() || segundos < 1 ||
            segundos > 3600) {
            return recusada("--espera", "\"" + texto +
                                            "\" não é um número de segundos (use de 1 a " +
                                            inteiroBrasileiro(3600) + ")");
        }
        a.esperaMaxima = segundos;
    }
    if (const auto it = a.valores.find("--saida"); it != a.valores.end()) {
        if (!formatoPorArquivo(it->second)) {
            return recusada("--saida", "\"" + it->second +
                                           "\" não tem a extensão de um formato conhecido (use " +
                                           extensoesSaida() + ")");
        }
        // A file that could not be written is refused now, before the month
        // is read and saved for nothing.
        try {
            conferirDestino(caminhoUtf8(it->second));
        } catch (const ErroGravacaoArquivo& e) {
            return recusada("--saida", comoMotivo(e.what()));
        }
    }
    // Only the workbook's stock sheet reads the days of cover: asked for any
    // other output, they would be dropped without a word.
    if (a.valores.count("--cobertura")) {
        const auto saida = a.valores.find("--saida");
        const FormatoArquivo* formato =
            saida == a.valores.end() ? nullptr : formatoPorArquivo(saida->second);
        if (!formato || !formato->levaCobertura) {
            return recusada("--cobertura", "só vale com --saida de uma planilha .xlsx");
        }
    }
    return {false, std::move(a), std::nullopt};
}

int recusar(const Recusa& r)
{
    std::cerr << "zandoval-batch: " << r.argumento << ": " << r.motivo << "; use --help"
              << std::endl;
    return kArgumentos;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments in UTF-8, as every text of the program, file names included.
    std::vector<std::string> textos = argumentosUtf8(argc, argv);
    const LinhaDeComando linha = lerLinhaDeComando(textos);
    if (linha.ajuda) {
        std::cout << uso() << std::flush;
        return kConcluido;
    }
    if (linha.recusa) {
        return recusar(*linha.recusa);
    }
    const std::optional<Argumentos>& args = linha.argumentos;
    const auto valor = [&](const std::string& nome, const std::string& padrao) {
        const auto it = args->valores.find(nome);
        return it == args->valores.end() ? padrao : it->second;
    };
    // The request as the window captures it, but for the store, which is the
    // workstation's unless given (known after start-up). A period that cannot
    // give a report, or a layout option the listing cannot read, is a bad
    // argument: refused before anything reaches the database, with the
    // window's message.
    EntradaRelatorio entrada;
    entrada.tipoPedido = valor("--tipo", kTipoPedidoPadrao);
    entrada.materia = valor("--materia", ParamRelatorio::kTodasAsMaterias);
    entrada.inicio = args->de;
    entrada.fim = args->ate;
    // Messages show the years as typed.
    entrada.inicioDigitado = valor("--de", "");
    entrada.fimDigitado = valor("--ate", "");
    for (const auto& o : opcoesLayout()) {
        if (!o.opcaoBatch.empty()) {
            entrada.layout.*o.campo = valor(o.opcaoBatch, o.padrao);
        }
    }
    // Checked now, before anything reaches the database; the request itself
    // is built once start-up knows the workstation's store and station.
    SolicitacaoConferida c = conferirSolicitacao(entrada);
    if (!c.solicitacao) {
        // Both days are given (checked above): a period refused is a last
        // day before the first.
        std::string opcao = "--ate";
        for (const auto& o : opcoesLayout()) {
            if (c.campoRecusado && o.campo == c.campoRecusado && !o.opcaoBatch.empty()) {
                opcao = o.opcaoBatch;
            }
        }
        return recusar({opcao, comoMotivo(c.recusa)});
    }

    // Only a file needs the listing's fonts, and they need a graphical
    // application object (it draws on no screen). A run without one never
    // starts Qt's platform plugin, fontconfig or the font files; the run
    // controller's signals need only the core one.
    const auto saida = args->valores.find("--saida");
    ArgumentosSemTela argumentos;
    std::optional<AplicacaoQt<QGuiApplication>> app;
    std::optional<QCoreApplication> nucleo;
    if (saida != args->valores.end()) {
        app.emplace(argumentos.argc, argumentos.argv());
    } else {
        nucleo.emplace(argumentos.argc, argumentos.argv());
    }

    PlataformaBatch plataforma;
    if (args->valores.count("--usuario")) {
        plataforma.usuario = args->valores.at("--usuario");
    }
    if (args->valores.count("--ini")) {
        plataforma.ini = caminhoUtf8(args->valores.at("--ini"));
    }
    AcompanhamentoBatch acompanhamento;
    Contexto contexto;
    DM dm;
    DM2 dm2;

    const ResultadoInicio inicio = iniciar(dm, dm2, contexto, plataforma);
    if (inicio.encerrar || inicio.errosRelatados > 0) {
        return kInicio;
    }
    try {
        entrada.loja = valor("--loja", contexto.CNPJEstacao);
        entrada.estacao = contexto.EstacaoLocal;
        c = conferirSolicitacao(entrada);
        if (!c.solicitacao) { // the same checks as above: not with these texts
            std::cerr << "zandoval-batch: " << c.recusa << "\n";
            return kArgumentos;
        }
        // The run as the window has it run, its result going to the file
        // (if any), followed to its end here: the rows it replaced are
        // cleaned up while its result is written, and the controller waits
        // for that before the program ends.
        ControleRelatorio controle(dm, dm2);
        controle.definirEsperaMaxima(args->esperaMaxima);
        QEventLoop espera;
        QObject::connect(&controle, &ControleRelatorio::terminado, &espera, &QEventLoop::quit);
        // A wait for the reporting tables is said at once, then every ten seconds.
        int avisado = -1;
        QObject::connect(&controle, &ControleRelatorio::aguardandoTabelas,
                         [&avisado](int segundos, int limite) {
                             if (avisado >= 0 && segundos < avisado + 10) {
                                 return;
                             }
                             avisado = segundos;
                             std::cerr << "Aguardando: outra estação ou outro programa está "
                                          "gravando o relatório de consumo (há "
                                       << inteiroBrasileiro(segundos) << " s; no máximo "
                                       << inteiroBrasileiro(limite) << " s)." << std::endl;
                         });
        std::unique_ptr<DestinoRelatorio> destino;
        if (saida != args->valores.end()) {
            destino = std::make_unique<ArquivoDoRelatorio>(saida->second, args->diasCobertura);
        }
        // Once the store is found, what the window's activation does before
        // a report can be asked for, on the run's own connection.
        controle.iniciar(std::move(*c.solicitacao), std::move(destino),
                         [](ConexoesRelatorio& conexoes) { reconstruirInsumos(conexoes.suite); });
        espera.exec();
        DesfechoRelatorio& desfecho = controle.desfecho();
        // An order type none of the suite's is a refused argument, said as
        // the others are.
        const bool tipoRecusado = desfecho.resultado && desfecho.resultado->recusa ==
                                                            ResultadoRelatorio::Recusa::tipoPedido;
        for (const auto& texto : desfecho.mensagens) {
            if (tipoRecusado) {
                recusar({"--tipo", comoMotivo(texto)});
            } else {
                acompanhamento.mensagem(texto);
            }
        }
        if (desfecho.falha) {
            std::rethrow_exception(desfecho.falha);
        }
        const ResultadoRelatorio& r = *desfecho.resultado;
        switch (r.recusa) {
        case ResultadoRelatorio::Recusa::loja:
            return kLojaAusente;
        case ResultadoRelatorio::Recusa::tipoPedido:
            return kArgumentos;
        case ResultadoRelatorio::Recusa::semPedidos:
            return kSemPedidos;
        case ResultadoRelatorio::Recusa::nenhuma:
            break;
        }
        // The figures in the request's number format: "1.234,56" for a
        // person, "1234.56" for a program reading them back.
        const ParamRelatorio& solicitacao = r.solicitacao;
        const auto contagem = [&solicitacao](std::uint64_t n) {
            return solicitacao.layout.numero(Decimal{static_cast<std::int64_t>(n), 0}, 0);
        };
        std::cout << "Loja " << solicitacao.CNPJLoja << ", estação " << solicitacao.EstacaoLocal
                  << ", tipo \"" << solicitacao.TipoPedido << "\", período "
                  << textoPeriodo(solicitacao.DataInicial, solicitacao.DataFinal) << "\n"
                  << "Pedidos lidos: " << contagem(static_cast<std::uint64_t>(r.carga.pedidos))
                  << "\n"
                  << "Linhas de detalhe gravadas: " << contagem(r.carga.linhas) << "\n"
                  << "Totais: " << contagem(r.totais.size()) << "\n";
        // In the reader's format, names and quantities in columns, the digits
        // lined up; in the point format, as programs have always read it.
        std::vector<std::string> quantidades;
        std::size_t larguraNome = 0;
        std::size_t larguraQuantidade = 0;
        for (const auto& t : r.totais) {
            quantidades.push_back(solicitacao.layout.quantidade(t.qdeTotal));
            larguraNome = std::max(larguraNome, tamanhoUtf8(t.nomeInsumo));
            larguraQuantidade = std::max(larguraQuantidade, tamanhoUtf8(quantidades.back()));
        }
        const bool emColunas = !solicitacao.layout.numerosComPonto;
        for (std::size_t i = 0; i < r.totais.size(); ++i) {
            const auto& t = r.totais[i];
            const std::size_t vao = larguraNome - tamanhoUtf8(t.nomeInsumo) + larguraQuantidade -
                                    tamanhoUtf8(quantidades[i]);
            std::cout << "  " << t.nomeInsumo << "  " << std::string(emColunas ? vao : 0, ' ')
                      << quantidades[i] << " " << t.unidade.value_or("") << "\n";
        }
        const std::vector<std::string> ressalvas = textoRessalvas(r.carga.ressalvas);
        if (!ressalvas.empty()) {
            std::cout << kTituloRessalvas << ":\n";
            for (const auto& frase : ressalvas) {
                std::cout << "  - " << frase << "\n";
            }
        }

        if (desfecho.falhaNaEntrega) {
            std::rethrow_exception(desfecho.falhaNaEntrega);
        }
        if (saida != args->valores.end()) {
            std::cout << "Arquivo gravado em " << saida->second << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        return kErro;
    }
    return kConcluido;
}
