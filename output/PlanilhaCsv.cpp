// The CSV of the totals as Excel reads it in Brazil: the header block, the
// run's account and the totals, with the workbook's labels.
#include "Planilha.h"
#include "RotulosPlanilha.h"

#include "Arquivos.h"

#include <string_view>

namespace zandoval {

namespace {

std::string dataLonga(const std::optional<Date>& d)
{
    return d ? formatarDataLonga(*d) : std::string();
}

bool precisaAspas(const std::string& t)
{
    return t.find_first_of(";\"\r\n") != std::string::npos ||
           (!t.empty() && (t.front() == ' ' || t.back() == ' '));
}

// A text field. A text that a spreadsheet would take as a formula gets an
// apostrophe in front, so opening the file never runs it.
std::string campoCsv(std::string t)
{
    if (!t.empty() && std::string_view("=+-@\t\r").find(t.front()) != std::string_view::npos) {
        t.insert(0, "'");
    }
    if (!precisaAspas(t)) {
        return t;
    }
    std::string r = "\"";
    for (const char c : t) {
        r += c;
        if (c == '"') {
            r += '"';
        }
    }
    return r + "\"";
}

} // namespace

namespace planilha {

std::string numeroCsv(const Decimal& d)
{
    const Decimal v = d.scale > -2 ? d.rescaled(-2) : d;
    std::string t = v.toString();
    // toString drops trailing zeros; the file keeps at least two decimals.
    auto ponto = t.find('.');
    if (ponto == std::string::npos) {
        t += ".";
        ponto = t.size() - 1;
    }
    while (t.size() - ponto - 1 < 2) {
        t += '0';
    }
    t[ponto] = ',';
    return t;
}

std::string textoCsv(const DadosPlanilha& d)
{
    const std::string fim = "\r\n";
    std::string r = "\xEF\xBB\xBF";
    r += campoCsv(d.titulo) + fim;
    const auto bloco = [&](LinhaDoBloco b, const std::string& valor) {
        r += campoCsv(kRotulosDoBloco[b]) + ";" + valor + fim;
    };
    bloco(kBlocoCnpj, campoCsv(cnpjExibicao(d.cnpjLoja)));
    bloco(kBlocoInicio, dataLonga(d.inicio));
    bloco(kBlocoFim, dataLonga(d.fim));
    bloco(kBlocoEmissao, formatarDataLonga(d.emissao));
    r += fim;
    if (!d.observacoes.empty()) {
        r += campoCsv(std::string(kTituloRessalvas) + ":") + fim;
        for (const auto& o : d.observacoes) {
            r += campoCsv(o) + fim;
        }
        r += fim;
    }
    for (std::size_t c = 0; c < kTitulosDosTotais.size(); ++c) {
        r += (c > 0 ? ";" : "") + campoCsv(kTitulosDosTotais[c]);
    }
    r += fim;
    // The fields in the order of kTitulosDosTotais.
    for (const auto& t : d.totais) {
        r += campoCsv(t.nomeInsumo) + ";" + numeroCsv(t.qdeTotal) + ";" +
             campoCsv(t.unidade.value_or("")) + fim;
    }
    return r;
}

} // namespace planilha

void gravarCsv(const DadosPlanilha& dados, const std::filesystem::path& caminho)
{
    gravarAtomico(caminho, [&](const std::filesystem::path& temporario) {
        escreverBytes(temporario, planilha::textoCsv(dados));
    });
}

} // namespace zandoval
