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
#include "PlataformaSistema.h"
#include "Renderizadores.h"
#include "VerificacoesAtivacao.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

namespace {

using namespace zandoval;

constexpr int kConcluido = 0;
constexpr int kErro = 1;
constexpr int kArgumentos = 2;
constexpr int kInicio = 3;
constexpr int kLojaAusente = 4;
constexpr int kSemPedidos = 5;

// The file extensions of the output formats: ".ndr, .prn, … ou .rtf".
std::string extensoesSaida()
{
    std::vector<std::string> ext;
    for (const auto& f : formatosArquivo()) {
        for (const auto& e : f.extensoes()) {
            ext.push_back("." + e);
        }
    }
    std::string r;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        r += (i == 0 ? "" : i + 1 == ext.size() ? " ou " : ", ") + ext[i];
    }
    return r;
}

// The formats, one a line: the extensions, then the name.
std::string formatosSaida()
{
    std::string r;
    for (const auto& f : formatosArquivo()) {
        std::string ext;
        for (const auto& e : f.extensoes()) {
            ext += (ext.empty() ? "." : " .") + e;
        }
        ext.resize(std::max<std::size_t>(ext.size() + 1, 12), ' ');
        r += "                      " + ext + f.nome + "\n";
    }
    return r;
}

std::string uso()
{
    std::ostringstream u;
    u << "uso: zandoval-batch --de DATA --ate DATA [opções]\n"
         "\n"
         "Carrega as vendas do período e consolida o consumo de matérias primas, como o\n"
         "botão \"Montar Relatório\" do programa.\n"
         "\n"
         "  --de DATA         primeiro dia do período (dd/mm/aa ou dd/mm/aaaa)\n"
         "  --ate DATA        último dia do período\n"
         "  --loja CNPJ       loja (padrão: a da estação)\n"
         "  --tipo TEXTO      tipo de pedido (padrão: Pedido)\n"
         "  --materia NOME    só esta matéria prima (padrão: Todas as matérias primas)\n"
         "  --ini ARQUIVO     arquivo QUINDALE.INI (padrão: o da pasta do programa)\n"
         "  --usuario NOME    usuário que identifica a estação (padrão: o do sistema)\n"
         "  --saida ARQUIVO   grava a listagem ou a planilha no formato da extensão:\n"
      << formatosSaida()
      << "  --cobertura DIAS  na planilha XLSX, comprar o que o estoque cobre por menos\n"
         "                    dias que isto (padrão: "
      << kDiasCoberturaPadrao
      << ")\n"
         "  --espera SEGUNDOS enquanto outra estação ou outro programa grava o relatório,\n"
         "                    esperar no máximo isto, de 1 a 3600 (padrão: "
      << kEsperaMaximaPadrao
      << ")\n"
         "\n"
         "Layout da listagem (padrões do painel de parâmetros):\n";
    for (const auto& o : opcoesLayout()) {
        if (o.opcaoBatch.empty()) {
            continue;
        }
        std::string descricao = o.descricaoBatch;
        if (!o.escolhas.empty() && o.escolhas.size() <= 3) {
            descricao.clear();
            for (std::size_t i = 0; i < o.escolhas.size(); ++i) {
                descricao += (i == 0                       ? ""
                              : i + 1 == o.escolhas.size() ? " ou "
                                                           : ", ") +
                             o.escolhas[i];
            }
            descricao = o.descricaoBatch + ": " + descricao;
        }
        std::string opcao = "  " + o.opcaoBatch + " " + o.argumentoBatch;
        opcao.resize(std::max<std::size_t>(opcao.size() + 1, 24), ' ');
        u << opcao << descricao << " (" << o.padrao << ")\n";
    }
    u << "\n"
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
    std::map<std::string, std::string> valores;
    std::optional<Date> de;
    std::optional<Date> ate;
    int diasCobertura = kDiasCoberturaPadrao;
    int esperaMaxima = kEsperaMaximaPadrao;
};

std::optional<Argumentos> lerArgumentos(int argc, char** argv, std::string& erro)
{
    std::vector<std::string> conhecidos = {"--de",        "--ate",   "--loja",    "--tipo",
                                           "--materia",   "--ini",   "--usuario", "--saida",
                                           "--cobertura", "--espera"};
    for (const auto& o : opcoesLayout()) {
        if (!o.opcaoBatch.empty()) {
            conhecidos.push_back(o.opcaoBatch);
        }
    }
    Argumentos a;
    for (int i = 1; i < argc; i += 2) {
        const std::string nome = argv[i];
        if (nome == "--help" || nome == "-h") {
            erro.clear();
            return std::nullopt;
        }
        if (std::find(std::begin(conhecidos), std::end(conhecidos), nome) == std::end(conhecidos)) {
            erro = "opção desconhecida: " + nome;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            erro = "falta o valor de " + nome;
            return std::nullopt;
        }
        a.valores[nome] = argv[i + 1];
    }
    for (const char* data : {"--de", "--ate"}) {
        const auto it = a.valores.find(data);
        if (it == a.valores.end()) {
            continue; // the request's own check refuses a period without both days
        }
        const auto d = lerData(it->second);
        if (!d) {
            erro = "data inválida em " + std::string(data) + ": " + it->second +
                   " (use dd/mm/aa ou dd/mm/aaaa)";
            return std::nullopt;
        }
        (std::string(data) == "--de" ? a.de : a.ate) = d;
    }
    if (const auto it = a.valores.find("--cobertura"); it != a.valores.end()) {
        const auto dias = lerDiasCobertura(it->second);
        if (!dias) {
            erro = "número de dias inválido em --cobertura: " + it->second + " (" +
                   kDiasCoberturaComoUsar + ")";
            return std::nullopt;
        }
        a.diasCobertura = *dias;
    }
    if (const auto it = a.valores.find("--espera"); it != a.valores.end()) {
        int segundos = 0;
        const std::string& texto = it->second;
        const auto [fim, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), segundos);
        if (ec != std::errc() || fim != texto.data() + texto.size() || segundos < 1 ||
            segundos > 3600) {
            erro = "número de segundos inválido em --espera: " + texto + " (de 1 a 3600)";
            return std::nullopt;
        }
        a.esperaMaxima = segundos;
    }
    if (const auto it = a.valores.find("--saida"); it != a.valores.end()) {
        if (!formatoPorArquivo(it->second)) {
            erro =
                "formato de saída desconhecido: " + it->second + " (use " + extensoesSaida() + ")";
            return std::nullopt;
        }
        // A file that could not be written is refused now, before the month
        // is read and saved for nothing.
        try {
            conferirDestino(caminhoUtf8(it->second));
        } catch (const ErroGravacaoArquivo& e) {
            erro = e.what();
            return std::nullopt;
        }
    }
    // Only the workbook's stock sheet reads the days of cover: asked for any
    // other output, they would be dropped without a word.
    if (a.valores.count("--cobertura")) {
        const auto saida = a.valores.find("--saida");
        const FormatoArquivo* formato =
            saida == a.valores.end() ? nullptr : formatoPorArquivo(saida->second);
        if (!formato || formato->extensao != "xlsx") {
            erro = "--cobertura só vale com --saida de uma planilha .xlsx";
            return std::nullopt;
        }
    }
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments in UTF-8, as every text of the program, file names included.
    std::vector<std::string> textos = argumentosUtf8(argc, argv);
    std::vector<char*> ponteiros;
    for (auto& t : textos) {
        ponteiros.push_back(t.data());
    }
    std::string erro;
    const auto args = lerArgumentos(static_cast<int>(ponteiros.size()), ponteiros.data(), erro);
    if (!args) {
        if (!erro.empty()) {
            std::cerr << "zandoval-batch: " << erro << "\n\n";
        }
        std::cerr << uso();
        return erro.empty() ? kConcluido : kArgumentos;
    }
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
    for (const auto& o : opcoesLayout()) {
        if (!o.opcaoBatch.empty()) {
            entrada.layout.*o.campo = valor(o.opcaoBatch, o.padrao);
        }
    }
    // Checked now, before anything reaches the database; the request itself
    // is built once start-up knows the workstation's store and station.
    SolicitacaoConferida c = conferirSolicitacao(entrada);
    if (!c.solicitacao) {
        if (c.recusaDoPeriodo) {
            std::cerr << c.recusa << "\n";
            if (!args->de || !args->ate) {
                std::cerr << "\n" << uso();
            }
        } else {
            std::cerr << "zandoval-batch: " << c.recusa << "\n";
        }
        return kArgumentos;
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
        QObject::connect(
            &controle, &ControleRelatorio::aguardandoTabelas, [&avisado](int segundos, int limite) {
                if (avisado >= 0 && segundos < avisado + 10) {
                    return;
                }
                avisado = segundos;
                std::cerr << "Aguardando: outra estação ou outro programa está "
                             "gravando o relatório de consumo (há "
                          << segundos << " s; no máximo " << limite << " s)." << std::endl;
            });
        std::unique_ptr<DestinoRelatorio> destino;
        if (saida != args->valores.end()) {
            destino = std::make_unique<ArquivoDoRelatorio>(saida->second, args->diasCobertura);
        }
        // Once the store is found, what the window's activation does before
        // a report can be asked for.
        controle.iniciar(std::move(*c.solicitacao), std::move(destino),
                         [&dm] { reconstruirInsumos(dm); });
        espera.exec();
        DesfechoRelatorio& desfecho = controle.desfecho();
        for (const auto& texto : desfecho.mensagens) {
            acompanhamento.mensagem(texto);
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
        const ParamRelatorio& solicitacao = r.solicitacao;
        std::cout << "Loja " << solicitacao.CNPJLoja << ", estação " << solicitacao.EstacaoLocal
                  << ", tipo \"" << solicitacao.TipoPedido << "\", período "
                  << textoPeriodo(solicitacao.DataInicial, solicitacao.DataFinal) << "\n"
                  << "Pedidos lidos: " << r.carga.pedidos << "\n"
                  << "Linhas de detalhe gravadas: " << r.carga.linhas << "\n"
                  << "Totais: " << r.totais.size() << "\n";
        for (const auto& t : r.totais) {
            std::cout << "  " << t.nomeInsumo << "  " << Decimal(t.qdeTotal).rescaled(-2).toString()
                      << " " << t.unidade.value_or("") << "\n";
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
