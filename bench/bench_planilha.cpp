// The spreadsheet export of a large month: time and peak memory.
//
//   bench_planilha --servidor 127.0.0.1/PORT --gerar
//       writes 20,000 detail rows for station 01 and 80,000 for station 02
//   bench_planilha --servidor 127.0.0.1/PORT --estacao NN
//       writes that station's workbook (detail read from the server) and CSV
//   bench_planilha --sintetico N [--manter ARQUIVO.xlsx]
//       the workbook alone, with N detail rows made up on the fly (and kept:
//       the picture in docs/ comes from it)
//
// Each run prints the rows, the median of three writes, the file's size and
// the process's peak memory before and after writing; bench/run runs one
// process per size, so the peaks compare. Then what the sheet "Estoque" adds:
// the workbook written without it and with it, in pairs (each first in every
// other pair), the medians and the median of the pairs' ratios, and the same
// without the detail rows (the sheet's own cost). On the server
// its register is read from COMPONEN (the run's materials among 5,000 others);
// made up, the register is handed over from memory.
#include "BulkInsert.h"
#include "Connection.h"
#include "DetalheConsumo.h"
#include "Mediana.h"
#include "ParamRelatorio.h"
#include "Planilha.h"
#include "TestServer.h"
#include "Transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sys/resource.h>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
using Relogio = steady_clock;
namespace fs = std::filesystem;

namespace {

const char* const kSuite = "C:\\quindale\\dados\\quindale.bd";
const char* const kLoja = "11222333000181";

// Materials of a compounding pharmacy, with the unit they are counted in.
const std::pair<const char*, const char*> kMateriasUnidades[] = {
    {"Ácido Ascórbico", "g"},
    {"Ácido Glicólico", "ml"},
    {"Ácido Hialurônico", "g"},
    {"Ácido Kójico", "g"},
    {"Água Purificada", "ml"},
    {"Alantoína", "g"},
    {"Base Creme Lanette", "g"},
    {"Biotina", "g"},
    {"Cafeína Anidra", "g"},
    {"Cápsula Gelatinosa nº 0", "un"},
    {"Cápsula Gelatinosa nº 1", "un"},
    {"Citrato de Magnésio", "g"},
    {"Coenzima Q10", "g"},
    {"Colágeno Hidrolisado", "g"},
    {"Creatina", "g"},
    {"Dexpantenol", "g"},
    {"Essência de Laranja", "ml"},
    {"Extrato de Ginkgo Biloba", "g"},
    {"Finasterida", "g"},
    {"Glicerina", "ml"},
    {"Hidroquinona", "g"},
    {"Loção Cremosa Base", "ml"},
    {"Melatonina", "g"},
    {"Metilcobalamina", "g"},
    {"Minoxidil", "g"},
    {"Óleo de Amêndoas D'Ávila", "ml"},
    {"Óleo de Rosa Mosqueta", "ml"},
    {"Ômega 3", "g"},
    {"Pantotenato de Cálcio", "g"},
    {"Picolinato de Cromo", "g"},
    {"Propilenoglicol", "ml"},
    {"Resveratrol", "g"},
    {"Sachê", "un"},
    {"Shampoo Base", "ml"},
    {"Silimarina", "g"},
    {"Tampa Flip-Top", "un"},
    {"Ureia", "g"},
    {"Vitamina D3", "g"},
    {"Vitamina E Oleosa", "ml"},
    {"Xarope Simples", "ml"},
    {"Zinco Quelato", "g"},
    {"Frasco 100 ml", "un"},
};
constexpr int kMaterias = static_cast<int>(std::size(kMateriasUnidades));

long picoKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

std::string materia(int i)
{
    return kMateriasUnidades[i % kMaterias].first;
}

const char* unidade(int i)
{
    return kMateriasUnidades[i % kMaterias].second;
}

LinhaDetalhe linhaSintetica(int n)
{
    LinhaDetalhe l;
    l.pedido = "01." + std::to_string(1000 + n / 12);
    l.formula = n % 3 + 1;
    l.data = Date{year{2008}, month{3}, day{static_cast<unsigned>(n % 31 + 1)}};
    l.materia = materia(n % kMaterias);
    l.qdePorUnidade = Decimal{4'167 + n % 1000, -6};
    l.unidade = unidade(n % kMaterias);
    l.unidadeFarmaceutica = "cap";
    l.qdeUnidadesFarmaceuticas = Decimal{60, 0};
    l.qdeTotal = Decimal{(4'167 + n % 1000) * 60, -6};
    l.cnpjFornecedor = "61412110000155";
    l.lote = "LOTE-2008-" + std::to_string(n % 97);
    return l;
}

// The register's row of a material: stock, critical level and maximum in the
// unit the suite writes ("G", "ML", "UN"), some of them controlled.
Value unidadeCadastro(int i)
{
    std::string u = unidade(i);
    std::transform(u.begin(), u.end(), u.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return u;
}

CadastroEstoque cadastro(int i)
{
    CadastroEstoque c;
    c.codigo = "MP" + std::to_string(i);
    c.nome = materia(i);
    c.unidade = unidadeCadastro(i).asString();
    c.estoque = Decimal{(i * 37 % 23 + 1) * 25, 0};
    c.critico = Decimal{100, 0};
    c.maximo = Decimal{1000, 0};
    c.controlada = i % 7 ? "NAO" : "SIM";
    c.lista = i % 7 ? "" : "C1";
    return c;
}

void gerar(Connection& c)
{
    Transaction t(c);
    t.execute("delete from COMPONEN");
    BulkInsert componen(t, "COMPONEN",
                        {"CODIGO", "COMPONENTE", "UNID", "CONTROLADA", "LISTA", "QDEESTOQUE",
                         "ESTOQUECRITICO", "ESTOQUEMAXIMO"});
    for (int i = 0; i < kMaterias; ++i) {
        const CadastroEstoque m = cadastro(i);
        componen.add({m.codigo, m.nome, m.unidade, m.controlada, m.lista, m.estoque->toDouble(),
                      m.critico->toDouble(), m.maximo->toDouble()});
    }
    // A pharmacy's register holds far more materials than a month uses.
    for (int i = 0; i < 5'000; ++i) {
        componen.add({"R" + std::to_string(i), "Cadastro " + std::to_string(i), "G", "NAO", "",
                      10.0, 1.0, 100.0});
    }
    componen.flush();
    t.execute("delete from RP_VENDAMP");
    BulkInsert escrita(t, "RP_VENDAMP",
                       {"CODIGOVENDA", "CNPJ", "ESTLOCAL", "PERIODO", "PEDIDO", "FORMULA",
                        "CODIGOINSUMO", "NOMEINSUMO", "DATAVENDA", "NOMEPACIENTE", "NUMLOTE",
                        "CNPJFORNECEDOR", "QDEPORUNID", "UNIDADEDEMEDIDA", "UNIDFARMAC",
                        "QDEUNIDFARMAC", "QDETOTAL"});
    std::int64_t codigo = 0;
    for (const auto& [estacao, linhas] : {std::pair{"01", 20'000}, std::pair{"02", 80'000}}) {
        for (int n = 0; n < linhas; ++n) {
            const LinhaDetalhe l = linhaSintetica(n);
            escrita.add({++codigo, kLoja, estacao, "01/03/08 a 31/03/08", l.pedido, *l.formula,
                         "MP" + std::to_string(n % kMaterias), l.materia, *l.data, "José Antônio",
                         l.lote, l.cnpjFornecedor, *l.qdePorUnidade, l.unidade,
                         l.unidadeFarmaceutica, *l.qdeUnidadesFarmaceuticas, *l.qdeTotal});
        }
    }
    escrita.flush();
    t.commit();
}

std::vector<TotalConsumo> totais(Connection& c, const std::string& estacao)
{
    std::vector<TotalConsumo> r;
    const RowSet s = queryDirect(
        c,
        "select NOMEINSUMO, min(UNIDADEDEMEDIDA), sum(QDETOTAL), min(CODIGOINSUMO) from "
        "RP_VENDAMP where CNPJ = ? "
        "and ESTLOCAL = ? group by NOMEINSUMO order by NOMEINSUMO",
        {kLoja, estacao});
    for (const auto& l : s.rows) {
        TotalConsumo t;
        t.nomeInsumo = l[0].asString();
        t.unidade = l[1].asString();
        t.qdeTotal = l[2].asDecimal(-6);
        t.codigoInsumo = l[3].asString();
        r.push_back(std::move(t));
    }
    return r;
}

// Three writes of the file; the median in seconds.
double medir(void (*gravar)(const DadosPlanilha&, const fs::path&), const DadosPlanilha& dados,
             const fs::path& arquivo)
{
    std::vector<double> s;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Relogio::now();
        gravar(dados, arquivo);
        s.push_back(duration<double>(Relogio::now() - t0).count());
    }
    return mediana(s);
}

// The workbook without the sheet "Estoque" and with it, `pares` pairs, each
// first in every other pair: the medians and the median of the ratios.
struct CustoEstoque
{
    double sem, com, razao;
};

CustoEstoque medirEstoque(DadosPlanilha dados, const fs::path& arquivo, int pares)
{
    const auto estoque = dados.estoque;
    std::vector<double> sem, com, razoes;
    for (int i = 0; i < pares; ++i) {
        double s[2] = {};
        for (int k = 0; k < 2; ++k) {
            const bool comEstoque = (i + k) % 2 == 1;
            dados.estoque = comEstoque ? estoque : nullptr;
            const auto t0 = Relogio::now();
            gravarXlsx(dados, arquivo);
            s[comEstoque ? 1 : 0] = duration<double>(Relogio::now() - t0).count();
        }
        sem.push_back(s[0]);
        com.push_back(s[1]);
        razoes.push_back(s[1] / s[0]);
    }
    return {mediana(sem), mediana(com), mediana(razoes)};
}

} // namespace

int main(int argc, char** argv)
{
    std::string servidor, estacao;
    long sintetico = -1;
    bool gerarDados = false;
    std::string manter;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--servidor" && i + 1 < argc) {
            servidor = argv[++i];
        } else if (a == "--estacao" && i + 1 < argc) {
            estacao = argv[++i];
        } else if (a == "--sintetico" && i + 1 < argc) {
            sintetico = std::stol(argv[++i]);
        } else if (a == "--manter" && i + 1 < argc) {
            manter = argv[++i];
        } else if (a == "--gerar") {
            gerarDados = true;
        } else {
            std::cerr << "uso: bench_planilha --servidor HOST/PORTA (--gerar | --estacao NN)\n"
                         "       bench_planilha --sintetico LINHAS [--manter ARQUIVO.xlsx]\n";
            return 2;
        }
    }

    const fs::path pasta = fs::temp_directory_path();
    DadosPlanilha dados;
    dados.cnpjLoja = kLoja;
    dados.inicio = year{2008} / 3 / 1;
    dados.fim = year{2008} / 3 / 31;
    dados.emissao = year{2008} / 4 / 5;
    std::unique_ptr<ScratchDatabase> banco;
    std::unique_ptr<Connection> conexao;
    ParamRelatorio param;
    param.CNPJLoja = kLoja;
    param.TipoPedido = kTipoPedidoPadrao;
    dados.loja = textoDaLoja("Farmácia de Manipulação Fórmula Certa", param);
    std::uint64_t linhas = 0;

    if (sintetico >= 0) {
        for (int i = 0; i < kMaterias; ++i) {
            TotalConsumo t;
            t.nomeInsumo = materia(i);
            t.unidade = unidade(i);
            t.qdeTotal = Decimal{(i * 7'919 % 997 + 3) * 1'234'567, -6};
            dados.totais.push_back(std::move(t));
        }
        dados.estoque = [](const std::vector<TotalConsumo>&) {
            EstoqueLido e;
            for (int i = 0; i < kMaterias; ++i) {
                e.materias.push_back(cadastro(i));
            }
            return e;
        };
        dados.detalhe = [&](const VisitaDetalhe& v) {
            linhas = 0;
            for (long n = 0; n < sintetico; ++n) {
                v(linhaSintetica(static_cast<int>(n)));
                ++linhas;
            }
        };
        estacao = "sintetico";
    } else if (!servidor.empty()) {
        const std::string caminho = servidor + ":" + kSuite;
        if (gerarDados) {
            banco = ScratchDatabase::at(caminho, ScratchDatabase::Schema::Suite);
            Connection c(banco->suiteSettings());
            gerar(c);
            // The database stays for the runs that follow (bench/run stops the
            // server at the end): it is not dropped.
            static_cast<void>(banco.release());
            std::printf("RP_VENDAMP: 20000 linhas na estação 01, 80000 na estação 02\n");
            return 0;
        }
        ConnectionSettings s = ConnectionSettings::suiteDatabase();
        s.database = caminho;
        conexao = std::make_unique<Connection>(s);
        param.EstacaoLocal = estacao;
        dados.totais = totais(*conexao, estacao);
        dados.estoque = [&](const std::vector<TotalConsumo>& t) { return lerEstoque(*conexao, t); };
        dados.detalhe = [&](const VisitaDetalhe& v) {
            linhas = lerDetalheConsumo(*conexao, param, v);
        };
    } else {
        std::cerr << "falta --servidor ou --sintetico\n";
        return 2;
    }

    const fs::path xlsx = pasta / ("bench_planilha_" + estacao + ".xlsx");
    const fs::path csv = pasta / ("bench_planilha_" + estacao + ".csv");
    const long antes = picoKb();
    DadosPlanilha semEstoque = dados;
    semEstoque.estoque = nullptr;
    const double sx = medir(gravarXlsx, semEstoque, xlsx);
    const long depois = picoKb();
    const double sc = medir(gravarCsv, dados, csv);
    std::printf("%-10s %8llu linhas  xlsx %6.2f s (%5.1f MB)  csv %6.3f s  pico de memória "
                "antes %6.1f MB, depois %6.1f MB (+%.1f MB)\n",
                estacao.c_str(), static_cast<unsigned long long>(linhas), sx,
                static_cast<double>(fs::file_size(xlsx)) / 1e6, sc,
                static_cast<double>(antes) / 1024, static_cast<double>(depois) / 1024,
                static_cast<double>(depois - antes) / 1024);
    const CustoEstoque e = medirEstoque(dados, xlsx, 5);
    std::printf("%-10s aba Estoque: xlsx sem %6.3f s, com %6.3f s (+%.3f s), razão com/sem %.3f "
                "(mediana de 5 pares)\n",
                estacao.c_str(), e.sem, e.com, e.com - e.sem, e.razao);
    // The same without the detail rows: what is left is the sheet's own cost
    // (the register's read included), clear of the detail's noise.
    DadosPlanilha semDetalhe = dados;
    semDetalhe.detalhe = nullptr;
    const CustoEstoque so = medirEstoque(semDetalhe, xlsx, 5);
    std::printf("%-10s aba Estoque sem o detalhe: xlsx sem %6.3f s, com %6.3f s (+%.3f s)\n",
                estacao.c_str(), so.sem, so.com, so.com - so.sem);
    if (!manter.empty()) {
        fs::copy_file(xlsx, manter, fs::copy_options::overwrite_existing);
    }
    fs::remove(xlsx);
    fs::remove(csv);
    return 0;
}
