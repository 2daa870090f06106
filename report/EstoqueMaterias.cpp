#include "EstoqueMaterias.h"

#include "Cp1252.h"
#include "RegrasQuantidade.h"
#include "Statement.h"
#include "Transaction.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace zandoval {

namespace {

const char* const kCadastro =
    "select CODIGO, COMPONENTE, UNID, CONTROLADA, LISTA, QDEESTOQUE, ESTOQUECRITICO, "
    "ESTOQUEMAXIMO from COMPONEN order by CODIGO";

// QDEESTOQUE, ESTOQUECRITICO and ESTOQUEMAXIMO are DOUBLE PRECISION. They are
// taken to six decimal places (the places of the totals) through the value's
// shortest decimal form, as the quantities of the formulas are
// (regras::seisCasas): 0.1 g stays 0.1 g, not 0.1000000000000000055. NULL is
// no figure, never zero. A value beyond six places' range (1E15) is no figure
// either, and `m` keeps it for the note, so that one row of the register
// never stops the workbook.
std::optional<Decimal> quantidade(const Value& v, const char* nome, CadastroEstoque& m)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    try {
        return regras::seisCasas(v.asDouble());
    } catch (const DecimalForaDoAlcance&) {
        // With the decimal comma, as every figure the user reads.
        std::string valor = formatarReal(v.asDouble());
        std::replace(valor.begin(), valor.end(), '.', ',');
        m.foraDoAlcance.push_back(std::string(nome) + " " + valor);
        return std::nullopt;
    }
}

// A unit (or a code) as the suite writes it, without its surrounding blanks
// (spaces or tabs, as typed into the register).
std::string_view semBrancos(std::string_view u)
{
    const auto branco = [](char c) { return c == ' ' || c == '\t'; };
    while (!u.empty() && branco(u.front())) {
        u.remove_prefix(1);
    }
    while (!u.empty() && branco(u.back())) {
        u.remove_suffix(1);
    }
    return u;
}

// A unit as compared: without regard to case or surrounding blanks.
std::string unidadeComparada(std::string_view u)
{
    return maiusculasAscii(semBrancos(u));
}

// The units a stock converts between: a kind (mass, volume) and the power
// of ten of the kind's base unit (the gram, the millilitre) that one of them is.
struct UnidadeMedida
{
    const char* nome;
    int grandeza;
    int expoente;
};
constexpr UnidadeMedida kUnidadesMedida[] = {
    {"MCG", 0, -6}, {"MG", 0, -3}, {"G", 0, 0}, {"KG", 0, 3}, {"ML", 1, 0}, {"L", 1, 3},
};

const UnidadeMedida* unidadeMedida(const std::string& normal)
{
    for (const auto& u : kUnidadesMedida) {
        if (normal == u.nome) {
            return &u;
        }
    }
    return nullptr;
}

// The power of ten by which a quantity in `de` becomes one in `para`; none
// when the units do not compare.
std::optional<int> deslocamento(const std::string& de, const std::string& para)
{
    if (de == para) {
        return 0;
    }
    const UnidadeMedida* a = unidadeMedida(de);
    const UnidadeMedida* b = unidadeMedida(para);
    if (!a || !b || a->grandeza != b->grandeza) {
        return std::nullopt;
    }
    return a->expoente - b->expoente;
}

// `v` in `de` as a quantity in `para`, exactly: the factors are powers of
// ten, so the conversion moves the decimal point. None when the units do not
// compare. Throws DecimalForaDoAlcance when the result does not fit.
std::optional<Decimal> converter(const Decimal& v, const std::string& de, const std::string& para)
{
    const std::optional<int> d = deslocamento(de, para);
    if (!d) {
        return std::nullopt;
    }
    if (*d <= 0) {
        return Decimal{v.units, v.scale + *d};
    }
    return Decimal{v.rescaled(v.scale - *d).units, v.scale};
}

std::optional<Decimal> convertido(const std::optional<Decimal>& v, const std::string& de,
                                  const std::string& para)
{
    return v ? converter(*v, de, para) : std::nullopt;
}

// The products and sums of the days of cover need more than 64 bits: a
// stock of six places times the days, against a consumption converted to
// a smaller unit.
__extension__ typedef __int128 Largo;

Largo vezes(Largo a, Largo b)
{
    Largo r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        throw DecimalForaDoAlcance("produto");
    }
    return r;
}

Largo mais(Largo a, Largo b)
{
    Largo r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        throw DecimalForaDoAlcance("soma");
    }
    return r;
}

Largo potencia10(int n)
{
    Largo r = 1;
    for (int i = 0; i < n; ++i) {
        r = vezes(r, 10);
    }
    return r;
}

// An exact quantity, unidades × 10^expoente, with any exponent: a quantity
// converted to a larger unit (mg to kg) keeps every digit.
struct Exata
{
    Largo unidades = 0;
    int expoente = 0;
};

Exata exata(const Decimal& d)
{
    return {d.units, d.scale};
}

// The two quantities' units at the finer of their exponents.
std::pair<Largo, Largo> alinhadas(const Exata& a, const Exata& b)
{
    const int e = std::min(a.expoente, b.expoente);
    return {vezes(a.unidades, potencia10(a.expoente - e)),
            vezes(b.unidades, potencia10(b.expoente - e))};
}

Exata somada(const Exata& a, const Exata& b)
{
    const auto [x, y] = alinhadas(a, b);
    return {mais(x, y), std::min(a.expoente, b.expoente)};
}

// Units at a scale of zero or less as a Decimal; throws DecimalForaDoAlcance
// when they do not fit in 64 bits.
Decimal decimal(Largo unidades, int escala)
{
    if (unidades > std::numeric_limits<std::int64_t>::max() ||
        unidades < std::numeric_limits<std::int64_t>::min()) {
        throw DecimalForaDoAlcance("decimal");
    }
    return {static_cast<std::int64_t>(unidades), escala};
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
std::optional<Exata> figurasDoCadastro(LinhaEstoque& linha, const CadastroEstoque& c)
{
    if (materiaControlada(c.controlada)) {
        linha.lista = unidadeComparada(c.lista);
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
        linha.estoque = converter(*c.estoque, de, para);
        linha.critico = convertido(c.critico, de, para);
        linha.maximo = convertido(c.maximo, de, para);
    } catch (const DecimalForaDoAlcance&) {
        linha.estoque.reset();
        linha.critico.reset();
        linha.maximo.reset();
        anotar(linha.observacao, "Estoque do cadastro grande demais para a unidade do consumo.");
    }
    return Exata{linha.consumo.units, linha.consumo.scale + *paraOCadastro};
}

// What one register row's stock gives for the totals that share it.
struct CoberturaDoCadastro
{
    std::optional<Decimal> dias; // the days of cover, cut to kCasasCobertura places
    Largo chave = 0;             // the days of cover to six places, for the order
    bool comprar = false;        // at or below the critical level, or under the days asked
    bool calculada = true;       // false where the decision's figures are beyond any exact number
    bool diasGrandesDemais = false; // the days of cover alone are beyond any exact number
};

CoberturaDoCadastro coberturaDoCadastro(const CadastroEstoque& c,
                                        const std::optional<Exata>& consumo,
                                        const std::optional<std::int64_t>& dias,
                                        int diasCobertura)
{
    CoberturaDoCadastro r;
    if (!consumo) {
        r.calculada = false;
        return r;
    }
    const Exata estoque = exata(*c.estoque);
    const bool comDias = dias && consumo->unidades > 0;
    // Whether to buy first: a figure of days too large to show does not
    // take the decision with it.
    try {
        bool abaixo = false;
        if (comDias) {
            const auto [e, q] = alinhadas(estoque, *consumo);
            abaixo = vezes(e, *dias) < vezes(q, diasCobertura);
        }
        bool critico = false;
        if (c.critico) {
            const auto [e, k] = alinhadas(estoque, exata(*c.critico));
            critico = e <= k;
        }
        r.comprar = critico || abaixo;
    } catch (const DecimalForaDoAlcance&) {
        r.calculada = false;
        return r;
    }
    if (comDias) {
        try {
            const auto [e, q] = alinhadas(estoque, *consumo);
            // Integer division cuts towards zero: the cell's figure is below a
            // whole number of days exactly when the quotient is.
            r.chave = vezes(vezes(e, *dias), potencia10(6)) / q;
            r.dias = decimal(r.chave / potencia10(6 - kCasasCobertura), -kCasasCobertura);
        } catch (const DecimalForaDoAlcance&) {
            r.dias.reset();
            r.chave = 0;
            r.diasGrandesDemais = true;
        }
    }
    return r;
}

// "Comprar" of a total to buy: its maximum less its stock, never below zero.
// Returns whether it set it (the note says why not).
bool compra(LinhaEstoque& linha, const CadastroEstoque& c)
{
    if (!linha.maximo) {
        // A maximum out of range has its own note already.
        if (!c.maximoForaDoAlcance) {
            anotar(linha.observacao, "Sem estoque máximo no cadastro.");
        }
        return false;
    }
    // A maximum of zero is one never filled in: buying "up to nothing" would
    // say that nothing is needed.
    if (linha.maximo->units == 0) {
        anotar(linha.observacao, "Estoque máximo zero no cadastro.");
        return false;
    }
    try {
        const auto [m, e] = alinhadas(exata(*linha.maximo), exata(*linha.estoque));
        const int escala = std::min(linha.maximo->scale, linha.estoque->scale);
        // A stock above its maximum needs nothing.
        linha.comprar = decimal(std::max<Largo>(m - e, 0), escala);
        return true;
    } catch (const DecimalForaDoAlcance&) {
        anotar(linha.observacao, "Estoque máximo menos o atual grande demais para calcular a compra.");
        return false;
    }
}

} // namespace

bool materiaControlada(const std::string& controlada)
{
    const std::string c = unidadeComparada(controlada);
    return c == "S" || c == "SIM";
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

EstoqueLido lerEstoque(Connection& suite, const std::vector<TotalConsumo>& totais)
{
    std::set<std::string> codigos, nomes;
    for (const auto& t : totais) {
        if (!t.codigoInsumo.empty()) {
            codigos.insert(t.codigoInsumo);
        }
        nomes.insert(t.nomeInsumo);
    }
    EstoqueLido lido;
    Transaction t(suite);
    Statement consulta(t, kCadastro);
    lido.lidoEm = agoraLocal();
    consulta.open(t);
    const ColumnNames& c = *consulta.columnNames();
    const std::size_t cCodigo = c.at("CODIGO"), cNome = c.at("COMPONENTE"), cUnidade = c.at("UNID"),
                      cControlada = c.at("CONTROLADA"), cLista = c.at("LISTA"),
                      cEstoque = c.at("QDEESTOQUE"), cCritico = c.at("ESTOQUECRITICO"),
                      cMaximo = c.at("ESTOQUEMAXIMO");
    while (consulta.fetch()) {
        const Row& r = consulta.row();
        CadastroEstoque m;
        m.codigo = r[cCodigo].asString();
        m.nome = r[cNome].asString();
        if (!codigos.count(m.codigo) && !nomes.count(m.nome)) {
            continue;
        }
        m.unidade = r[cUnidade].asString();
        m.controlada = r[cControlada].asString();
        m.lista = r[cLista].asString();
        m.estoque = quantidade(r[cEstoque], "estoque atual", m);
        m.estoqueForaDoAlcance = !m.foraDoAlcance.empty();
        m.critico = quantidade(r[cCritico], "estoque crítico", m);
        const std::size_t antesDoMaximo = m.foraDoAlcance.size();
        m.maximo = quantidade(r[cMaximo], "estoque máximo", m);
        m.maximoForaDoAlcance = m.foraDoAlcance.size() > antesDoMaximo;
        lido.materias.push_back(std::move(m));
    }
    consulta.close();
    t.commit();
    return lido;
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
    // (None where the sum is beyond any exact number.)
    std::map<const CadastroEstoque*, std::optional<Exata>> consumoDo;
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
            if (const std::optional<Exata> consumo = figurasDoCadastro(l, *c)) {
                cadastroDa[linhas.size()] = c;
                const auto [i, novo] = consumoDo.try_emplace(c, *consumo);
                if (!novo && i->second) {
                    try {
                        i->second = somada(*i->second, *consumo);
                    } catch (const DecimalForaDoAlcance&) {
                        i->second.reset();
                    }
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
    std::vector<Largo> chave(linhas.size(), 0);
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
        chave[i] = c.chave;
        if (!c.calculada || c.diasGrandesDemais) {
            anotar(l.observacao, "Valores grandes demais para calcular os dias de cobertura.");
        }
    }

    // Fewest days first; then the stock that lasts however long; then the
    // rows without stock figures.
    std::vector<std::size_t> ordem(linhas.size());
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        ordem[i] = i;
    }
    const auto grupo = [&](std::size_t i) {
        return linhas[i].cobertura ? 0 : linhas[i].estoque ? 1 : 2;
    };
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        const int ga = grupo(a), gb = grupo(b);
        if (ga != gb) {
            return ga < gb;
        }
        return ga == 0 && chave[a] < chave[b];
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
                bool indicada = false;
                if (cobertura.calculada && !cobertura.comprar) {
                    l.comprar = Decimal{0, 0};
                    indicada = true;
                } else if (cobertura.calculada) {
                    indicada = compra(l, *c);
                }
                compradoNa.emplace(c, Compra{rotulo(i), indicada});
            }
        }
        ordenadas.push_back(std::move(l));
    }
    return ordenadas;
}

} // namespace zandoval
