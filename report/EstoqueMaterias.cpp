#include "EstoqueMaterias.h"

#include "RegrasQuantidade.h"
#include "Statement.h"
#include "Transaction.h"

#include <algorithm>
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
// no figure, never zero.
std::optional<Decimal> quantidade(const Value& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return regras::seisCasas(v.asDouble());
}

// A unit (or a code) as the suite writes it, compared without regard to case
// or surrounding blanks.
std::string maiusculasSemBrancos(std::string_view u)
{
    while (!u.empty() && (u.front() == ' ' || u.front() == '\t')) {
        u.remove_prefix(1);
    }
    while (!u.empty() && (u.back() == ' ' || u.back() == '\t')) {
        u.remove_suffix(1);
    }
    std::string r(u);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return r;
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

// `v` in `de` as a quantity in `para`, exactly: the factors are powers of
// ten, so the conversion moves the decimal point. None when the units do not
// compare. Throws DecimalForaDoAlcance when the result does not fit.
std::optional<Decimal> converter(const Decimal& v, const std::string& de, const std::string& para)
{
    if (de == para) {
        return v;
    }
    const UnidadeMedida* a = unidadeMedida(de);
    const UnidadeMedida* b = unidadeMedida(para);
    if (!a || !b || a->grandeza != b->grandeza) {
        return std::nullopt;
    }
    const int deslocamento = a->expoente - b->expoente;
    if (deslocamento <= 0) {
        return Decimal{v.units, v.scale + deslocamento};
    }
    return Decimal{v.rescaled(v.scale - deslocamento).units, v.scale};
}

// The two values at the finer of their scales.
std::pair<std::int64_t, std::int64_t> alinhados(const Decimal& a, const Decimal& b)
{
    const int s = std::min(a.scale, b.scale);
    return {a.rescaled(s).units, b.rescaled(s).units};
}

std::optional<Decimal> convertido(const std::optional<Decimal>& v, const std::string& de,
                                  const std::string& para)
{
    return v ? converter(*v, de, para) : std::nullopt;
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

// The stock figures of `linha` from its material's row `c`.
void figurasDoCadastro(LinhaEstoque& linha, const CadastroEstoque& c)
{
    if (materiaControlada(c.controlada)) {
        linha.lista = maiusculasSemBrancos(c.lista);
        if (linha.lista.empty()) {
            linha.lista = "Sem lista";
        }
    }
    if (!linha.unidade || maiusculasSemBrancos(*linha.unidade).empty()) {
        anotar(linha.observacao, "Sem unidade no consumo.");
        return;
    }
    const std::string de = maiusculasSemBrancos(c.unidade);
    const std::string para = maiusculasSemBrancos(*linha.unidade);
    if (de.empty()) {
        anotar(linha.observacao, "Sem unidade no cadastro do estoque.");
        return;
    }
    if (!converter(Decimal{}, de, para)) {
        anotar(linha.observacao, "Unidade do estoque (" + c.unidade +
                                     ") não se compara com a do consumo (" + *linha.unidade + ").");
        return;
    }
    if (!c.estoque) {
        anotar(linha.observacao, "Sem estoque atual no cadastro.");
        return;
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
}

void cobertura(LinhaEstoque& linha, int diasCobertura)
{
    if (!linha.estoque) {
        return;
    }
    if (linha.dias) {
        linha.mediaPorDia = linha.consumo.toDouble() / static_cast<double>(*linha.dias);
        if (linha.consumo.units > 0) {
            linha.cobertura = linha.estoque->toDouble() * static_cast<double>(*linha.dias) /
                              linha.consumo.toDouble();
        }
    }
    try {
        const bool critico = linha.critico && [&] {
            const auto [e, c] = alinhados(*linha.estoque, *linha.critico);
            return e <= c;
        }();
        linha.emFalta = critico || (linha.cobertura && *linha.cobertura < diasCobertura);
        if (!linha.emFalta) {
            linha.comprar = Decimal{0, 0};
        } else if (!linha.maximo) {
            anotar(linha.observacao, "Sem estoque máximo no cadastro.");
        } else {
            const auto [m, e] = alinhados(*linha.maximo, *linha.estoque);
            const int escala = std::min(linha.maximo->scale, linha.estoque->scale);
            std::int64_t falta = 0;
            if (__builtin_sub_overflow(m, e, &falta)) {
                throw DecimalForaDoAlcance("comprar");
            }
            // A stock above its maximum needs nothing.
            linha.comprar = Decimal{std::max<std::int64_t>(falta, 0), escala};
        }
    } catch (const DecimalForaDoAlcance&) {
        linha.comprar.reset();
        anotar(linha.observacao, "Estoque do cadastro grande demais para a unidade do consumo.");
    }
}

} // namespace

bool materiaControlada(const std::string& controlada)
{
    const std::string c = maiusculasSemBrancos(controlada);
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
        m.estoque = quantidade(r[cEstoque]);
        m.critico = quantidade(r[cCritico]);
        m.maximo = quantidade(r[cMaximo]);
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
    const std::optional<std::int64_t> dias = diasNoPeriodo(inicio, fim);

    std::vector<LinhaEstoque> linhas;
    linhas.reserve(totais.size());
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
                       "Código " + t.codigoInsumo + " não está no cadastro; achada pelo nome.");
            }
            if (n->second.size() > 1) {
                anotar(l.observacao, std::to_string(n->second.size()) +
                                         " cadastros com este nome; usado o de código " +
                                         c->codigo + ".");
            }
        }
        if (c) {
            figurasDoCadastro(l, *c);
            cobertura(l, diasCobertura);
        } else {
            anotar(l.observacao, "Matéria prima não encontrada no cadastro.");
        }
        linhas.push_back(std::move(l));
    }

    // Fewest days first; then the stock that lasts however long; then the
    // rows without stock figures.
    const auto grupo = [](const LinhaEstoque& l) { return l.cobertura ? 0 : l.estoque ? 1 : 2; };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const auto& a, const auto& b) {
        const int ga = grupo(a), gb = grupo(b);
        if (ga != gb) {
            return ga < gb;
        }
        return ga == 0 && *a.cobertura < *b.cobertura;
    });
    return linhas;
}

} // namespace zandoval
