// The buying decision of the stock cover: each total beside its register
// row's stock, the days that stock lasts, and what to buy and why.
#include "EstoqueMaterias.h"

#include "Brancos.h"
#include "ComparacaoTexto.h"
#include "Cp1252.h"
#include "QuantidadeExata.h"
#include "Unidades.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace zandoval {

namespace {

// A unit as the purchase names it: the symbols of mass and volume as the
// pharmacy writes them ("mg", "L"), "un", any other as compared ("UI").
std::string unidadeExibida(const std::string& comparada, std::string_view doCadastro)
{
    static const std::map<std::string, std::string> simbolos = {
        {"MCG", "mcg"}, {"MG", "mg"}, {"G", "g"},  {"KG", "kg"},
        {"ML", "ml"},   {"L", "L"},   {"UN", "un"}};
    const auto i = simbolos.find(comparada);
    return i == simbolos.end() ? maiusculasAscii(semBrancos(doCadastro)) : i->second;
}

// Places a purchase needs in the register's unit: a milligram of grams or
// kilograms' thousandth, a millilitre's thousandth of ml and L; none for the
// small units (mcg, mg) and for anything counted.
int casasDaCompra(const std::string& comparada)
{
    return comparada == "G" || comparada == "KG" || comparada == "ML" || comparada == "L" ? 3 : 0;
}

// A quantity as the reasons write it: thousands with ".", decimal comma, at
// most `casas` places and no trailing zeros ("1.250,5").
std::string numeroTexto(const Decimal& v, int casas)
{
    const Decimal r = v.scale < -casas ? v.rescaled(-casas) : v;
    std::string t = r.toString();
    const bool negativo = !t.empty() && t.front() == '-';
    if (negativo) {
        t.erase(0, 1);
    }
    const auto ponto = t.find('.');
    std::string inteira = t.substr(0, ponto);
    std::string fracao = ponto == std::string::npos ? "" : t.substr(ponto + 1);
    for (std::size_t i = inteira.size(); i > 3; i -= 3) {
        inteira.insert(i - 3, ".");
    }
    return (negativo ? "-" : "") + inteira + (fracao.empty() ? "" : "," + fracao);
}

void anotar(std::string& observacao, const std::string& nota)
{
    observacao += (observacao.empty() ? "" : " ") + nota;
}

struct Cadastros
{
    std::map<std::string, const CadastroEstoque*> porCodigo;
    // A name's rows, smallest code first (the register comes by code).
    std::map<std::string, std::vector<const CadastroEstoque*>> porNome;
};

// The stock figures of `linha` from its material's row `c`. Returns the
// total's consumption in the register's unit where the units compare and
// the register has a stock: the total then shares that stock.
std::optional<QuantidadeExata> figurasDoCadastro(LinhaEstoque& linha, const CadastroEstoque& c)
{
    if (materiaControlada(c.controlada)) {
        linha.lista = maiusculasAscii(semBrancos(c.lista));
        if (linha.lista.empty()) {
            linha.lista = "Sem lista";
        }
    }
    if (!c.foraDoAlcance.empty()) {
        std::string valores;
        for (const auto& v : c.foraDoAlcance) {
            valores += (valores.empty() ? "" : ", ") + v;
        }
        anotar(linha.observacao, "Valor do cadastro fora do alcance: " + valores + ".");
    }
    if (!linha.unidade || unidadeComparada(*linha.unidade).empty()) {
        anotar(linha.observacao, "Sem unidade no consumo.");
        return std::nullopt;
    }
    const std::string de = unidadeComparada(c.unidade);
    const std::string para = unidadeComparada(*linha.unidade);
    if (de.empty()) {
        anotar(linha.observacao, "Sem unidade no cadastro do estoque.");
        return std::nullopt;
    }
    const std::optional<int> paraOCadastro = deslocamento(para, de);
    if (!paraOCadastro) {
        anotar(linha.observacao, "Unidade do estoque (" + std::string(semBrancos(c.unidade)) +
                                     ") não se compara com a do consumo (" +
                                     std::string(semBrancos(*linha.unidade)) + ").");
        return std::nullopt;
    }
    if (!c.estoque) {
        if (!c.estoqueForaDoAlcance) {
            anotar(linha.observacao, "Sem estoque atual no cadastro.");
        }
        return std::nullopt;
    }
    try {
        linha.estoque = converterUnidade(*c.estoque, de, para);
        linha.critico = converterUnidade(c.critico, de, para);
        linha.maximo = converterUnidade(c.maximo, de, para);
    } catch (const DecimalForaDoAlcance&) {
        linha.estoque.reset();
        linha.critico.reset();
        linha.maximo.reset();
        anotar(linha.observacao, "Estoque do cadastro grande demais para a unidade do consumo.");
    }
    linha.unidadeCompra = unidadeExibida(de, c.unidade);
    linha.casasCompra = casasDaCompra(de);
    return QuantidadeExata{InteiroExato(linha.consumo.units), linha.consumo.scale + *paraOCadastro};
}

// What one register row's stock gives for the totals that share it.
struct CoberturaDoCadastro
{
    std::optional<Decimal> dias;    // the days of cover, rounded to kCasasCobertura places
    std::int64_t chave = 0;         // the same in units of that place, for the order
    bool abaixoDosDias = false;     // the days shown are fewer than those asked
    bool critico = false;           // at or below the critical level
    bool diasGrandesDemais = false; // the days of cover are beyond any exact number
    bool comprar() const { return critico || abaixoDosDias; }
};

CoberturaDoCadastro coberturaDoCadastro(const CadastroEstoque& c, const QuantidadeExata& consumo,
                                        const std::optional<std::int64_t>& dias, int diasCobertura)
{
    CoberturaDoCadastro r;
    const QuantidadeExata estoque = exata(*c.estoque);
    if (c.critico) {
        const auto [e, k] = alinhadas(estoque, exata(*c.critico));
        r.critico = e <= k;
    }
    if (dias && InteiroExato(0) < consumo.unidades) {
        const auto [e, q] = alinhadas(estoque, consumo);
        // The days in tenths (kCasasCobertura), rounded; the decision is
        // taken on them, as the cell shows them. A stock at or below zero
        // (sold before its purchase was entered) covers no day.
        const std::optional<std::int64_t> decimos =
            c.estoque->units <= 0
                ? std::optional<std::int64_t>(0)
                : InteiroExato::quocienteArredondado(
                      e * InteiroExato(*dias) * InteiroExato::potencia10(kCasasCobertura), q);
        if (decimos) {
            r.chave = *decimos;
            r.dias = Decimal{*decimos, -kCasasCobertura};
            r.abaixoDosDias =
                InteiroExato(*decimos) <
                InteiroExato(diasCobertura) * InteiroExato::potencia10(kCasasCobertura);
        } else {
            r.diasGrandesDemais = true;
        }
    }
    return r;
}

// Why a register row is to be bought, with its figures: "Acaba em 12,5
// dias; abaixo do mínimo de 80 g".
std::string motivoDaCompra(const CadastroEstoque& c, const CoberturaDoCadastro& cobertura,
                           const std::string& unidade, int casas)
{
    std::string motivo;
    if (c.estoque->units <= 0) {
        motivo = "sem estoque";
    } else {
        if (cobertura.abaixoDosDias) {
            const std::string d = numeroTexto(*cobertura.dias, kCasasCobertura);
            motivo = "acaba em " + d + (d == "1" ? " dia" : " dias");
        }
        if (cobertura.critico) {
            const auto [e, k] = alinhadas(exata(*c.estoque), exata(*c.critico));
            const bool igual = e == k;
            motivo += std::string(motivo.empty() ? "" : "; ") +
                      (igual ? "no mínimo de " : "abaixo do mínimo de ") +
                      numeroTexto(*c.critico, casas) + " " + unidade;
        }
    }
    if (!motivo.empty()) {
        motivo[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(motivo[0])));
    }
    return motivo;
}

// "Comprar" of a register row to buy: its maximum less its stock, never
// below zero, in its unit. Returns whether it set it (the note says why not).
bool compra(LinhaEstoque& linha, const CadastroEstoque& c)
{
    if (!c.maximo) {
        // A maximum out of range has its own note already.
        if (!c.maximoForaDoAlcance) {
            anotar(linha.observacao, "Sem estoque máximo no cadastro.");
        }
        return false;
    }
    // A maximum of zero is one never filled in: buying "up to nothing" would
    // say that nothing is needed.
    if (c.maximo->units == 0) {
        anotar(linha.observacao, "Estoque máximo zero no cadastro.");
        return false;
    }
    const auto [m, e] = alinhadas(exata(*c.maximo), exata(*c.estoque));
    const std::optional<std::int64_t> falta = (e < m ? m - e : InteiroExato(0)).int64();
    try {
        if (!falta) {
            throw DecimalForaDoAlcance("compra");
        }
        const int escala = std::min(c.maximo->scale, c.estoque->scale);
        const Decimal d{*falta, escala};
        linha.comprar = escala < -linha.casasCompra ? d.rescaled(-linha.casasCompra) : d;
        return true;
    } catch (const DecimalForaDoAlcance&) {
        anotar(linha.observacao,
               "Estoque máximo menos o atual grande demais para calcular a compra.");
        return false;
    }
}

} // namespace

bool materiaControlada(const std::string& controlada)
{
    const std::string c = unidadeComparada(controlada);
    return c == "S" || c == "SIM";
}

std::optional<int> lerDiasCobertura(const std::string& texto)
{
    int dias = 0;
    const char* fim = texto.data() + texto.size();
    const auto [p, ec] = std::from_chars(texto.data(), fim, dias);
    if (texto.empty() || texto.front() == '-' || ec != std::errc() || p != fim || dias <= 0) {
        return std::nullopt;
    }
    return dias;
}

std::optional<std::int64_t> diasNoPeriodo(const std::optional<Date>& inicio,
                                          const std::optional<Date>& fim)
{
    if (!inicio || !fim || !inicio->ok() || !fim->ok()) {
        return std::nullopt;
    }
    const auto dias = (std::chrono::sys_days(*fim) - std::chrono::sys_days(*inicio)).count() + 1;
    if (dias <= 0) {
        return std::nullopt;
    }
    return dias;
}

std::optional<std::int64_t> diasDaMedia(const std::optional<Date>& inicio,
                                        const std::optional<Date>& fim, const Timestamp& lidoEm)
{
    if (fim && fim->ok() && lidoEm.date.ok() && lidoEm.date < *fim) {
        return diasNoPeriodo(inicio, lidoEm.date);
    }
    return diasNoPeriodo(inicio, fim);
}

std::vector<LinhaEstoque> coberturaDoEstoque(const std::vector<TotalConsumo>& totais,
                                             const EstoqueLido& estoque,
                                             const std::optional<Date>& inicio,
                                             const std::optional<Date>& fim, int diasCobertura)
{
    Cadastros cadastros;
    for (const auto& m : estoque.materias) {
        cadastros.porCodigo.emplace(m.codigo, &m);
        cadastros.porNome[m.nome].push_back(&m);
    }
    const std::optional<std::int64_t> dias = diasDaMedia(inicio, fim, estoque.lidoEm);

    std::vector<LinhaEstoque> linhas;
    linhas.reserve(totais.size());
    // The register row whose stock each total shares (none where the units do
    // not compare or the register has no stock), and what the totals of each
    // such row consumed in its unit.
    std::vector<const CadastroEstoque*> cadastroDa(totais.size(), nullptr);
    std::map<const CadastroEstoque*, QuantidadeExata> consumoDo;
    for (const auto& t : totais) {
        LinhaEstoque l;
        l.materia = t.nomeInsumo;
        l.unidade = t.unidade;
        l.consumo = t.qdeTotal;
        l.dias = dias;
        const CadastroEstoque* c = nullptr;
        if (const auto i = cadastros.porCodigo.find(t.codigoInsumo);
            !t.codigoInsumo.empty() && i != cadastros.porCodigo.end()) {
            c = i->second;
        } else if (const auto n = cadastros.porNome.find(t.nomeInsumo);
                   n != cadastros.porNome.end()) {
            c = n->second.front();
            if (!t.codigoInsumo.empty()) {
                anotar(l.observacao,
                       "Código " + t.codigoInsumo + " não está no cadastro; encontrada pelo nome.");
            }
            if (n->second.size() > 1) {
                anotar(l.observacao, std::to_string(n->second.size()) +
                                         " cadastros com este nome; usado o de código " +
                                         c->codigo + ".");
            }
        }
        if (c) {
            if (const std::optional<QuantidadeExata> consumo = figurasDoCadastro(l, *c)) {
                cadastroDa[linhas.size()] = c;
                const auto [i, novo] = consumoDo.try_emplace(c, *consumo);
                if (!novo) {
                    i->second = somada(i->second, *consumo);
                }
            }
        } else {
            anotar(l.observacao, "Matéria prima não encontrada no cadastro.");
        }
        linhas.push_back(std::move(l));
    }

    std::map<const CadastroEstoque*, CoberturaDoCadastro> coberturaDo;
    for (const auto& [c, consumo] : consumoDo) {
        coberturaDo.emplace(c, coberturaDoCadastro(*c, consumo, dias, diasCobertura));
    }
    std::vector<std::int64_t> chave(linhas.size(), 0);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        LinhaEstoque& l = linhas[i];
        if (!l.estoque) {
            continue;
        }
        if (l.dias) {
            l.mediaPorDia = l.consumo.toDouble() / static_cast<double>(*l.dias);
        }
        const CoberturaDoCadastro& c = coberturaDo.at(cadastroDa[i]);
        l.cobertura = c.dias;
        l.aComprar = c.comprar();
        chave[i] = c.chave;
        if (c.diasGrandesDemais) {
            anotar(l.observacao, "Valores grandes demais para calcular os dias de cobertura.");
        }
    }

    // What to buy first, fewest days first, then what to buy for its
    // critical level alone; the others the same way; then the rows without
    // stock figures.
    std::vector<std::size_t> ordem(linhas.size());
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        ordem[i] = i;
    }
    const auto grupo = [&](std::size_t i) {
        const LinhaEstoque& l = linhas[i];
        if (!l.estoque) {
            return 4;
        }
        return (l.aComprar ? 0 : 2) + (l.cobertura ? 0 : 1);
    };
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        const int ga = grupo(a), gb = grupo(b);
        if (ga != gb) {
            return ga < gb;
        }
        return (ga == 0 || ga == 2) && chave[a] < chave[b];
    });

    // A total as the notes name it: "Mentol (mg)".
    const auto rotulo = [&](std::size_t i) {
        return "«" + linhas[i].materia + " (" + std::string(semBrancos(*linhas[i].unidade)) + ")»";
    };
    // The other totals of each register row, in the sheet's order.
    std::map<const CadastroEstoque*, std::vector<std::size_t>> totaisDo;
    for (const std::size_t i : ordem) {
        if (linhas[i].estoque) {
            totaisDo[cadastroDa[i]].push_back(i);
        }
    }

    // What to buy, once for each register row: on the first of its totals in
    // the sheet's order, whose note names the others whose consumption its
    // days of cover count.
    std::vector<LinhaEstoque> ordenadas;
    ordenadas.reserve(linhas.size());
    struct Compra
    {
        std::string linha; // as rotulo names it (the row itself is moved on)
        bool indicada;
    };
    std::map<const CadastroEstoque*, Compra> compradoNa;
    for (const std::size_t i : ordem) {
        LinhaEstoque& l = linhas[i];
        if (l.estoque) {
            const CadastroEstoque* c = cadastroDa[i];
            const CoberturaDoCadastro& cobertura = coberturaDo.at(c);
            if (const auto j = compradoNa.find(c); j != compradoNa.end()) {
                anotar(l.observacao, "Mesmo cadastro da linha " + j->second.linha +
                                         (j->second.indicada ? ": compra indicada lá."
                                                             : ": veja a observação de lá."));
            } else {
                const std::vector<std::size_t>& mesmoCadastro = totaisDo.at(c);
                if (mesmoCadastro.size() > 1) {
                    std::string outras;
                    for (std::size_t k = 1; k < mesmoCadastro.size(); ++k) {
                        outras += (outras.empty() ? "" : ", ") + rotulo(mesmoCadastro[k]);
                    }
                    anotar(l.observacao,
                           "Cobertura calculada com o consumo das linhas do mesmo cadastro: " +
                               outras + ".");
                }
                bool indicada = true;
                if (cobertura.comprar()) {
                    l.motivo = motivoDaCompra(*c, cobertura, l.unidadeCompra, l.casasCompra);
                    indicada = compra(l, *c);
                } else {
                    l.comprar = Decimal{0, 0};
                }
                compradoNa.emplace(c, Compra{rotulo(i), indicada});
            }
        }
        ordenadas.push_back(std::move(l));
    }
    return ordenadas;
}

} // namespace zandoval
