/*
 * Turns the texts typed or chosen for a report into a checked ParamRelatorio. conferirSolicitacao
 * cuts the store and order type to their lengths, refuses a bad period through recusaDoPeriodo,
 * and then converts the layout with converterLayout, stopping at the first refusal. Each numeric
 * layout option is read by numeroDoCampo or inteiroDoCampo. These wrap the strict readers lerReal
 * and lerInteiro and reword their error with the panel label found in the opcoesLayout table. The
 * same table supplies the defaults that LayoutListagem's constructor copies in, and the choices
 * built by the helpers at the top. The rest builds heading texts and the proposed file name.
 */
#include "ParamRelatorio.h"

#include "Papeis.h"

#include "TamanhosColunas.h"

#include "Brancos.h"
#include "ComparacaoTexto.h"
#include "FormatarCNPJ.h"
#include "NumerosEmTexto.h"
#include "Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zandoval {

namespace {

// Decimal texts of every integer from de to ate inclusive; for example, numeros(10, 80) gives the
// 71 choices "10" to "80". The result is empty when de > ate.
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
    // Half sizes up to 11 are written with a decimal comma, which numeroDoCampo accepts. From 12
    // to 26 only whole sizes follow, for 28 choices in all.
    std::vector<std::string> t = {"5",   "5,5", "6",   "6,5", "7",    "7,5", "8",
                                  "8,5", "9",   "9,5", "10",  "10,5", "11"};
    for (auto& n : numeros(12, 26)) {
        t.push_back(std::move(n));
    }
    return t;
}

std::vector<std::string> fontesOferecidas()
{
    // The fixed-pitch families come first, so fontes.front() in opcoesLayout is the first of
    // fontesDeLarguraFixa; "Arial" and "Times New Roman" are appended after them.
    std::vector<std::string> r = fontesDeLarguraFixa();
    r.insert(r.end(), {"Arial", "Times New Roman"});
    return r;
}
const std::vector<std::string> kSimNao = {"S", "N"};
const std::vector<std::string> kTextoLivre; // no choices: typed
// The same two choices as kSimNao in the other order, used for the option whose default is "N".
const std::vector<std::string> kNaoSim = {"N", "S"};

bool comecaComS(const std::string& s)
{
    // Only an uppercase 'S' as the first character counts: "Sim" sets the flag, while "sim" and
    // the empty text do not.
    return !s.empty() && s[0] == 'S';
}

} // namespace

namespace listagem {

// Blanks around the text are dropped and one leading '+' is skipped, since from_chars takes a '-'
// but not a '+'. The whole rest must parse, so "1.5x" and "" fail, and so do the infinity and NaN
// texts that from_chars would otherwise accept. Only a decimal point is read here; commas are
// handled by numeroDoCampo.
double lerReal(const std::string& texto)
{
    const std::string s(semBrancos(texto));
    double v = 0;
    const char* ini = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const auto [p, ec] = std::from_chars(ini, s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) {
        throw ErroConversao("'" + texto + "' is not a valid floating point value");
    }
    return v;
}

// Same rules as lerReal for a base-10 int. A value beyond int's range makes from_chars report an
// error, so it throws too.
int lerInteiro(const std::string& texto)
{
    const std::string s(semBrancos(texto));
    int v = 0;
    const char* ini = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
    const auto [p, ec] = std::from_chars(ini, s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) {
        throw ErroConversao("'" + texto + "' is not a valid integer value");
    }
    return v;
}

} // namespace listagem

namespace {

// The label of the panel's field that sets `campo`.
std::string rotuloDoCampo(std::string LayoutListagem::*campo)
{
    // Linear scan of the option table; the label is empty for a field that has no row in it.
    for (const auto& o : opcoesLayout()) {
        if (o.campo == campo) {
            return o.rotulo;
        }
    }
    return {};
}

// A number typed in a layout field, with a decimal point or a decimal comma
// ("1.5" or "1,5"); a text that is no number is refused naming the field.
double numeroDoCampo(const LayoutListagem& p, std::string LayoutListagem::*campo)
{
    // Works on a copy, so the message below can quote the text as typed.
    std::string texto = p.*campo;
    // The comma becomes a point only when there is at most one comma and no point. "1,5" becomes
    // "1.5", while "1.234,5" and "1,2,3" stay as they are and so fail in lerReal.
    if (texto.find(',') == texto.rfind(',') && texto.find('.') == std::string::npos) {
        std::replace(texto.begin(), texto.end(), ',', '.');
    }
    try {
        return listagem::lerReal(texto);
    } catch (const ErroConversao&) {
        // The bare conversion message is replaced by one naming the panel label and the text as
        // typed. The refused field travels with the error so that callers can point at it.
        throw ErroConversao("O campo \"" + rotuloDoCampo(campo) + "\" não aceita \"" + p.*campo +
                                "\": informe um número, como 1,5.",
                            campo);
    }
}

int inteiroDoCampo(const LayoutListagem& p, std::string LayoutListagem::*campo)
{
    try {
        // No comma handling here: "60,0" and "60.0" are refused, and only a whole number is read.
        return listagem::lerInteiro(p.*campo);
    } catch (const ErroConversao&) {
        throw ErroConversao("O campo \"" + rotuloDoCampo(campo) + "\" não aceita \"" + p.*campo +
                                "\": informe um número inteiro, como 60.",
                            campo);
    }
}

} // namespace

LayoutConvertido converterLayout(const LayoutListagem& p)
{
    // In the order the listing has always read them, so that the first bad
    // option is the one named.
    using L = LayoutListagem;
    LayoutConvertido l;
    l.titulo = p.ReportTitle;
    l.papel = p.PaperName;
    l.tituloFonte = p.TitleFontName;
    l.tituloTamanho = numeroDoCampo(p, &L::TitleFontSize);
    l.tituloSublinhado = comecaComS(p.TitleUnderline);
    l.tituloNegrito = comecaComS(p.TitleBold);
    // Margins are typed in centimetres; the 2,9 default becomes 2.9 × 1.77 / 2.54 ≈ 2.02 report
    // units.
    l.tituloMargem = numeroDoCampo(p, &L::TitleLeftMargin) * kUnidadesPorCm;
    // Unlike the other flags, the whole text must be an "S" once uppercased: "s" sets it, but
    // "Sim" leaves it false.
    l.porPeriodo = maiusculasAscii(p.ByPeriod) == "S";
    l.corpoFonte = p.BodyFontName;
    l.corpoTamanho = numeroDoCampo(p, &L::BodyFontSize);
    l.corpoTopo = numeroDoCampo(p, &L::BodyTopMargin) * kUnidadesPorCm;
    l.corpoMargem = numeroDoCampo(p, &L::BodyLeftMargin) * kUnidadesPorCm;
    l.colunasSublinhado = comecaComS(p.ColumnTitleUnderline);
    l.colunasNegrito = comecaComS(p.ColumnTitleBold);
    l.linhasPorPagina = inteiroDoCampo(p, &L::LinesPerPage);
    // Only the two exact texts are accepted. This check comes after LinesPerPage, so a bad number
    // earlier in the table is the one reported.
    if (p.NumberFormat != kNumerosBrasileiros && p.NumberFormat != kNumerosComPonto) {
        throw ErroConversao("O campo \"" + rotuloDoCampo(&L::NumberFormat) + "\" não aceita \"" +
                                p.NumberFormat + "\": escolha " + kNumerosBrasileiros + " ou " +
                                kNumerosComPonto + ".",
                            &L::NumberFormat);
    }
    l.numerosComPonto = p.NumberFormat == kNumerosComPonto;
    l.formatosColunas = p.ColumnFormats;
    return l;
}

std::string LayoutConvertido::numero(const Decimal& valor, int casas) const
{
    // Chooses between the two number writers by the flag set from NumberFormat in converterLayout.
    return numerosComPonto ? numeroComPonto(valor, casas) : numeroBrasileiro(valor, casas);
}

// A whole calendar month gives the year and month alone; any other range gives both full days. For
// example, 2008-03-01 to 2008-03-31 gives "consumo-2008-03", and 2008-03-01 to 2008-04-15 gives
// "consumo-2008-03-01-a-2008-04-15". An empty part (no period, or an empty chaveCnpj) is left out
// together with its hyphen.
std::string nomeArquivoProposto(const ParamRelatorio& s)
{
    using namespace std::chrono;
    const auto iso = [](const Date& d, bool dia) {
        // 16 bytes hold "yyyy-mm-dd" and its terminator; snprintf truncates anything longer
        // instead of writing past the buffer.
        char t[16];
        std::snprintf(t, sizeof t, dia ? "%04d-%02u-%02u" : "%04d-%02u", static_cast<int>(d.year()),
                      static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
        return std::string(t);
    };
    std::string periodo;
    if (s.DataInicial && s.DataFinal) {
        const Date& de = *s.DataInicial;
        const Date& ate = *s.DataFinal;
        // The last day is compared with the last day of its own month, so a leap-year February
        // must end on the 29th to count as a whole month.
        const bool mes = de.day() == day{1} && ate.year() == de.year() &&
                         ate.month() == de.month() &&
                         ate == year_month_day_last(ate.year(), month_day_last(ate.month()));
        periodo = mes ? iso(de, false) : iso(de, true) + "-a-" + iso(ate, true);
    }
    std::string nome = "consumo";
    for (const std::string& parte : {periodo, chaveCnpj(s.CNPJLoja)}) {
        if (!parte.empty()) {
            nome += "-" + parte;
        }
    }
    return nome;
}

std::vector<std::string> linhasDaLoja(const std::string& nomeLoja,
                                      const ParamRelatorio& solicitacao)
{
    // The name, when given, comes first with the punctuated CNPJ in parentheses; otherwise the
    // CNPJ stands alone.
    const std::string cnpj = "CNPJ " + FormatarCNPJ(solicitacao.CNPJLoja);
    return {"Loja: " + (nomeLoja.empty() ? cnpj : nomeLoja + " (" + cnpj + ")"),
            "Tipo de pedido: " + solicitacao.TipoPedido};
}

std::string textoDaLoja(const std::string& nomeLoja, const ParamRelatorio& solicitacao)
{
    const std::vector<std::string> linhas = linhasDaLoja(nomeLoja, solicitacao);
    // Relies on linhasDaLoja returning exactly two lines.
    return linhas[0] + "    " + linhas[1];
}

// The period is checked before the layout, so a request wrong in both reports only its period,
// with recusaDoPeriodo set to true. A layout refusal carries its message and the refused field.
// Station and material are copied as given, without cutting.
SolicitacaoConferida conferirSolicitacao(const EntradaRelatorio& e)
{
    ParamRelatorio s;
    s.definirLoja(e.loja);
    s.EstacaoLocal = e.estacao;
    s.definirTipoPedido(e.tipoPedido);
    s.MateriaPrima = e.materia;
    s.DataInicial = e.inicio;
    s.DataFinal = e.fim;
    if (std::string recusa = s.recusaDoPeriodo(e.inicioDigitado, e.fimDigitado); !recusa.empty()) {
        return {std::nullopt, std::move(recusa), true};
    }
    try {
        s.layout = converterLayout(e.layout);
    } catch (const ErroConversao& erro) {
        return {std::nullopt, erro.what(), false, erro.campo};
    }
    return {std::move(s), {}, false};
}

std::string ParamRelatorio::cnpjNasTabelas() const
{
    const std::string chave = chaveCnpj(CNPJLoja);
    // Falls back to the store as typed when chaveCnpj yields nothing, then cuts the result to
    // kCnpjNasTabelas.
    return prefixoUtf8(chave.empty() ? CNPJLoja : chave, tamanhos::kCnpjNasTabelas);
}

std::string ParamRelatorio::nomeNosTotais(std::string_view nomeDetalhe)
{
    return prefixoUtf8(nomeDetalhe, tamanhos::kNomeNosTotais);
}

std::string ParamRelatorio::recusaDoPeriodo(std::string_view inicioDigitado,
                                            std::string_view fimDigitado) const
{
    // A missing day refuses the period before any dates are compared.
    if (!DataInicial || !DataFinal) {
        return "Informe o período do relatório.";
    }
    if (*DataFinal < *DataInicial) {
        // As typed; else dd/mm/yy as the fields show dates, unless two digits
        // would name another year.
        const bool longo = !anoDeDoisDigitos(*DataInicial) || !anoDeDoisDigitos(*DataFinal);
        const auto formatar = [longo](const Date& d, std::string_view digitado) {
            return (digitado.empty() ? longo : anoDigitadoPorExtenso(digitado))
                       ? formatarDataLonga(d)
                       : formatarData(d);
        };
        return "A data final (" + formatar(*DataFinal, fimDigitado) +
               ") é anterior à data inicial (" + formatar(*DataInicial, inicioDigitado) + ").";
    }
    return {};
}

std::string textoPeriodo(const std::optional<Date>& inicio, const std::optional<Date>& fim)
{
    // Each missing side is empty text, so with no dates at all the result is " a ".
    return (inicio ? formatarData(*inicio) : "") + " a " + (fim ? formatarData(*fim) : "");
}

bool ParamRelatorio::incluiMateria(std::string_view nomeDetalhe) const
{
    // Compares the cut name, so a detail name longer than the totals column still matches a
    // MateriaPrima taken from the totals.
    return MateriaPrima == kTodasAsMaterias || nomeNosTotais(nomeDetalhe) == MateriaPrima;
}

void ParamRelatorio::definirLoja(std::string_view texto)
{
    CNPJLoja = prefixoUtf8(texto, tamanhos::kLoja);
}

void ParamRelatorio::definirTipoPedido(std::string_view texto)
{
    TipoPedido = prefixoUtf8(texto, tamanhos::kTipoPedido);
}

const std::vector<std::string>& fontesDeLarguraFixa()
{
    // Built once, on the first call; its order decides the font defaults through fontesOferecidas.
    static const std::vector<std::string> fontes = {"Lucida Console", "Courrier New", "Courrier"};
    return fontes;
}

const std::vector<std::string>& tiposDePedido()
{
    static const std::vector<std::string> tipos = {kTipoPedidoPadrao, "Orçam", "Repos", "Cancel",
                                                   "Próprio"};
    return tipos;
}

const std::vector<OpcaoLayout>& opcoesLayout()
{
    using L = LayoutListagem;
    // Built once and shared by both font options, each of which takes its first entry as the
    // default.
    static const std::vector<std::string> fontes = fontesOferecidas();
    // Each row's default is assigned by LayoutListagem's constructor in this order. The margin
    // defaults use a decimal comma, so they are read by numeroDoCampo only after the comma is
    // replaced. Rows with an empty batch option are not offered to the batch runner, which keeps
    // their defaults.
    static const std::vector<OpcaoLayout> opcoes = {
        {&L::LinesPerPage, "ComboBox15", "Linhas por página", numeros(10, 80), "60", false,
         "--linhas", "N", "linhas por página", ""},
        {&L::PaperName, "ComboBox7", "Papel", nomesDosPapeis(), kPapelPadrao, false, "--papel",
         "NOME", "papel", ""},
        {&L::TitleFontName, "ComboBox9", "Fonte Título", fontes, fontes.front(), false,
         "--fonte-titulo", "NOME", "fonte do título", ""},
        {&L::TitleFontSize, "ComboBox10", "Tam. Fonte Título", tamanhosFonte(), "13", false,
         "--tamanho-titulo", "N", "tamanho da fonte do título", ""},
        {&L::TitleUnderline, "ComboBox6", "Sublinhar Título", kSimNao, "S", false, "", "", "", ""},
        {&L::TitleBold, "ComboBox8", "Negritar Título", kSimNao, "S", false, "", "", "", ""},
        {&L::TitleLeftMargin, "Edit2", "Margem esq. do título (cm)", kTextoLivre, "2,9", false, "",
         "", "", ""},
        {&L::ColumnTitleUnderline, "ComboBox13", "Sublinhar Títulos Colunas", kSimNao, "S", false,
         "", "", "", ""},
        {&L::ColumnTitleBold, "ComboBox14", "Negritar Títulos Colunas", kNaoSim, "N", false, "", "",
         "", ""},
        {&L::BodyFontName, "ComboBox11", "Fonte Corpo", fontes, fontes.front(), false,
         "--fonte-corpo", "NOME", "fonte do corpo", ""},
        {&L::BodyFontSize, "ComboBox12", "Tam. Fonte Corpo", tamanhosFonte(), "10", false,
         "--tamanho-corpo", "N", "tamanho da fonte do corpo", ""},
        {&L::BodyTopMargin, "Edit4", "Margem sup. do corpo (cm)", kTextoLivre, "2,2", false, "", "",
         "", ""},
        {&L::BodyLeftMargin, "Edit3", "Margem esq. do corpo (cm)", kTextoLivre, "2,9", false, "",
         "", "", ""},
        {&L::ByPeriod, "ComboBox3", "Por período", kSimNao, "S", true, "--por-periodo", "S|N",
         "período no cabeçalho",
         "S: o cabeçalho de cada página mostra o período do relatório; N: só a data de emissão. "
         "Os totais são os mesmos."},
        {&L::NumberFormat,
         "FormatoNumeros",
         "Números",
         {kNumerosBrasileiros, kNumerosComPonto},
         kNumerosBrasileiros,
         false,
         "--numeros",
         "1.234,56|1234.56",
         "números da listagem e do resumo: com vírgula decimal e pontos de milhar, ou com ponto "
         "decimal, para ler por programa",
         "1.234,56: como se escreve no Brasil. 1234.56: ponto decimal e sem pontos de milhar, "
         "para quem lê a listagem em texto por programa."},
    };
    return opcoes;
}

LayoutListagem::LayoutListagem()
{
    for (const auto& o : opcoesLayout()) {
        // Sets each field through its member pointer. ReportTitle and ColumnFormats have no row in
        // the table and keep their own initializers.
        this->*o.campo = o.padrao;
    }
}

} // namespace zandoval
