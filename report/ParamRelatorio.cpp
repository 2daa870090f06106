#include "ParamRelatorio.h"

#include "ColunasRelatorio.h"

#include "Cp1252.h"

#include <algorithm>
#include <cctype>

namespace zandoval {

namespace {

std::vector<std::string> numeros(int de, int ate)
{
    std::vector<std::string> r;
    for (int i = de; i <= ate; ++i) {
        r.push_back(std::to_string(i));
    }
    return r;
}

std::vector<std::string> tamanhosFonte()
{
    std::vector<std::string> t = {"5",   "5.5", "6",   "6.5", "7",    "7.5", "8",
                                  "8.5", "9",   "9.5", "10",  "10.5", "11"};
    for (auto& n : numeros(12, 26)) {
        t.push_back(std::move(n));
    }
    return t;
}

std::vector<std::string> nomesPapeis()
{
    std::vector<std::string> r;
    for (const auto& p : papeis()) {
        r.push_back(p.nome);
    }
    return r;
}

std::vector<std::string> fontesOferecidas()
{
    std::vector<std::string> r = fontesDeLarguraFixa();
    r.insert(r.end(), {"Arial", "Times New Roman"});
    return r;
}
const std::vector<std::string> kSimNao = {"S", "N"};

} // namespace

std::string ParamRelatorio::cnpjNasTabelas() const
{
    return prefixoUtf8(CNPJLoja, colunas::kCnpjNasTabelas);
}

std::string ParamRelatorio::nomeNosTotais(std::string_view nomeDetalhe)
{
    return prefixoUtf8(nomeDetalhe, colunas::kNomeNosTotais);
}

std::string ParamRelatorio::recusaDoPeriodo() const
{
    if (!DataInicial || !DataFinal) {
        return "Informe o período do relatório.";
    }
    if (*DataFinal < *DataInicial) {
        // dd/mm/yy as the fields show dates, unless two digits would name
        // another year.
        const auto formatar = anoDeDoisDigitos(*DataInicial) && anoDeDoisDigitos(*DataFinal)
                                  ? formatarData
                                  : formatarDataLonga;
        return "A data final (" + formatar(*DataFinal) + ") é anterior à data inicial (" +
               formatar(*DataInicial) + ").";
    }
    return {};
}

bool ParamRelatorio::incluiMateria(std::string_view nomeDetalhe) const
{
    return MateriaPrima == kTodasAsMaterias || nomeNosTotais(nomeDetalhe) == MateriaPrima;
}

void ParamRelatorio::definirLoja(std::string_view texto)
{
    CNPJLoja = prefixoUtf8(texto, colunas::kLoja);
}

void ParamRelatorio::definirTipoPedido(std::string_view texto)
{
    TipoPedido = prefixoUtf8(texto, colunas::kTipoPedido);
}

const std::vector<std::string>& fontesDeLarguraFixa()
{
    static const std::vector<std::string> fontes = {"Lucida Console", "Courrier New", "Courrier"};
    return fontes;
}

const std::vector<Papel>& papeis()
{
    static const std::vector<Papel> lista = {
        {"A4", 8.27, 11.69, "A4", "210mm", "297mm", 9},
        {"A5", 5.83, 8.27, "A5", "148mm", "210mm", 11},
        {"Letter", 8.5, 11, "letter", "8.5in", "11in", 1},
    };
    return lista;
}

std::optional<std::size_t> escolherPapel(const std::vector<std::string>& nomes,
                                         const std::string& papel)
{
    if (papel.empty()) {
        return std::nullopt;
    }
    // Paper names are ASCII; other bytes compare as they are.
    const auto minusculas = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
            return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
        });
        return s;
    };
    const std::string procurado = minusculas(papel);
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (minusculas(nomes[i]).find(procurado) != std::string::npos) {
            return i;
        }
    }
    return std::nullopt;
}

const Papel& papelPorNome(const std::string& nome)
{
    const auto i = escolherPapel(nomesPapeis(), nome);
    return papeis()[i.value_or(0)];
}

const Papel* papelDaLista(const std::string& nome)
{
    for (const auto& p : papeis()) {
        if (p.nome == nome) {
            return &p;
        }
    }
    return nullptr;
}

const std::vector<OpcaoLayout>& opcoesLayout()
{
    using L = LayoutListagem;
    static const std::vector<std::string> fontes = fontesOferecidas();
    static const std::vector<OpcaoLayout> opcoes = {
        {&L::LinesPerPage, "Linhas por Pagina", numeros(10, 80), "60", false, "--linhas", "N",
         "linhas por página"},
        {&L::PaperName, "Papel", nomesPapeis(), "A4", false, "--papel", "NOME", "papel"},
        {&L::TitleFontName, "Fonte Título", fontes, fontes.front(), false, "--fonte-titulo", "NOME",
         "fonte do título"},
        {&L::TitleFontSize, "Tam. Fonte Título", tamanhosFonte(), "13", false, "--tamanho-titulo",
         "N", "tamanho da fonte do título"},
        {&L::TitleUnderline, "Sublinhar Título", kSimNao, "S", false, "", "", ""},
        {&L::TitleBold, "Negritar Título", kSimNao, "S", false, "", "", ""},
        {&L::TitleLeftMargin, "Mag. Esq. Título", {}, "2", false, "", "", ""},
        {&L::ColumnTitleUnderline, "Sublinhar Títulos Colunas", kSimNao, "S", false, "", "", ""},
        {&L::ColumnTitleBold, "Negritar Títulos Colunas", {"N", "S"}, "N", false, "", "", ""},
        {&L::BodyFontName, "Fonte Corpo", fontes, fontes.front(), false, "--fonte-corpo", "NOME",
         "fonte do corpo"},
        {&L::BodyFontSize, "Tam. Fonte Corpo", tamanhosFonte(), "10", false, "--tamanho-corpo", "N",
         "tamanho da fonte do corpo"},
        {&L::BodyTopMargin, "Mag. Sup. do Corpo", {}, "1.5", false, "", "", ""},
        {&L::BodyLeftMargin, "Mag. Esq. do Corpo", {}, "2", false, "", "", ""},
        {&L::ByPeriod, "Por período", kSimNao, "S", true, "--por-periodo", "S|N",
         "período no cabeçalho"},
    };
    return opcoes;
}

LayoutListagem::LayoutListagem()
{
    for (const auto& o : opcoesLayout()) {
        this->*o.campo = o.padrao;
    }
}

} // namespace zandoval
