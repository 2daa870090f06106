#pragma once

#include "Value.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandoval {

// The report's title: the listing's and the spreadsheets' unless the layout
// says otherwise.
inline constexpr const char* kTituloRelatorio = "Consumo de Matérias Primas";

// The order types the parameters panel offers, the first, kTipoPedidoPadrao,
// the one chosen when nothing else is.
inline constexpr const char* kTipoPedidoPadrao = "Pedido";
const std::vector<std::string>& tiposDePedido();

// The listing's number format in the fields' notation ("0.00": two decimals),
// of the column format list (ColumnFormats); and the places of a total
// quantity as the listing and the batch runner write it.
inline constexpr const char* kFormatoQuantidade = "0.00";
inline constexpr int kCasasQuantidade = 2;

// The choices of the listing's number format (NumberFormat): as a Brazilian
// reader writes numbers, the default, or with a decimal point and no
// thousands separator, for whoever reads the text back by program.
inline constexpr const char* kNumerosBrasileiros = "1.234,56";
inline constexpr const char* kNumerosComPonto = "1234.56";

// The listing's layout options, texts exactly as chosen in the parameters
// panel or given to the batch runner; a request holds them converted
// (LayoutConvertido). They keep the report engine's English names. A
// default-constructed layout holds the defaults of the option table below.
struct LayoutListagem
{
    LayoutListagem();

    std::string ReportTitle = kTituloRelatorio;
    std::string LinesPerPage;
    std::string PaperName;
    std::string TitleFontName;
    std::string TitleFontSize;
    std::string TitleUnderline;
    std::string TitleBold;
    std::string TitleLeftMargin;
    std::string ColumnTitleUnderline;
    std::string ColumnTitleBold;
    std::string BodyFontName;
    std::string BodyFontSize;
    std::string BodyTopMargin;
    std::string BodyLeftMargin;
    std::string ByPeriod;
    std::string NumberFormat; // kNumerosBrasileiros or kNumerosComPonto
    // Number formats of the listing's columns: name, quantity, unit.
    std::array<std::string, 3> ColumnFormats = {"", "", kFormatoQuantidade};
};

// A text that is not a number: "'%s' is not a valid floating point value" or
// "'%s' is not a valid integer value"; for a layout option, a message that
// names its field (converterLayout).
class ErroConversao : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    ErroConversao(const std::string& mensagem, std::string LayoutListagem::*campoRecusado)
        : std::runtime_error(mensagem)
        , campo(campoRecusado)
    {
    }

    // The layout option that was refused (converterLayout); none for a bare
    // conversion.
    std::string LayoutListagem::*campo = nullptr;
};

namespace listagem {
// Delphi-style conversions of the layout options; throw ErroConversao.
double lerReal(const std::string& texto);
int lerInteiro(const std::string& texto);
} // namespace listagem

// The layout options as the listing reads them: numbers and flags, converted
// once when the request is captured.
struct LayoutConvertido
{
    std::string titulo; // ReportTitle
    std::string papel;  // PaperName, as typed
    std::string tituloFonte;
    double tituloTamanho = 0;
    bool tituloSublinhado = false;
    bool tituloNegrito = false;
    double tituloMargem = 0;
    bool porPeriodo = false;
    std::string corpoFonte;
    double corpoTamanho = 0;
    double corpoTopo = 0;
    double corpoMargem = 0;
    bool colunasSublinhado = false;
    bool colunasNegrito = false;
    int linhasPorPagina = 0;
    bool numerosComPonto = false; // NumberFormat is kNumerosComPonto
    std::array<std::string, 3> formatosColunas;

    // A number as this layout prints it: "1.234,56", or "1234.56" with the
    // point format; a quantity with its two places.
    std::string numero(const Decimal& valor, int casas) const;
    std::string quantidade(const Decimal& valor) const { return numero(valor, kCasasQuantidade); }
};

// Converts every option, in the table's order; the first that is no number
// throws ErroConversao with a message naming the panel's field ("O campo
// \"Margem esq. do título (cm)\" não aceita \"abc\": …"). The decimal numbers
// take a decimal comma as well as a point ("1,5" is 1.5); a text with more
// than one separator is no number. The margins are typed in centimetres and
// held in report units (kUnidadesPorCm). A flag is set by a text starting
// with "S"; "Por período" by "S" alone, in either case.
LayoutConvertido converterLayout(const LayoutListagem& texto);

// Report units (1/1.77 inch, the listing's positions) in a centimetre.
inline constexpr double kUnidadesPorCm = 1.77 / 2.54;

// One report request, captured once when the user confirms the parameters
// panel (or from the batch runner's options) and read, never changed, by the
// whole run: load, consolidation and listing.
struct ParamRelatorio
{
    static constexpr const char* kTodasAsMaterias = "Todas as matérias primas";

    std::string CNPJLoja;     // the store, at most 20 characters
    std::string EstacaoLocal; // this workstation's station code, at most 2 characters
    std::string TipoPedido;   // at most 25 characters
    std::string MateriaPrima = kTodasAsMaterias;
    std::optional<Date> DataInicial;
    std::optional<Date> DataFinal;
    LayoutConvertido layout = converterLayout(LayoutListagem{});

    // The store as RP_VENDAMP and RP_CONSMP hold it: its CNPJ's letters and
    // digits without punctuation (chaveCnpj), however it was typed, cut to
    // the 14 characters of their CNPJ columns.
    // Writing, removing and reading a store's rows all use this value, so
    // that the store typed punctuated ("12.345.678/0001-90") or bare finds
    // again the rows it wrote either way.
    std::string cnpjNasTabelas() const;

    // A material's name in the totals (RP_CONSMP): its detail name cut to the
    // 70 characters of that column.
    static std::string nomeNosTotais(std::string_view nomeDetalhe);
    // Whether the run takes the material of this detail name: every one when
    // `MateriaPrima` is "Todas as matérias primas", else the one whose name in
    // the totals is `MateriaPrima`. The totals and the detail rows the
    // spreadsheets get are chosen by this one rule.
    bool incluiMateria(std::string_view nomeDetalhe) const;

    // Why the request's period cannot give a report, in the words the user
    // sees: no period (either day missing), or a last day before the first,
    // the days shown with their years as typed (`inicioDigitado`,
    // `fimDigitado`: four digits when typed so; without them, two unless two
    // would name another year). Empty when the period is sound. The window
    // and the batch runner refuse such a request before anything reaches the
    // database.
    std::string recusaDoPeriodo(std::string_view inicioDigitado = {},
                                std::string_view fimDigitado = {}) const;

    // The store and the order type as typed or chosen, kept to the lengths the
    // request holds (20 and 25 characters).
    void definirLoja(std::string_view texto);
    void definirTipoPedido(std::string_view texto);
};

// What a request is built from: the texts typed or chosen in the parameters
// panel, or given to the batch runner, and the workstation's station.
struct EntradaRelatorio
{
    std::string loja;
    std::string estacao;
    std::string tipoPedido;
    std::string materia = ParamRelatorio::kTodasAsMaterias;
    std::optional<Date> inicio;
    std::optional<Date> fim;
    // The days as typed, when typed as text ("1/3/2008"): messages show their
    // years so.
    std::string inicioDigitado;
    std::string fimDigitado;
    LayoutListagem layout;
};

// Whose report it is, as the headings say it: "Loja: Farmácia Central (CNPJ
// 11.222.333/0001-81)" (without a name, "Loja: CNPJ 11.222.333/0001-81") and
// "Tipo de pedido: Pedido", one line each where a page is narrow (linhasDaLoja),
// or on one line, four blanks apart (textoDaLoja).
std::vector<std::string> linhasDaLoja(const std::string& nomeLoja,
                                      const ParamRelatorio& solicitacao);
std::string textoDaLoja(const std::string& nomeLoja, const ParamRelatorio& solicitacao);

// The name proposed for the report's file, without extension: the period's
// month ("consumo-2008-03-11222333000181"), or its days when it is not one
// whole month ("consumo-2008-03-01-a-2008-04-15-…"), and the store's CNPJ
// without punctuation.
std::string nomeArquivoProposto(const ParamRelatorio& solicitacao);

// A period as the detail rows, the listing's heading and the batch runner show
// it: "dd/mm/yy a dd/mm/yy", a missing day leaving its side empty.
std::string textoPeriodo(const std::optional<Date>& inicio, const std::optional<Date>& fim);

// A request built from its texts, or why it cannot give a report (the
// message the user sees): its period (recusaDoPeriodo), then its layout
// options (converterLayout). Checks nothing in the database; the run checks
// the store.
struct SolicitacaoConferida
{
    std::optional<ParamRelatorio> solicitacao;
    std::string recusa;
    bool recusaDoPeriodo = false; // refused for its period rather than its layout
    std::string LayoutListagem::*campoRecusado = nullptr; // the layout option refused
};
SolicitacaoConferida conferirSolicitacao(const EntradaRelatorio& entrada);

// The fixed-pitch font families the listing offers, the first its default
// ("Lucida Console", "Courrier New", "Courrier": the names as the suite
// writes them); the proportional ones follow them in the choices.
const std::vector<std::string>& fontesDeLarguraFixa();

// The default paper; the papers offered, their sizes and how each file names
// them are in Papeis.h.
inline constexpr const char* kPapelPadrao = "A4";

// One layout option of the parameters panel and of the batch runner, named
// here once: the field it sets, the panel's control that holds it (its
// object name, the suite's component name, by which tests find it), its
// label, the choices offered (none: free text), its default, and the batch
// runner's option with the help text's argument and description (no option:
// the batch runner keeps the default).
struct OpcaoLayout
{
    std::string LayoutListagem::*campo;
    std::string controle;
    std::string rotulo;
    std::vector<std::string> escolhas;
    std::string padrao;
    bool naSelecao = false; // shown beside the report selection rather than with the layout
    std::string opcaoBatch;
    std::string argumentoBatch;
    std::string descricaoBatch;
    std::string dica; // what it changes, where it is not plain from its label
};
// Every layout option, in the panel's tab order.
const std::vector<OpcaoLayout>& opcoesLayout();

} // namespace zandoval
