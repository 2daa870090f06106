// The listing's files in the programs people open them with: a browser (Chromium)
// prints the HTML to PDF, a word processor (LibreOffice Writer) converts the RTF
// to PDF. Each must give the pages of the program's own PDF: as many, on the
// same paper, with every line, in fixed-pitch fonts, and each line where the
// program's PDF has it.
#include "FontesQt.h"
#include "Listagem.h"
#include "Renderizadores.h"

#include "Utilitarios.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

constexpr double kMilimetro = 72.0 / 25.4; // in points

// A month of consumption: accented names, a long one, short ones.
std::vector<TotalConsumo> totais(int n)
{
    static const char* const nomes[] = {"Ácido Fólico",
                                        "Biotina",
                                        "Cafeína Anidra",
                                        "Óleo de Amêndoas Doces",
                                        "Extrato Seco de Ginkgo Biloba 24% Flavonoides",
                                        "Vitamina C (Ácido Ascórbico)",
                                        "Pó de Guaraná",
                                        "Creme Não Iônico"};
    static const char* const unidades[] = {"g", "ml", "un"};
    std::vector<TotalConsumo> r;
    for (int i = 0; i < n; ++i) {
        TotalConsumo t;
        t.nomeInsumo = std::string(nomes[i % 8]) + " " + std::to_string(i + 1);
        t.qdeTotal = Decimal{static_cast<std::int64_t>(1234567) * (i + 1), -4};
        t.unidade = unidades[i % 3];
        r.push_back(t);
    }
    return r;
}

struct Caso
{
    const char* papel;
    const char* linhasPorPagina;
    const char* fonteCorpo;
    const char* tamanhoCorpo;
    int totais;
    std::size_t paginas;
};

std::ostream& operator<<(std::ostream& o, const Caso& c)
{
    return o << c.papel << ", " << c.linhasPorPagina << " linhas, " << c.fonteCorpo << " "
             << c.tamanhoCorpo;
}

DocumentoRelatorio listagem(const Caso& c)
{
    LayoutListagem p;
    p.PaperName = c.papel;
    p.LinesPerPage = c.linhasPorPagina;
    p.BodyFontName = c.fonteCorpo;
    p.BodyFontSize = c.tamanhoCorpo;
    FontesListagem f;
    f.hoje = Date{year{2008}, month{4}, day{2}};
    f.periodo = [] {
        return PeriodoListagem{Date{year{2008}, month{3}, day{1}},
                               Date{year{2008}, month{3}, day{31}}};
    };
    MetricasQt m;
    return gerarListagem(converterLayout(p), totais(c.totais), f, m);
}

// What a PDF shows, as poppler reads it.
struct Leitura
{
    int paginas = 0;
    double largura = 0; // of the first page, in points
    double altura = 0;
    std::vector<std::vector<std::string>> texto; // per page, its lines
    std::vector<std::vector<double>> topos;      // per page, the top of each line (pt)
    std::vector<double> esquerdas;               // per page, the leftmost word (pt)
    std::vector<std::string> fontes;             // base names, subset tag removed
};

// A number as poppler writes it, whatever the locale.
double numero(const std::string& s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

Leitura ler(const std::string& pdf)
{
    Leitura l;
    const std::string info = comando("pdfinfo '" + pdf + "' 2>&1");
    std::smatch m;
    if (std::regex_search(info, m, std::regex("Pages: +([0-9]+)"))) {
        l.paginas = std::stoi(m[1]);
    }
    if (std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+)"))) {
        l.largura = numero(m[1]);
        l.altura = numero(m[2]);
    }
    std::stringstream paginas(comando("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    for (std::string p; std::getline(paginas, p, '\f');) {
        l.texto.push_back(linhasLidas(p));
    }
    while (!l.texto.empty() && l.texto.back().empty()) {
        l.texto.pop_back();
    }
    // Words with their boxes; a line is the words whose tops are within 1 pt.
    const std::string caixas = comando("pdftotext -bbox '" + pdf + "' -");
    static const std::regex palavra(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">");
    for (auto it = std::sregex_iterator(caixas.begin(), caixas.end(), palavra);
         it != std::sregex_iterator(); ++it) {
        const auto& w = *it;
        if (!w[1].matched) {
            l.topos.emplace_back();
            l.esquerdas.push_back(1e9);
            continue;
        }
        const double x = numero(w[1]);
        const double y = numero(w[2]);
        auto& topos = l.topos.back();
        if (std::none_of(topos.begin(), topos.end(),
                         [&](double t) { return std::fabs(t - y) < 1; })) {
            topos.push_back(y);
        }
        l.esquerdas.back() = std::min(l.esquerdas.back(), x);
    }
    for (auto& t : l.topos) {
        std::sort(t.begin(), t.end());
    }
    std::stringstream fontes(comando("pdffonts '" + pdf + "'"));
    std::string linha;
    for (int n = 0; std::getline(fontes, linha); ++n) {
        if (n >= 2 && !linha.empty()) {
            std::string nome = linha.substr(0, linha.find(' '));
            if (nome.size() > 7 && nome[6] == '+') {
                nome.erase(0, 7);
            }
            l.fontes.push_back(nome);
        }
    }
    return l;
}

// fontconfig's word on a font by its PostScript name: fixed pitch or not.
bool larguraFixa(const std::string& nomePostScript)
{
    return comando("fc-list ':postscriptname=" + nomePostScript + "' spacing")
               .find("spacing=100") != std::string::npos;
}

class Leitores : public ::testing::TestWithParam<Caso>
{
protected:
    void SetUp() override
    {
        pasta = fs::temp_directory_path() / ("zandoval_leitores_" + std::to_string(getpid()) + "_" +
                                             std::to_string(contador++));
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override
    {
        if (!HasFailure()) {
            fs::remove_all(pasta);
        }
    }

    // Chromium prints the page to PDF as its "Print" does, with a profile of its own.
    std::string imprimirNoNavegador(const fs::path& html)
    {
        const fs::path pdf = pasta / "navegador.pdf";
        comando("timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
                "--disable-background-networking --disable-component-update --disable-sync "
                "--user-data-dir='" +
                (pasta / "chromium").string() + "' --print-to-pdf='" + pdf.string() +
                "' --no-pdf-header-footer 'file://" + html.string() + "' >/dev/null 2>&1");
        return pdf.string();
    }

    // LibreOffice converts the document to PDF, with a profile of its own so
    // that parallel runs do not share one.
    std::string converterNoProcessador(const fs::path& documento)
    {
        const fs::path saida = pasta / "processador";
        comando("timeout 180 soffice -env:UserInstallation=file://" +
                (pasta / "libreoffice").string() + " --headless --convert-to pdf --outdir '" +
                saida.string() + "' '" + documento.string() + "' >/dev/null 2>&1");
        return (saida / (documento.stem().string() + ".pdf")).string();
    }

    // The reader's PDF against the program's: pages, paper, lines, fonts and places.
    void comparar(const std::string& leitor, const Leitura& programa, const std::string& pdf)
    {
        SCOPED_TRACE(leitor);
        ASSERT_TRUE(fs::exists(pdf)) << leitor << " wrote no PDF";
        const Leitura l = ler(pdf);
        EXPECT_EQ(l.paginas, programa.paginas);
        EXPECT_NEAR(l.largura, programa.largura, 1);
        EXPECT_NEAR(l.altura, programa.altura, 1);
        EXPECT_EQ(l.texto, programa.texto);
        ASSERT_FALSE(l.fontes.empty());
        for (const auto& f : l.fontes) {
            EXPECT_TRUE(larguraFixa(f)) << f;
        }
        ASSERT_EQ(l.topos.size(), programa.topos.size());
        for (std::size_t p = 0; p < l.topos.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ASSERT_EQ(l.topos[p].size(), programa.topos[p].size());
            for (std::size_t i = 0; i < l.topos[p].size(); ++i) {
                EXPECT_NEAR(l.topos[p][i], programa.topos[p][i], 2 * kMilimetro)
                    << "line " << i + 1;
            }
            EXPECT_NEAR(l.esquerdas[p], programa.esquerdas[p], 2 * kMilimetro);
        }
        // What was measured, for the record.
        double primeira = 0;
        double todas = 0;
        for (std::size_t p = 0; p < l.topos.size(); ++p) {
            for (std::size_t i = 0; i < l.topos[p].size(); ++i) {
                const double dy = std::fabs(l.topos[p][i] - programa.topos[p][i]);
                todas = std::max(todas, dy);
                primeira = i == 0 ? std::max(primeira, dy) : primeira;
            }
        }
        std::cout << "[ " << leitor << " ] " << l.paginas << " pages; first lines within "
                  << primeira / kMilimetro << " mm, every line within " << todas / kMilimetro
                  << " mm of the program's PDF\n";
    }

    fs::path pasta;
    static inline int contador = 0;
};

TEST_P(Leitores, PrintAndConvertPageForPage)
{
    const Caso c = GetParam();
    const DocumentoRelatorio d = listagem(c);
    ASSERT_EQ(d.paginas.size(), c.paginas);

    const fs::path pdf = pasta / "consumo.pdf";
    const fs::path html = pasta / "consumo.html";
    const fs::path rtf = pasta / "consumo.rtf";
    salvarRelatorio(d, pdf.string());
    salvarRelatorio(d, html.string());
    salvarRelatorio(d, rtf.string());

    // The program's own PDF is sound and shows the listing's lines.
    const std::string check = comando("qpdf --check '" + pdf.string() + "' 2>&1");
    EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
    const Leitura programa = ler(pdf.string());
    ASSERT_EQ(programa.paginas, static_cast<int>(c.paginas));
    std::vector<std::string> esperado = linhasLidas(renderizarTexto(d));
    std::vector<std::string> lidas;
    for (const auto& p : programa.texto) {
        lidas.insert(lidas.end(), p.begin(), p.end());
    }
    EXPECT_EQ(lidas, esperado);

    comparar("Chromium", programa, imprimirNoNavegador(html));
    comparar("LibreOffice", programa, converterNoProcessador(rtf));
}

INSTANTIATE_TEST_SUITE_P(Papeis, Leitores,
                         ::testing::Values(Caso{"A4", "12", "Lucida Console", "10", 40, 4},
                                           Caso{"A5", "9", "Courrier New", "7", 30, 4},
                                           Caso{"Letter", "25", "Lucida Console", "10", 60, 3}));

} // namespace
