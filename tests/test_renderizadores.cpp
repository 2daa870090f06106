// The file formats of a generated listing, as a person opens them.
#include "FontesQt.h"
#include "Listagem.h"
#include "Precondicoes.h"
#include "Renderizadores.h"

#include "Utilitarios.h"
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;

namespace {

DocumentoRelatorio amostra(const std::string& linhasPorPagina = "60",
                           const std::string& numeros = kNumerosBrasileiros)
{
    LayoutListagem p;
    p.LinesPerPage = linhasPorPagina;
    p.NumberFormat = numeros;
    std::vector<TotalConsumo> totais;
    for (const auto& [nome, qde, unidade] :
         {std::tuple{"Ácido Fólico", Decimal{12500000, -6}, "g"},
          std::tuple{"Biotina", Decimal{1179600000, -6}, "g"},
          std::tuple{"Cafeína Anidra", Decimal{500000, -6}, "ml"},
          std::tuple{"Óleo de Amêndoas", Decimal{235700000, 0}, "UI"}}) {
        TotalConsumo t;
        t.nomeInsumo = nome;
        t.qdeTotal = qde;
        t.unidade = unidade;
        totais.push_back(t);
    }
    FontesListagem f;
    f.hoje = Date{year{2024}, month{3}, day{5}};
    f.loja = {"Loja: Farmácia Central (CNPJ 11.222.333/0001-81)", "Tipo de pedido: Pedido"};
    f.periodo = [] {
        return PeriodoListagem{Date{year{2024}, month{2}, day{1}},
                               Date{year{2024}, month{2}, day{29}}};
    };
    MetricasQt m;
    return gerarListagem(converterLayout(p), totais, f, m);
}

std::string arquivo(const char* nome)
{
    return (std::filesystem::temp_directory_path() / nome).string();
}

} // namespace

TEST(Renderizadores, TheDefaultFontsAreFixedPitch)
{
    // "Lucida Console" is missing here; the columns need a fixed-pitch font.
    EXPECT_TRUE(QFontInfo(fonteQt(Fonte{"Lucida Console", 10, false, false})).fixedPitch());
    EXPECT_TRUE(QFontInfo(fonteQt(Fonte{"Courrier New", 10, true, false})).fixedPitch());
}

TEST(Renderizadores, TextAndPdfCarryTheSameLines)
{
    const DocumentoRelatorio d = amostra("3"); // two rows a page: two pages
    ASSERT_EQ(d.paginas.size(), 2u);
    const std::string texto = renderizarTexto(d);
    // Whose report on every page; quantities as a Brazilian reader writes
    // them, their digits lined up.
    EXPECT_EQ(texto, "Consumo de Matérias Primas\n"
                     "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24\n"
                     "Loja: Farmácia Central (CNPJ 11.222.333/0001-81)\n"
                     "Tipo de pedido: Pedido\n"
                     "Nome do Insumo      Qde. Consumida   (unid.)\n"
                     "Ácido Fólico                 12,50         g\n"
                     "Biotina                   1.179,60         g\n"
                     "\f"
                     "Consumo de Matérias Primas\n"
                     "Período: 01/02/24 a 29/02/24    Data Emissão: 05/03/24\n"
                     "Loja: Farmácia Central (CNPJ 11.222.333/0001-81)\n"
                     "Tipo de pedido: Pedido\n"
                     "Nome do Insumo      Qde. Consumida   (unid.)\n"
                     "Cafeína Anidra                0,50        ml\n"
                     "Óleo de Amêndoas    235.700.000,00        UI\n");
    // The point format, for whoever reads the text by program: the fields'
    // edit texts as they always were.
    EXPECT_NE(renderizarTexto(amostra("60", kNumerosComPonto))
                  .find("Ácido Fólico       12.50" + std::string(19, ' ') + "g\n" +
                        "Biotina            1179.60" + std::string(17, ' ') + "g\n" +
                        "Cafeína Anidra     0.50" + std::string(19, ' ') + "ml\n" +
                        "Óleo de Amêndoas   235700000.00" + std::string(11, ' ') + "UI\n"),
              std::string::npos);
    const std::string pdf = arquivo("zandoval_teste.pdf");
    salvarRelatorio(d, pdf);
    EXPECT_EQ(linhasLidas(comando("pdftotext -layout '" + pdf + "' -")), linhasLidas(texto));
    // Every font embedded, with a map back to text; the default font is monospace.
    const std::string fontes = comando("pdffonts '" + pdf + "'");
    EXPECT_NE(fontes.find("Mono"), std::string::npos) << fontes;
    std::stringstream s(fontes);
    std::string l;
    int vistas = 0;
    while (std::getline(s, l)) {
        std::vector<std::string> campos;
        std::stringstream ls(l);
        for (std::string c; ls >> c;) {
            campos.push_back(c);
        }
        if (campos.size() >= 6 && campos.back() == "0" && campos[0] != "name") {
            ++vistas;
            EXPECT_EQ(campos[campos.size() - 5], "yes") << l; // embedded
            EXPECT_EQ(campos[campos.size() - 3], "yes") << l; // ToUnicode
        }
    }
    EXPECT_GT(vistas, 0) << fontes;
    // The printer's file output is a document of the same pages.
    const std::string prn = arquivo("zandoval_teste.prn");
    salvarRelatorio(d, prn);
    EXPECT_EQ(linhasLidas(comando("pdftotext -layout '" + prn + "' -")), linhasLidas(texto));
}

TEST(Renderizadores, HtmlAndRtfCarryTheLinesInAMonospaceFont)
{
    // The program leaves the desk's number settings as they are (a comma
    // under pt_BR); the lengths in the file use a point all the same.
    ZANDOVAL_EXIGIR(faltaLocalBrasileiroDoAmbiente());
    const DocumentoRelatorio d = amostra();
    const std::string h = renderizarHtml(d);
    EXPECT_NE(h.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(h.find("font-family: 'Lucida Console', 'DejaVu Sans Mono'"), std::string::npos);
    EXPECT_NE(h.find("white-space: pre"), std::string::npos);
    EXPECT_NE(h.find("<b><u>Consumo de Matérias Primas</u></b>"), std::string::npos);
    EXPECT_NE(h.find("<span style=\"font-size: 10.000pt\">Ácido Fólico    </span>"
                     "<span style=\"font-size: 10.000pt\">             12,50"),
              std::string::npos);

    const std::string r = renderizarRtf(d);
    EXPECT_EQ(r.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(r.find("\\'c1cido F\\'f3lico"), std::string::npos);
    EXPECT_NE(r.find("\\fs26\\b\\ul Consumo de Mat\\'e9rias Primas"), std::string::npos);
    // A word processor reads it back as the same lines.
    const std::filesystem::path pasta = arquivo("zandoval_teste_rtf");
    std::filesystem::remove_all(pasta);
    const std::string rtf = (pasta / "consumo.rtf").string();
    std::filesystem::create_directories(pasta);
    salvarRelatorio(d, rtf);
    comando("timeout 180 soffice -env:UserInstallation=file://" + (pasta / "perfil").string() +
            " --headless --convert-to txt:Text --outdir '" + pasta.string() + "' '" + rtf +
            "' >/dev/null 2>&1");
    EXPECT_EQ(linhasLidas(lerArquivo(pasta / "consumo.txt")), linhasLidas(renderizarTexto(d)));
    std::filesystem::remove_all(pasta);
}

TEST(Renderizadores, TheRtfNamesTheFontThePdfWasDrawnWith)
{
    // Where the listing's font is missing, the RTF names the fallback the PDF
    // embeds, so a word processor lays the columns out alike; a family that is
    // installed is named as it is.
    const DocumentoRelatorio d = amostra();
    const std::string pdf = arquivo("zandoval_teste_fontes.pdf");
    salvarRelatorio(d, pdf);
    std::string embutidas;
    for (const char c : comando("pdffonts '" + pdf + "'")) {
        if (c != ' ') {
            embutidas += c;
        }
    }
    const std::string r = renderizarRtf(d);
    const auto ini = r.find("{\\fonttbl");
    const std::string tabela = r.substr(ini, r.find("}}", ini) - ini);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(tabela, m, std::regex("\\\\fmodern\\\\fprq1\\\\fcharset0 ([^;]+);")))
        << tabela;
    std::string semEspacos = m[1];
    semEspacos.erase(std::remove(semEspacos.begin(), semEspacos.end(), ' '), semEspacos.end());
    EXPECT_NE(embutidas.find(semEspacos), std::string::npos) << tabela << "\n" << embutidas;
    const bool temLucida = QFontDatabase::families().contains(QStringLiteral("Lucida Console"));
    EXPECT_EQ(m[1] == "Lucida Console", temLucida) << tabela;

    for (const char* instalada : {"DejaVu Sans Mono", "DejaVu Sans"}) {
        EXPECT_EQ(familiaUsada(Fonte{instalada, 10, false, false}).familia, instalada);
    }
    EXPECT_TRUE(familiaUsada(Fonte{"Courrier New", 10, false, false}).larguraFixa);
    EXPECT_FALSE(familiaUsada(Fonte{"DejaVu Sans", 10, false, false}).larguraFixa);
}

// The print dialog's output name: a file is written by the program; a port of
// the spooler (Windows' "Print to file" sets "FILE:") is the printer's.
TEST(Renderizadores, APrintersOutputNameIsAFileOrThePrintersPort)
{
    const struct
    {
        const char* nome;
        bool arquivo;
    } casos[] = {
        {"", false},
        {"FILE:", false},
        {"file:", false},
        {"LPT1:", false},
        {"COM1:", false},
        {"Ne00:", false},
        {"relatorio.pdf", true},
        {"/tmp/relatorio.prn", true},
        {"C:\\Relatórios\\março.pdf", true},
        {"C:relatorio.pdf", true},
        {"\\\\servidor\\FILE:", true},
        {"/tmp/FILE:", true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(gravaEmArquivo(QString::fromUtf8(c.nome)), c.arquivo) << c.nome;
    }
}

TEST(Renderizadores, ASnapshotOpensAgainAsTheSamePages)
{
    const DocumentoRelatorio d = amostra("3");
    const std::string ndr = arquivo("zandoval_teste.ndr");
    salvarRelatorio(d, ndr);
    const DocumentoRelatorio aberto = DocumentoRelatorio::desserializar(lerArquivo(ndr));
    EXPECT_EQ(aberto, d);
    EXPECT_EQ(renderizarTexto(aberto), renderizarTexto(d));
    EXPECT_THROW(DocumentoRelatorio::desserializar("qualquer coisa"), std::runtime_error);
    EXPECT_EQ(formatoPorArquivo("x.HTM")->nome, "Web Page (HTML)");
    EXPECT_EQ(formatoPorArquivo("x.doc"), nullptr);
    EXPECT_EQ(formatoPorExtensao("ndr")->nome, "Rave Snapshot File (NDR)");
    EXPECT_EQ(formatoPorExtensao("doc"), nullptr);
}
