// The report engine's windows as a user goes through them: the output
// dialog, the preview, saving to a file, and printing a page range.
#include "AplicacaoQt.h"
#include "BuscaNasPaginas.h"
#include "DialogoSaida.h"
#include "DiscoPequeno.h"
#include "DocumentoTeste.h"
#include "ErroNoSlot.h"
#include "FontesQt.h"
#include "GravacaoArquivo.h"
#include "JanelaPreview.h"
#include "JanelaStatus.h"
#include "LeituraPlanilha.h"
#include "Listagem.h"
#include "Modais.h"
#include "MotorRelatorio.h"
#include "Precondicoes.h"
#include "Renderizadores.h"

#include "Utilitarios.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPageRanges>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// What the dialogs keep for the workstation goes to a folder of these tests,
// never to the user's settings.
const bool kConfiguracoesDoTeste = [] {
    // Points the native per-user settings at a folder under the temporary directory as the test
    // program starts. The output dialog's remembered format, folder and days of cover are stored
    // there, and later tests clear those keys, so they never touch the settings of the user
    // running the tests.
    QSettings::setPath(
        QSettings::NativeFormat, QSettings::UserScope,
        QString::fromStdString(
            (std::filesystem::temp_directory_path() / "zandoval_saida_configuracoes").string()));
    // The value is never read. The variable exists only so the lambda runs once at initialization.
    return true;
}();

// Returns the dialog on top of the application's modal stack. It gives null when no modal widget
// is open or when the top one is not a QDialog, because qobject_cast yields null for other types.
// Callers reach it from a zero-delay timer queued before the engine opens its dialog, so the
// dialog's own event loop is running when they look.
QDialog* modal()
{
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// A report of three pages of plain text.
DocumentoRelatorio documento()
{
    // Three pages. The page-selection test below expects "Página 1" and "Página 3" from pages 1
    // and 3, so each page carries its own number.
    return documentoDePaginas(3);
}
// A run's result without the database: two totals and one detail row.
ResultadoRelatorio resultado()
{
    using namespace std::chrono;
    // A run result built by hand, so no database is needed. The spreadsheet tests read its
    // request, issue date, totals and detail back out of the files.
    ResultadoRelatorio r;
    // Kept as bare digits. The workbook test expects the punctuated form in its cell, so the
    // writer adds the punctuation.
    r.solicitacao.CNPJLoja = "11222333000181";
    r.solicitacao.DataInicial = year{2008} / 3 / 1;
    r.solicitacao.DataFinal = year{2008} / 3 / 31;
    r.emissao = year{2008} / 4 / 5;
    r.documento = documento();
    TotalConsumo t;
    t.nomeInsumo = "Óleo de Amêndoas D'Ávila";
    // A Decimal is a mantissa times ten to the exponent: 1'250'750'000 × 10^-6 = 1250.75. The
    // workbook stores this as "1250.75" and the CSV as "1250,75".
    t.qdeTotal = Decimal{1'250'750'000, -6};
    t.unidade = "ml";
    r.totais.push_back(t);
    t.nomeInsumo = "Ácido Kójico";
    // 12'500'000 × 10^-6 = 12.5, which the CSV shows as "12,50".
    t.qdeTotal = Decimal{12'500'000, -6};
    t.unidade = "g";
    r.totais.push_back(t);
    // The detail reader hands the visitor exactly one row. The workbook test finds that row's
    // order number on the Detalhe sheet at row 3.
    r.lerDetalhe = [](const VisitaDetalhe& v) {
        LinhaDetalhe l;
        l.pedido = "01.1045";
        l.data = year{2008} / 3 / 3;
        l.materia = "Ácido Kójico";
        l.qdeTotal = Decimal{12'500'000, -6};
        v(l);
    };
    return r;
}

// Chooses the file destination, the format by its name and the file name in
// the output dialog, and confirms it.
void escolherArquivo(const std::string& formato, const std::filesystem::path& arquivo)
{
    // An ASSERT inside a void helper returns only from this helper. The calling test goes on, so a
    // missing dialog also surfaces as later failures.
    QDialog* d = modal();
    ASSERT_NE(d, nullptr);
    // Takes the first combo box in the dialog as the format list. Its indices follow the order
    // checked in TheOutputDialogOffersPreviewFirstAndEveryFormat: 0 NDR, 1 PRN, 2 PDF, 3 HTML, 4
    // TXT, 5 RTF, 6 XLSX, 7 CSV.
    auto* combo = d->findChild<QComboBox*>();
    // findText matches the whole label exactly and returns -1 when the label is absent. The
    // assertion below catches a renamed format.
    const int i = combo->findText(QString::fromStdString(formato));
    ASSERT_GE(i, 0) << formato;
    combo->setCurrentIndex(i);
    // Matching "File" relies on the English source texts. These are what the dialog shows when no
    // program catalogue is loaded, as in the C-locale case of the language test.
    for (auto* r : d->findChildren<QRadioButton*>()) {
        if (r->text() == "File") {
            r->setChecked(true);
        }
    }
    // The file-name field is found by its object name "arquivo", not by its position in the
    // dialog.
    d->findChild<QLineEdit*>(QStringLiteral("arquivo"))
        ->setText(QString::fromStdString(arquivo.string()));
    // Confirms the dialog the same way ExecuteReport's exec() expects. The missing-folder test
    // shows the dialog can still refuse here and stay open.
    d->accept();
}

// Returns the first radio button whose label is exactly `texto`, or null. Callers use the result
// directly, so the label must exist in the dialog.
QRadioButton* opcao(QWidget* w, const char* texto)
{
    for (auto* r : w->findChildren<QRadioButton*>()) {
        if (r->text() == texto) {
            return r;
        }
    }
    return nullptr;
}

// Reports pages 1, 2 and 3 to the engine's page callback in order, as a generation would, and then
// returns the three-page document. Generators passed to ExecuteReport must call the callback for
// each page they start, because the status window's text follows those calls.
DocumentoRelatorio gerar(const AoIniciarPagina& aoIniciarPagina)
{
    for (int n = 1; n <= 3; ++n) {
        aoIniciarPagina(n);
    }
    return documento();
}

// A long listing: `materias` totals, 59 to a page, each page told to `aoIniciarPagina`.
DocumentoRelatorio listagemLonga(int materias, const AoIniciarPagina& aoIniciarPagina)
{
    // One default-constructed total per material. Only the name and unit are filled in, so every
    // quantity keeps its default value.
    std::vector<TotalConsumo> totais(static_cast<std::size_t>(materias));
    for (int i = 0; i < materias; ++i) {
        // Materials are numbered from 1, which gives "Matéria 1" through "Matéria N".
        totais[static_cast<std::size_t>(i)].nomeInsumo = "Matéria " + std::to_string(i + 1);
        totais[static_cast<std::size_t>(i)].unidade = "g";
    }
    FontesListagem f;
    f.hoje = Date{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{5}};
    // An empty period, so the header needs no dates from outside.
    f.periodo = [] { return PeriodoListagem{}; };
    MetricasQt m;
    // Uses the default layout with 59 totals to a page. For 3,000 materials that is 50 full pages
    // of 59 (2,950 rows), plus a 51st page holding the last 50. The status test expects exactly
    // that: 51 pages.
    return gerarListagem(converterLayout(LayoutListagem{}), totais, f, m, aoIniciarPagina);
}

// The "Output Options" dialog with a file destination of `formato` and name
// `nome`.
void paraArquivo(QDialog* d, int formato, const std::string& nome)
{
    // Chooses the file destination first, then the format by its index in the combo (see kTxt),
    // then the name.
    opcao(d, "File")->setChecked(true);
    d->findChild<QComboBox*>()->setCurrentIndex(formato);
    // The name is set as typed. The dialog itself decides whether to add an extension or a folder.
    d->findChild<QLineEdit*>(QStringLiteral("arquivo"))->setText(QString::fromStdString(nome));
}

// Answers the next "Output Options" dialog with a file destination of
// `formato`, name `caminho`, and OK.
void responderComArquivo(int formato, const std::string& caminho)
{
    // Queued with a zero delay because ExecuteReport, called right after, blocks inside the
    // dialog's exec(). The timer fires within that loop, while the dialog is the active modal. The
    // arguments are captured by value because this function has already returned when the timer
    // runs.
    QTimer::singleShot(0, [formato, caminho] {
        QDialog* d = modal();
        // Returns only from the lambda. The dialog then stays open and the test blocks in exec()
        // rather than failing cleanly.
        ASSERT_NE(d, nullptr);
        paraArquivo(d, formato, caminho);
        d->accept();
    });
}

// Presses the button `texto` of a dialog.
void pressionar(QWidget* d, const char* texto)
{
    // Clicks the first push button whose label is exactly `texto`. click() runs the handlers
    // synchronously. If a handler opens a modal box, this call does not return until that box is
    // closed, which is why callers queue the answer before pressing.
    for (auto* b : d->findChildren<QPushButton*>()) {
        if (b->text() == texto) {
            b->click();
            return;
        }
    }
    // A non-fatal failure, so the test records it and goes on.
    ADD_FAILURE() << "no button " << texto;
}

// The text of the message box on top, closed.
QString fecharMensagem()
{
    // When the top modal widget is not a message box, this returns an empty string. An expected
    // message that never came therefore shows up as an empty entry in the caller's list.
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caixa) {
        return {};
    }
    const QString texto = caixa->text();
    // Closing the box lets the code that showed it continue past its exec().
    caixa->accept();
    return texto;
}

std::string ler(const std::string& caminho)
{
    // Read in binary mode so the bytes compare exactly with the renderer's output, with no newline
    // translation. A file that cannot be opened reads as an empty string.
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The combo index is 0-based. Plain text is the fifth format in the dialog's list.
const int kTxt = 4; // "Plain Text (TXT)" in the format list

} // namespace

// A paper name must resolve to the same paper whether it is matched against a printer's list or
// against the program's own papers for files.
TEST(Saida, PaperIsChosenByNameOneRuleForPrinterAndFiles)
{
    // A printer's list.
    const std::vector<std::string> nomes = {"Letter", "A4 Small", "A4", "A5"};
    EXPECT_EQ(escolherPapel(nomes, "A4"), 1u);
    EXPECT_EQ(escolherPapel(nomes, "a5"), 3u);
    EXPECT_EQ(escolherPapel(nomes, "Letter"), 0u);
    // A name missing from the printer's list yields no index, so the caller keeps the printer's
    // own paper.
    EXPECT_EQ(escolherPapel(nomes, "Legal"), std::nullopt);
    EXPECT_EQ(escolherPapel(nomes, ""), std::nullopt); // not the first paper of every list
    // The files' papers, by the same rule.
    const struct
    {
        const char* nome;
        const char* papel;
        double altura;
    } casos[] = {
        {"A4", "A4", 11.69},      {"a5", "A5", 8.27},     {"letter", "Letter", 11},
        {"LETTER", "Letter", 11}, {"Legal", "A4", 11.69}, {"", "A4", 11.69},
    };
    // For files, any name the program lacks (Legal, or an empty one) falls back to A4, which is
    // 11.69 in tall. Matching ignores case, so "LETTER" and "letter" both give Letter at 11 in.
    for (const auto& c : casos) {
        DocumentoRelatorio d;
        // definirPapel stores the paper's height in inches on the document. That height is what
        // the renderers use for the page size.
        d.definirPapel(c.nome);
        EXPECT_EQ(papelPorNome(c.nome).nome, c.papel) << c.nome;
        EXPECT_DOUBLE_EQ(d.alturaPolegadas, c.altura) << c.nome;
    }
}

TEST(Saida, APaperTypedInLowerCaseReachesEveryFile)
{
    // "letter" on the printer's list (or the program's papers where there is
    // no printer) gives Letter; the files are written on the same paper.
    const auto pasta = std::filesystem::temp_directory_path();
    // Uses the format indices of the output dialog: 1 PRN, 2 PDF, 3 HTML, 5 RTF.
    for (const auto& [formato, extensao] : std::vector<std::pair<int, std::string>>{
             {1, "prn"}, {2, "pdf"}, {3, "html"}, {5, "rtf"}}) {
        const std::string caminho = (pasta / ("zandoval_carta." + extensao)).string();
        // Removed first, so the existence check below proves this run wrote the file.
        std::filesystem::remove(caminho);
        responderComArquivo(formato, caminho);
        // The paper name reaches ExecuteReport in lower case, as the user typed it.
        ExecuteReport(nullptr, "letter", gerar);
        ASSERT_TRUE(std::filesystem::exists(caminho)) << caminho;
        if (extensao == "pdf" || extensao == "prn") {
            // 612 x 792 points.
            EXPECT_NE(comando("pdfinfo '" + caminho + "'").find("612 x 792"), std::string::npos)
                << caminho;
        } else if (extensao == "html") {
            // The HTML page box is given in inches with three decimals.
            EXPECT_NE(ler(caminho).find("width: 8.500in; height: 11.000in"), std::string::npos);
        } else {
            // RTF measures in twips, 1440 to the inch: 8.5 × 1440 = 12240 wide and 11 × 1440 =
            // 15840 high.
            EXPECT_NE(ler(caminho).find("\\paperw12240\\paperh15840"), std::string::npos);
        }
    }
}

// lerPaginas returns the pages sorted and without duplicates. Spaces around items are allowed. Any
// malformed item voids the whole list: an empty item, zero, a reversed range, a dangling dash, a
// space or semicolon used as separator, letters, or a number too large for an int.
TEST(Saida, PageListsAreRead)
{
    const struct
    {
        const char* lista;
        std::optional<std::vector<int>> folhas;
    } casos[] = {
        {"1,3-5", std::vector<int>{1, 3, 4, 5}},
        {" 4 , 2-3 ,2 ", std::vector<int>{2, 3, 4}},
        {"7-7", std::vector<int>{7}},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"5-3", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,", std::nullopt},
        {"-2", std::nullopt},
        {"2-", std::nullopt},
        {"1 2", std::nullopt},
        {"1;2", std::nullopt},
        {"a", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // For example, " 4 , 2-3 ,2 " reads as 4, then 2 and 3, then 2 again, and is returned as {2,
    // 3, 4}.
    for (const auto& c : casos) {
        EXPECT_EQ(lerPaginas(c.lista), c.folhas) << '"' << c.lista << '"';
    }
}

TEST(Saida, TheChosenFormatDecidesAndTheNameGetsItsExtension)
{
    // The formats are in the same order as in the dialog's combo, so index 4 is plain text, 3 is
    // HTML and 2 is PDF.
    const auto& f = formatosArquivo();
    const struct
    {
        const char* nome;
        std::size_t formato;
        const char* gravado;
    } casos[] = {
        {"marco", 4, "marco.txt"},
        {"marco.TXT", 4, "marco.TXT"},
        {"marco.pdf", 4, "marco.pdf.txt"},
        {"marco.htm", 3, "marco.htm"},
        {"relatorios.2008/marco", 2, "relatorios.2008/marco.pdf"},
        {"marco.", 2, "marco..pdf"},
    };
    // The chosen format always decides. An extension of that format is kept, whatever its case,
    // "marco.htm" included. Any other ending gets the format's extension appended, not swapped in,
    // so "marco.pdf" as text becomes "marco.pdf.txt". A dot inside a folder name is not an
    // extension, and a trailing dot stays, which gives "marco..pdf".
    for (const auto& c : casos) {
        EXPECT_EQ(nomeComExtensao(c.nome, f[c.formato]), c.gravado) << c.nome;
    }
}

TEST(Saida, TheOutputDialogOffersPreviewFirstAndEveryFormat)
{
    std::vector<std::string> formatos;
    bool previewMarcado = false;
    int geracoes = 0;
    // Queued before ExecuteReport so that it runs inside the dialog's exec() and can inspect the
    // dialog while it is open.
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Output Options");
        // Preview must be the destination already chosen when the dialog opens.
        previewMarcado = opcao(d, "Preview")->isChecked();
        auto* combo = d->findChild<QComboBox*>();
        for (int i = 0; i < combo->count(); ++i) {
            formatos.push_back(combo->itemText(i).toStdString());
        }
        // Rejecting the dialog ends ExecuteReport before any generation. The count of zero below
        // shows the generator is called only after a choice is confirmed.
        d->reject(); // cancelled: nothing is generated
    });
    ExecuteReport(nullptr, "A4", [&](const AoIniciarPagina& aoIniciarPagina) {
        ++geracoes;
        return gerar(aoIniciarPagina);
    });
    EXPECT_TRUE(previewMarcado);
    EXPECT_EQ(formatos, (std::vector<std::string>{
                            "Rave Snapshot File (NDR)", "Native Printer Output (PRN)",
                            "Adobe Acrobat (PDF)", "Web Page (HTML)", "Plain Text (TXT)",
                            "Rich Text Format (RTF)", "Planilha Excel (XLSX)", "CSV (Excel)"}));
    EXPECT_EQ(geracoes, 0);
}

TEST(Saida, ToAFileInTheChosenFormat)
{
    // Typed ".pdf", chosen Plain Text: a text file, named so.
    const auto caminho = (std::filesystem::temp_directory_path() / "zandoval_saida.pdf").string();
    std::filesystem::remove(caminho);
    // Both names are removed so that no file left by an earlier run can satisfy either check.
    std::filesystem::remove(caminho + ".txt");
    // Answers the dialog with the plain-text format and the ".pdf" name.
    responderComArquivo(kTxt, caminho);
    ExecuteReport(nullptr, "A4", gerar);
    EXPECT_FALSE(std::filesystem::exists(caminho));
    // The file holds exactly the text renderer's output for the three-page document.
    EXPECT_EQ(ler(caminho + ".txt"), renderizarTexto(documento()));
}

TEST(Saida, TheDialogStaysOpenUntilItsChoicesCanBeCarriedOut)
{
    // An empty file name, then a bad page list: each gets a message and the
    // dialog stays; nothing is generated or written until both are right.
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_dialogo";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    // The working directory is switched into a fresh folder. A stray file written under a blank or
    // relative name would then land in that folder, and the listing at the end of the test would
    // catch it.
    const auto anterior = std::filesystem::current_path();
    std::filesystem::current_path(pasta);
    const std::string caminho = (pasta / "paginas.txt").string();
    std::vector<QString> mensagens;
    std::vector<bool> abertoDepois;
    int geracoes = 0;
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        // Each attempt queues the closing of the expected message before pressing OK, because the
        // message box blocks pressionar in its own loop. It then records whether the dialog is
        // still shown and not accepted.
        const auto tentar = [&] {
            QTimer::singleShot(0, [&] { mensagens.push_back(fecharMensagem()); });
            pressionar(d, "OK");
            abertoDepois.push_back(d->isVisible() && d->result() != QDialog::Accepted);
        };
        // Three names all count as no file name: empty, blanks only, and a folder path ending in a
        // slash. Each gets the same message.
        for (const std::string& nome : {std::string(), std::string("   "), pasta.string() + "/"}) {
            paraArquivo(d, 2, nome); // PDF
            tentar();
        }
        paraArquivo(d, kTxt, caminho);
        // With the file name now valid, the page selection is checked. "3-1" is a reversed range,
        // which lerPaginas refuses.
        opcao(d, "Selection")->setChecked(true);
        d->findChild<QLineEdit*>(QStringLiteral("selecao"))->setText(QStringLiteral("3-1"));
        tentar();
        d->findChild<QLineEdit*>(QStringLiteral("selecao"))->setText(QStringLiteral("1,3"));
        // No message is queued before this press. The list "1,3" is valid, so the dialog closes
        // and the generation runs.
        pressionar(d, "OK");
    });
    ExecuteReport(nullptr, "A4", [&](const AoIniciarPagina& aoIniciarPagina) {
        ++geracoes;
        return gerar(aoIniciarPagina);
    });
    std::filesystem::current_path(anterior);
    // Four messages in all: three for the names and one for the page list.
    ASSERT_EQ(mensagens.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mensagens[static_cast<std::size_t>(i)],
                  "Informe o nome do arquivo em que o relatório será salvo.");
    }
    // The message breaks its line with "\r" between the refused list and the hint.
    EXPECT_EQ(mensagens[3], "Lista de páginas inválida: \"3-1\".\rInforme páginas e intervalos "
                            "separados por vírgula, como 1,3-5.");
    EXPECT_EQ(abertoDepois, std::vector<bool>(4, true));
    // The generator ran once, and only after every choice was valid.
    EXPECT_EQ(geracoes, 1);
    // No hidden ".pdf" anywhere; the selection's pages only.
    std::vector<std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        arquivos.push_back(e.path().filename().string());
    }
    EXPECT_EQ(arquivos, std::vector<std::string>{"paginas.txt"});
    const std::string texto = ler(caminho);
    // Only pages 1 and 3 are written, separated by a form feed.
    EXPECT_EQ(texto, "Página 1\n\fPágina 3\n");
}

TEST(Saida, ThePreviewSetupChoosesHowThePreviewOpens)
{
    // Starts at true and at zero, so a preview that never opened fails both checks below.
    bool maximizada = true;
    double zoom = 0;
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        // Queued before pressing "Preview Setup", because that button opens a modal setup dialog
        // and the press does not return until the setup is closed.
        QTimer::singleShot(0, [&] {
            QDialog* setup = modal();
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->windowTitle(), "Preview Setup");
            auto* z = setup->findChild<QSpinBox*>(QStringLiteral("zoomPreview"));
            // The zoom spin box is in percent and starts at 100.
            EXPECT_EQ(z->value(), 100);
            z->setValue(150);
            setup->findChild<QCheckBox*>(QStringLiteral("previewMaximizado"))->setChecked(false);
            setup->accept();
        });
        pressionar(d, "Preview Setup");
        // Set up before d->accept(). Accepting with Preview chosen lets ExecuteReport go on and
        // open the "Report Preview" window.
        quandoModal<QDialog>(
            [&](QDialog* p) {
                maximizada = p->windowState() & Qt::WindowMaximized;
                zoom = p->findChild<QPrintPreviewWidget*>()->zoomFactor();
                p->accept();
            },
            QStringLiteral("Report Preview"));
        d->accept();
    });
    ExecuteReport(nullptr, "A4", gerar);
    EXPECT_FALSE(maximizada);
    // The 150 % typed in the setup becomes a zoom factor of 1.5 in the preview.
    EXPECT_DOUBLE_EQ(zoom, 1.5);
}

TEST(Saida, TheStatusWindowFollowsEveryPageAndItsCancelStopsTheGeneration)
{
    // A long listing: 3,000 materials, 51 pages, generated over a window
    // whose button must not take a click meanwhile: the status window is
    // modal.
    QWidget janela;
    // A window with a button, standing for the window the user starts reports from. The status
    // window must block this button while pages are generated.
    auto* botao = new QPushButton(QStringLiteral("Montar Relatório"), &janela);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&] { ++cliques; });
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    // A click as the window system delivers it, which a modal window blocks.
    const auto clicar = [&] {
        QTest::mouseClick(janela.windowHandle(), Qt::LeftButton, {},
                          botao->mapTo(&janela, botao->rect().center()));
        QApplication::processEvents();
    };
    const std::string caminho =
        (std::filesystem::temp_directory_path() / "zandoval_cancelado.txt").string();
    // A value of 0 never matches a page number, since pages start at 1, so that run goes to the
    // end. A value of 20 cancels while page 20 is being generated.
    for (const int cancelarEm : {0, 20}) {
        std::filesystem::remove(caminho);
        std::vector<QString> textos;
        responderComArquivo(kTxt, caminho);
        ExecuteReport(&janela, "A4", [&](const AoIniciarPagina& aoIniciarPagina) {
            return listagemLonga(3000, [&](int n) {
                aoIniciarPagina(n);
                // On page 2 the status window is open, so this click must not reach the button.
                if (n == 2) {
                    clicar();
                }
                // What the status window shows once the page has started.
                QDialog* status = nullptr;
                // The status window is found among the top-level widgets by its object name,
                // taking only a visible one.
                for (auto* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == "ReportStatus" && w->isVisible()) {
                        status = qobject_cast<QDialog*>(w);
                    }
                }
                ASSERT_NE(status, nullptr);
                EXPECT_EQ(status->windowTitle(), "Report Status");
                textos.push_back(status->findChild<QLabel*>()->text());
                // Cancel is pressed inside the page callback. After it, no further page is
                // reported and no file is written.
                if (n == cancelarEm) {
                    pressionar(status, "Cancel");
                }
            });
        });
        std::vector<QString> esperados;
        // The expected texts run from page 1 up to the cancelled page, 20, or to the last page,
        // 51.
        const int ultima = cancelarEm ? cancelarEm : 51;
        for (int n = 1; n <= ultima; ++n) {
            esperados.push_back(QStringLiteral("Generating page %1").arg(n));
        }
        EXPECT_EQ(textos, esperados) << cancelarEm;
        // The file exists only after the run that was not cancelled.
        EXPECT_EQ(std::filesystem::exists(caminho), cancelarEm == 0) << cancelarEm;
    }
    // No click got through during either generation. The same click afterwards does reach the
    // button, which proves the click itself works.
    EXPECT_EQ(cliques, 0);
    clicar();
    EXPECT_EQ(cliques, 1);
}

TEST(Saida, ThePreviewIsModalMaximizedAtFullSizeWithEveryPage)
{
    bool maximizada = false;
    double zoom = 0;
    int paginas = 0;
    QString titulo;
    QTimer::singleShot(0, [&] {
        // Preview is preselected in "Output Options", so accepting the dialog without changes
        // opens the preview.
        modal()->accept(); // Output Options, preview preselected
        quandoModal<QDialog>(
            [&](QDialog* p) {
                titulo = p->windowTitle();
                maximizada = p->windowState() & Qt::WindowMaximized;
                auto* w = p->findChild<QPrintPreviewWidget*>();
                zoom = w->zoomFactor();
                paginas = w->pageCount();
                p->accept();
            },
            QStringLiteral("Report Preview"));
    });
    ExecuteReport(nullptr, "A4", gerar);
    EXPECT_EQ(titulo, "Report Preview");
    EXPECT_TRUE(maximizada);
    // A zoom factor of 1.0 is full size, and all three pages are in the preview.
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_EQ(paginas, 3);
}

TEST(Saida, ASnapshotOpensInThePreview)
{
    const auto ndr = (std::filesystem::temp_directory_path() / "zandoval_reaberto.ndr").string();
    // Writes a snapshot of the three-page document, to be read back below.
    salvarRelatorio(documento(), ndr);
    int paginas = 0;
    // Set up before abrirPreview, which blocks while the preview is open as a modal dialog.
    quandoModal<QDialog>(
        [&](QDialog* p) {
            paginas = p->findChild<QPrintPreviewWidget*>()->pageCount();
            p->accept();
        },
        QStringLiteral("Report Preview"));
    std::ifstream f(ndr, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    // The bytes read from the file are deserialized into a document and opened in the preview
    // directly, without the output dialog.
    abrirPreview(nullptr, DocumentoRelatorio::desserializar(s.str()));
    EXPECT_EQ(paginas, 3);
}

TEST(Saida, WhatThePrintDialogLeftOnThePrinterIsWhatPrints)
{
    const struct
    {
        QPrinter::PrintRange faixa;
        const char* paginas;
        std::vector<int> folhas;
    } casos[] = {
        {QPrinter::AllPages, "", {}},
        {QPrinter::PageRange, "2-3", {2, 3}},
        {QPrinter::PageRange, "1,3-4", {1, 3, 4}},
        {QPrinter::CurrentPage, "", {2}},
    };
    // opcoesDaImpressora reads the range the print dialog left on the printer. "All pages" gives
    // an empty list, which stands for every page. A range gives its pages. "Current page" gives
    // the page passed as the second argument, 2 here. The copy count and collation are copied as
    // they were set.
    for (const auto& c : casos) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPrintRange(c.faixa);
        // An empty string gives empty page ranges. These are used only when the print range is
        // PageRange.
        impressora.setPageRanges(QPageRanges::fromString(QString::fromUtf8(c.paginas)));
        impressora.setCopyCount(3);
        impressora.setCollateCopies(false);
        const OpcoesSaida o = opcoesDaImpressora(impressora, 2);
        EXPECT_EQ(o.paginas, c.folhas) << c.paginas;
        EXPECT_EQ(o.copias, 3);
        EXPECT_FALSE(o.agrupar);
    }
}

TEST(Saida, PrintingAPageRange)
{
    // The print path into a file: what a printer would get.
    const auto caminho =
        (std::filesystem::temp_directory_path() / "zandoval_impresso.pdf").string();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(caminho));
    // Full-page mode, so the page is drawn without the printer's margins.
    impressora.setFullPage(true);
    OpcoesSaida o;
    // Page 7 lies beyond the three-page document. It is skipped, so only pages 2 and 3 are printed
    // and reported.
    o.paginas = {2, 3, 7};
    std::vector<int> impressas;
    imprimir(impressora, documento(), o, [&](int n) { impressas.push_back(n); });
    EXPECT_EQ(impressas, (std::vector<int>{2, 3}));
    // The printer's document name is set by imprimir itself.
    EXPECT_EQ(impressora.docName(), "ReportPrinter Report");
    const std::string info = comando("pdfinfo '" + caminho + "'");
    const auto pos = info.find("Pages:");
    ASSERT_NE(pos, std::string::npos) << info;
    // std::stoi skips the spaces after "Pages:". The PDF has exactly the 2 printed pages.
    EXPECT_EQ(std::stoi(info.substr(pos + 6)), 2) << info;
    EXPECT_NE(comando("pdftotext '" + caminho + "' -").find("Página 2"), std::string::npos);
}

TEST(Saida, ARunsTotalsAndDetailAsSpreadsheetsFromTheOutputDialog)
{
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_planilhas";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    ResultadoRelatorio r = resultado();
    // The workbook reads the detail off the window's thread.
    bool lidoNaJanela = false;
    // Wraps the detail reader and records whether any call ran on the GUI thread. The original
    // reader is captured by value, so the wrapper calls it, not itself.
    r.lerDetalhe = [lerDetalhe = r.lerDetalhe, &lidoNaJanela](const VisitaDetalhe& v) {
        // Once a call has run on the GUI thread the flag stays true, whatever later calls do.
        lidoNaJanela = lidoNaJanela || QThread::currentThread() == qApp->thread();
        lerDetalhe(v);
    };

    // A name without an extension gets the chosen format's.
    QTimer::singleShot(0, [&] { escolherArquivo("Planilha Excel (XLSX)", pasta / "consumo"); });
    ExecuteReport(nullptr, r);
    EXPECT_FALSE(lidoNaJanela);
    const Leitura x = lerXlsx(pasta / "consumo.xlsx");
    EXPECT_EQ(x["Consumo!A1"].valor, "Consumo de Matérias Primas");
    // The CNPJ, stored as bare digits, is written with its punctuation.
    EXPECT_EQ(x["Consumo!B3"].valor, "11.222.333/0001-81");
    // Dates are written in ISO form, year-month-day.
    EXPECT_EQ(x["Consumo!B4"].valor, "2008-03-01");
    EXPECT_EQ(x["Consumo!B5"].valor, "2008-03-31");
    EXPECT_EQ(x["Consumo!B6"].valor, "2008-04-05");
    EXPECT_EQ(x["Consumo!A9"].valor, "Óleo de Amêndoas D'Ávila"); // the listing's order
    EXPECT_EQ(x["Consumo!B9"].tipo, "float");
    // Stored as a number, not text: the Decimal 1250.75 exactly.
    EXPECT_EQ(x["Consumo!B9"].valor, "1250.75");
    EXPECT_EQ(x["Consumo!A10"].valor, "Ácido Kójico");
    EXPECT_EQ(x["Detalhe!A3"].valor, "01.1045");
    EXPECT_EQ(x["Detalhe!C3"].tipo, "datetime");
    // One chart per unit. The two totals use g and ml.
    EXPECT_EQ(x.graficos.size(), 2u); // g and ml

    QTimer::singleShot(0, [&] { escolherArquivo("CSV (Excel)", pasta / "consumo.csv"); });
    ExecuteReport(nullptr, r);
    // Each record begins with its kind. The file has nine records: header lines, the period, and
    // one line per total.
    const auto csv = registros("csv", pasta / "consumo.csv");
    ASSERT_EQ(csv.size(), 9u);
    // In the CSV the period's dates are written day/month/year.
    EXPECT_EQ(csv[2], (std::vector<std::string>{"registro", "Início do período", "01/03/2008"}));
    EXPECT_EQ(csv[7],
              (std::vector<std::string>{"registro", "Óleo de Amêndoas D'Ávila", "1250,75", "ml"}));
    // Quantities use a decimal comma and two places: 12.5 becomes "12,50".
    EXPECT_EQ(csv[8], (std::vector<std::string>{"registro", "Ácido Kójico", "12,50", "g"}));
    std::filesystem::remove_all(pasta);
}

TEST(Saida, TheWorkbooksDaysOfCoverAreChosenInTheDialogAndKept)
{
    // Clears the redirected settings, so the days field starts from its default of 30.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Zandoval", "Zandoval").clear();
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_cobertura";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    ResultadoRelatorio r = resultado();
    // Stock reading returns empty data, so the workbook is written without a database.
    r.lerEstoque = [](const std::vector<TotalConsumo>&) { return EstoqueLido{}; };

    QString inicial, depoisDoTxt;
    bool comTexto = true, comPlanilha = false;
    std::vector<QString> mensagens;
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        auto* dias = d->findChild<QLineEdit*>(QStringLiteral("diasCobertura"));
        ASSERT_NE(dias, nullptr);
        inicial = dias->text();
        paraArquivo(d, kTxt, (pasta / "compras").string());
        // The days field is enabled only for the workbook format. It is disabled under plain text
        // and enabled under index 6, XLSX.
        comTexto = dias->isEnabled();
        paraArquivo(d, 6, (pasta / "compras").string()); // XLSX
        comPlanilha = dias->isEnabled();
        // What --cobertura refuses, the dialog refuses with the same words.
        for (const char* errado : {"0", "-5", "2,5", "trinta", "", "99999999999"}) {
            dias->setText(QString::fromUtf8(errado));
            // A closing timer is queued before each press of OK, since each press opens a blocking
            // message box.
            QTimer::singleShot(0, [&] { mensagens.push_back(fecharMensagem()); });
            pressionar(d, "OK");
        }
        // 45 is valid. The workbook records it in the Estoque sheet's cell B7.
        dias->setText(QStringLiteral("45"));
        pressionar(d, "OK");
    });
    ExecuteReport(nullptr, r);
    EXPECT_EQ(inicial, "30");
    EXPECT_FALSE(comTexto);
    EXPECT_TRUE(comPlanilha);
    ASSERT_EQ(mensagens.size(), 6u);
    EXPECT_EQ(mensagens[0], "Número de dias de cobertura inválido: \"0\" (use um número inteiro "
                            "de dias maior que zero).");
    EXPECT_EQ(mensagens[5], "Número de dias de cobertura inválido: \"99999999999\" (use um número "
                            "inteiro de dias maior que zero).");
    EXPECT_EQ(lerXlsx(pasta / "compras.xlsx")["Estoque!B7"].valor, "45");

    // The next report of this workstation starts from them.
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        inicial = d->findChild<QLineEdit*>(QStringLiteral("diasCobertura"))->text();
        d->reject();
    });
    ExecuteReport(nullptr, r);
    EXPECT_EQ(inicial, "45");
    std::filesystem::remove_all(pasta);
}

TEST(Saida, ASpreadsheetThatCannotBeWrittenIsAMessageAndNoFile)
{
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_sem_pasta";
    // The folder is removed, so the file's folder does not exist when the dialog checks it.
    std::filesystem::remove_all(pasta);
    const ResultadoRelatorio r = resultado();
    for (const std::string formato : {"Planilha Excel (XLSX)", "CSV (Excel)"}) {
        SCOPED_TRACE(formato);
        // As the window runs it: the engine inside its slot helper.
        // The dialog says it at once and stays open.
        std::string mensagem;
        std::string erro;
        QTimer::singleShot(0, [&] {
            // Queued from inside the outer timer, so it fires within the message box that
            // escolherArquivo's accept opens. Closing the box lets accept return with the dialog
            // still open, which the reject below then cancels.
            QTimer::singleShot(0, [&] { mensagem = fecharMensagem().toStdString(); });
            escolherArquivo(formato, pasta / "consumo");
            ASSERT_NE(modal(), nullptr);
            modal()->reject();
        });
        // The error callback is never called, so erro stays empty and no exception leaves the
        // engine's slot.
        executarNoSlot([&](const std::string& t) { erro = t; }, [&] { ExecuteReport(nullptr, r); });
        const auto arquivo = pasta / (formato == "CSV (Excel)" ? "consumo.csv" : "consumo.xlsx");
        EXPECT_EQ(mensagem, "Não foi possível gravar o arquivo \"" + arquivo.string() +
                                "\": a pasta não existe. Escolha outra pasta e grave de novo.");
        EXPECT_EQ(erro, "");
        // The missing folder is not created by the attempt.
        EXPECT_FALSE(std::filesystem::exists(pasta));
    }
}

TEST(Saida, AListingOpenedFromAFileIsNoSpreadsheet)
{
    const auto arquivo = std::filesystem::temp_directory_path() / "zandoval_reaberto.xlsx";
    std::filesystem::remove(arquivo);
    // A document read from a file has no run data behind it. Saving it as a workbook throws before
    // any file is created.
    try {
        salvarRelatorio(documento(), arquivo.string());
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Uma listagem aberta de um arquivo não pode ser gravada "
                                         "como Planilha Excel (XLSX): a planilha precisa dos "
                                         "dados do relatório. Monte o relatório de novo.");
    }
    EXPECT_FALSE(std::filesystem::exists(arquivo));
}

// Every format, as the output dialog, the preview's Save and the batch runner
// write it, onto a full disk, into a folder that does not exist and into a
// read-only one: the message names the file and the reason, the older file of
// that name is left byte for byte, and nothing else is left in the folder.
TEST(Saida, AFileThatCannotBeWrittenLeavesTheOlderOneAsItWas)
{
    // The tests below need a small disk that can be filled, set up here.
    DiscoPequeno disco("zandoval_disco_saida");
    ZANDOVAL_EXIGIR(disco.motivo());
    ResultadoRelatorio r = resultado();
    // The writers: every format, and printing with the print dialog's "print
    // to file" (the printer keeps the name chosen).
    struct Gravador
    {
        std::string nome;
        std::string arquivo;
        // Each writer takes a run result and a path. Every file format, plus printing to a file,
        // is exercised the same way.
        std::function<void(const ResultadoRelatorio&, const std::string&)> gravar;
    };
    std::vector<Gravador> gravadores;
    for (const auto& f : formatosArquivo()) {
        gravadores.push_back({f.nome, "consumo." + f.extensao,
                              [&f](const ResultadoRelatorio& x, const std::string& c) {
                                  salvarNoFormato(x, c, f);
                              }});
    }
    gravadores.push_back({"impressão em arquivo", "impresso.pdf",
                          [](const ResultadoRelatorio& x, const std::string& c) {
                              QPrinter impressora(QPrinter::HighResolution);
                              impressora.setOutputFileName(QString::fromStdString(c));
                              imprimir(impressora, x.documento, OpcoesSaida{});
                              // The printer keeps the chosen output file name after the attempt.
                              EXPECT_EQ(impressora.outputFileName().toStdString(), c);
                          }});

    // The older files: an earlier run's, of two pages and one total, each
    // replacing a file the program wrote before under that name.
    ResultadoRelatorio anterior = r;
    anterior.documento = documentoDePaginas(2);
    anterior.totais.pop_back();
    std::map<std::string, std::string> anteriores;
    for (const auto& g : gravadores) {
        const auto arquivo = disco.pasta() / g.arquivo;
        // Each writer writes twice: first the current run, then the smaller earlier run over it.
        // The file kept on disk has therefore replaced an older one of that name.
        g.gravar(r, arquivo.string());
        g.gravar(anterior, arquivo.string());
        anteriores[g.arquivo] = teste::lerArquivo(arquivo);
        EXPECT_NE(anteriores[g.arquivo], "") << g.nome;
    }
    // One file per writer, so no temporary or side file was left beside them.
    ASSERT_EQ(disco.arquivos().size(), gravadores.size()) << "a file left beside";
    // The disk is now full. The listing taken next is what every failed attempt must leave
    // unchanged.
    disco.encher();
    const auto antes = disco.arquivos();

    struct Caso
    {
        const char* nome;
        std::filesystem::path pasta;
        MotivoGravacao motivo;
    };
    const std::vector<Caso> casos = {
        {"disco cheio", disco.pasta(), MotivoGravacao::DiscoCheio},
        {"pasta inexistente", disco.pasta() / "não existe", MotivoGravacao::PastaInexistente},
        {"somente leitura", disco.pasta(), MotivoGravacao::SemPermissao},
    };
    for (const auto& c : casos) {
        // Read-only is set only for the last case, after the full-disk and missing-folder cases,
        // because it stays in place once set.
        if (c.motivo == MotivoGravacao::SemPermissao) {
            ASSERT_TRUE(disco.somenteLeitura()) << std::strerror(errno);
        }
        for (const auto& g : gravadores) {
            SCOPED_TRACE(std::string(c.nome) + ", " + g.nome);
            const auto arquivo = c.pasta / g.arquivo;
            try {
                g.gravar(r, arquivo.string());
                ADD_FAILURE() << "written";
            } catch (const ErroGravacaoArquivo& e) {
                // The message is built from the path and the reason by mensagemGravacao, so it
                // names both.
                EXPECT_EQ(std::string(e.what()), mensagemGravacao(arquivo, c.motivo));
            }
            for (const auto& [nome, bytes] : anteriores) {
                // After every attempt, each older file keeps exactly its bytes.
                EXPECT_TRUE(teste::lerArquivo(disco.pasta() / nome) == bytes) << nome << " changed";
            }
            // The folder listing is unchanged, so a failed write leaves no partial or temporary
            // file.
            EXPECT_EQ(disco.arquivos(), antes);
        }
    }
}

// Saving from the output dialog into a folder that does not exist, or onto a
// full disk: a message, and the dialog again with the choices as they were;
// the report is not lost, and another folder then takes the file.
TEST(Saida, AFileThatCannotBeWrittenBringsTheOutputDialogBack)
{
    DiscoPequeno disco("zandoval_disco_dialogo");
    ZANDOVAL_EXIGIR(disco.motivo());
    disco.encher();
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_dialogo_outra";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    // The name "consumo" is typed without an extension, so the message names it with ".txt"
    // appended.
    const auto semPasta = disco.pasta() / "não existe" / "consumo.txt";
    const auto cheio = disco.pasta() / "consumo.txt";

    std::vector<QString> mensagens;
    bool abertoDepois = false;
    QString tituloDeNovo;
    QString arquivoDeNovo;
    int geracoes = 0;
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        // The missing folder is said at once: nothing is generated.
        paraArquivo(d, kTxt, (disco.pasta() / "não existe" / "consumo").string());
        QTimer::singleShot(0, [&] { mensagens.push_back(fecharMensagem()); });
        pressionar(d, "OK");
        // The missing folder is caught when OK is pressed, before any generation, so the count is
        // still 0 here.
        abertoDepois = d->isVisible() && d->result() != QDialog::Accepted && geracoes == 0;
        // The full disk is known only when the file is written.
        paraArquivo(d, kTxt, cheio.string());
        // The full disk shows only once the file is written. The handler closes the error box and
        // then answers the reopened dialog, switching to another folder.
        quandoModal<QMessageBox>([&](QMessageBox* caixa) {
            mensagens.push_back(caixa->text());
            caixa->accept();
            quandoModal<QDialog>(
                [&](QDialog* deNovo) {
                    tituloDeNovo = deNovo->windowTitle();
                    arquivoDeNovo =
                        deNovo->findChild<QLineEdit*>(QStringLiteral("arquivo"))->text();
                    paraArquivo(deNovo, kTxt, (pasta / "consumo.txt").string());
                    deNovo->accept();
                },
                QStringLiteral("Output Options"));
        });
        // This press generates the report and attempts the write onto the full disk.
        pressionar(d, "OK");
    });
    ExecuteReport(nullptr, "A4", [&](const AoIniciarPagina& aoIniciarPagina) {
        ++geracoes;
        return gerar(aoIniciarPagina);
    });
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_EQ(mensagens[0].toStdString(), "Não foi possível gravar o arquivo \"" +
                                              semPasta.string() +
                                              "\": a pasta não existe. Escolha outra pasta e "
                                              "grave de novo.");
    EXPECT_EQ(mensagens[1].toStdString(),
              "Não foi possível gravar o arquivo \"" + cheio.string() +
                  "\": o disco está cheio. Libere espaço ou escolha outro disco e grave de novo.");
    EXPECT_TRUE(abertoDepois);
    EXPECT_EQ(tituloDeNovo, "Output Options");
    // The reopened dialog keeps the name on the full disk, as it was chosen.
    EXPECT_EQ(arquivoDeNovo.toStdString(), cheio.string());
    // Two generations: one for the full-disk attempt and one after the dialog returned with the
    // other folder.
    EXPECT_EQ(geracoes, 2);
    // Only the filler file is on the full disk, so the failed write left nothing.
    EXPECT_EQ(disco.arquivos(), std::vector<std::string>{"enchimento"});
    EXPECT_EQ(ler((pasta / "consumo.txt").string()), renderizarTexto(documento()));
    std::filesystem::remove_all(pasta);
}

// The preview's Save onto a full disk: the same message, naming the file, and
// no file left; the preview stays open with its pages.
// The output dialog keeps the format and the folder it wrote last; a name
// typed without a folder goes there; the file chooser proposes the request's
// name.
TEST(Saida, TheOutputDialogRemembersTheFormatAndTheFolder)
{
    // Both keys are removed, so the first dialog falls back to the preselected format and to no
    // remembered folder.
    configuracoesDoPrograma().remove(QLatin1String(motor::kChaveFormatoSaida));
    configuracoesDoPrograma().remove(QLatin1String(motor::kChavePastaSaida));
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_pasta_saida";
    std::filesystem::create_directories(pasta);
    // The CSV format's index in the combo, found by pointer difference within the format list.
    const int csv = static_cast<int>(formatoPorExtensao("csv") - formatosArquivo().data());
    QPrinter impressora;
    {
        motor::DialogoSaida d(nullptr, impressora);
        EXPECT_EQ(d.formato->currentIndex(), static_cast<int>(formatoPreselecionado()));
        d.arquivoRadio->setChecked(true);
        d.formato->setCurrentIndex(csv);
        d.arquivo->setText(QString::fromStdString((pasta / "marco.csv").string()));
        // Accepting with a file destination stores both the format and the folder of the name.
        d.accept();
        ASSERT_EQ(d.result(), QDialog::Accepted);
    }
    {
        motor::DialogoSaida d(nullptr, impressora);
        EXPECT_EQ(d.formato->currentIndex(), csv);
        EXPECT_EQ(motor::pastaDeSaida().toStdString(), pasta.string());
        d.arquivoRadio->setChecked(true);
        // A bare name with no folder is placed in the remembered folder.
        d.arquivo->setText(QStringLiteral("abril.csv"));
        d.accept();
        EXPECT_EQ(d.opcoes().arquivo, (pasta / "abril.csv").string());
    }
    std::filesystem::remove_all(pasta);
    // The keys are removed again, so later tests do not start from CSV.
    configuracoesDoPrograma().remove(QLatin1String(motor::kChaveFormatoSaida));
    configuracoesDoPrograma().remove(QLatin1String(motor::kChavePastaSaida));

    using namespace std::chrono;
    const struct
    {
        std::optional<Date> de, ate;
        const char* nome;
    } casos[] = {
        {Date{year{2008}, month{3}, day{1}}, Date{year{2008}, month{3}, day{31}},
         "consumo-2008-03-11222333000181"},
        {Date{year{2008}, month{2}, day{1}}, Date{year{2008}, month{2}, day{29}},
         "consumo-2008-02-11222333000181"},
        {Date{year{2008}, month{3}, day{1}}, Date{year{2008}, month{4}, day{15}},
         "consumo-2008-03-01-a-2008-04-15-11222333000181"},
        {Date{year{2008}, month{3}, day{2}}, Date{year{2008}, month{3}, day{31}},
         "consumo-2008-03-02-a-2008-03-31-11222333000181"},
        {std::nullopt, std::nullopt, "consumo-11222333000181"},
    };
    // The proposed name uses the CNPJ's digits without punctuation. A range from the first to the
    // last day of one month, leap day included, is named by year and month. Any other range names
    // both ends, and no dates leaves only the CNPJ.
    for (const auto& c : casos) {
        ParamRelatorio p;
        p.CNPJLoja = "11.222.333/0001-81";
        p.DataInicial = c.de;
        p.DataFinal = c.ate;
        EXPECT_EQ(nomeArquivoProposto(p), c.nome);
    }
}

// "Configurar impressora" chooses the printer and prints nothing: its dialog
// says so in its title and its button.
TEST(Saida, ThePrinterSetupIsTitledAndAnsweredAsASetup)
{
    // Installs the program's pt_BR catalogue for as long as this object lives, that is, this test.
    const Traducoes traducoes(QLocale(QLocale::Portuguese, QLocale::Brazil),
                              QStringLiteral(ZANDOVAL_TRADUCOES));
    QPrinter impressora;
    motor::DialogoSaida d(nullptr, impressora);
    QString titulo;
    QStringList botoes;
    // Set up before the button is clicked, because the print dialog is modal and the click does
    // not return until it is closed.
    quandoModal<QPrintDialog>([&](QPrintDialog* p) {
        titulo = p->windowTitle();
        for (auto* b : p->findChild<QDialogButtonBox*>()->buttons()) {
            // The '&' that marks a keyboard shortcut is removed before the labels are compared.
            botoes << b->text().remove('&');
        }
        p->reject();
    });
    for (auto* b : d.findChild<QDialogButtonBox*>()->buttons()) {
        // The printer setup button is found by its Portuguese label.
        if (b->text() == "Configurar impressora") {
            b->click();
        }
    }
    EXPECT_EQ(titulo, "Configurar impressora");
    EXPECT_TRUE(botoes.contains("OK")) << botoes.join('|').toStdString();
    EXPECT_FALSE(botoes.contains("Imprimir")) << botoes.join('|').toStdString();
}

TEST(Saida, APreviewSaveThatFailsNamesTheFileAndTheReason)
{
    // The format the preview's Save proposes is the one chosen last.
    configuracoesDoPrograma().remove(QLatin1String(motor::kChaveFormatoSaida));
    DiscoPequeno disco("zandoval_disco_preview");
    ZANDOVAL_EXIGIR(disco.motivo());
    disco.encher();
    const auto arquivo = disco.pasta() / "março.pdf";
    QString mensagem;
    bool previewAberto = false;
    // The handlers are nested in the order the windows appear: the preview, the file chooser from
    // Save, and the error box.
    quandoModal<QDialog>(
        [&](QDialog* p) {
            quandoModal<QFileDialog>([&](QFileDialog* d) {
                escolherArquivo(d, QString::fromStdString(arquivo.string()));
            });
            quandoModal<QMessageBox>([&, p](QMessageBox* caixa) {
                mensagem = caixa->text();
                caixa->accept();
                // Queued after the error box closes, so the preview's state is read once Save has
                // returned.
                QTimer::singleShot(0, [&, p] {
                    previewAberto = p->isVisible();
                    p->accept();
                });
            });
            // Triggers the preview toolbar's Save action by its label.
            for (auto* a : p->findChild<QToolBar*>()->actions()) {
                if (a->text() == "Save") {
                    a->trigger();
                }
            }
        },
        QStringLiteral("Report Preview"));
    abrirPreview(nullptr, documento());
    EXPECT_EQ(mensagem.toStdString(), mensagemGravacao(arquivo, MotivoGravacao::DiscoCheio));
    // The preview stays open after the failed save.
    EXPECT_TRUE(previewAberto);
    // The failed save left no file on the full disk, only the filler.
    EXPECT_EQ(disco.arquivos(), std::vector<std::string>{"enchimento"});
}

// Under the users' locale Qt's own dialogs speak Portuguese.
TEST(Saida, QtsDialogsSpeakTheUsersLanguage)
{
    ZANDOVAL_EXIGIR(faltaLocalBrasileiroDoAmbiente());
    ASSERT_EQ(QLocale::system().name().toStdString(), "pt_BR");
    // Qt's own Portuguese texts come from this translation file.
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                              QStringLiteral("/qtbase_pt_BR.qm")))
        << "Qt's translations are missing: run tools/deps (qt6-translations-l10n)";

    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("ZANDOVAL"), QStringLiteral("x"),
                      QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
    EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(caixa.button(QMessageBox::Yes)->text().remove('&'), "Sim");

    // The file dialog as the output dialog's "..." and the preview's Save open it.
    QFileDialog arquivo(nullptr, QStringLiteral("Save"));
    // Qt's own dialog, not the platform's, so its labels and buttons exist as widgets that can be
    // read.
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setAcceptMode(QFileDialog::AcceptSave);
    arquivo.setNameFilter(QStringLiteral("Adobe Acrobat (PDF) (*.pdf)"));
    arquivo.resize(640, 400);
    // Shown and given one pass of the event loop, so its widgets are created with their texts.
    arquivo.show();
    QApplication::processEvents();
    QStringList textos;
    // Gathers label and button texts with the '&' removed.
    for (auto* l : arquivo.findChildren<QLabel*>()) {
        textos << l->text().remove('&');
    }
    for (auto* b : arquivo.findChildren<QPushButton*>()) {
        textos << b->text().remove('&');
    }
    EXPECT_TRUE(textos.contains(QStringLiteral("Procurar em:"))) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Nome do arquivo:")))
        << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join('|').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Cancel"))) << textos.join('|').toStdString();
    arquivo.reject();
}

// The engine's windows in the user's language with the program's catalogue
// (pt_BR), in their English source texts for a language without one.
TEST(Saida, TheEnginesWindowsSpeakPortugueseWithTheCatalogueEnglishWithout)
{
    const struct
    {
        QLocale idioma;
        bool catalogo;
        QStringList textos; // title, destination, PDF's name, buttons, status
    } casos[] = {
        {QLocale(QLocale::Portuguese, QLocale::Brazil),
         true,
         {"Opções de saída", "Destino do relatório", "Documento PDF (PDF)",
          "Cancelar|Configurar impressora|Configurar visualização|OK", "Gerando a página 5",
          "Gravando a planilha"}},
        {QLocale::c(),
         false,
         {"Output Options", "Report Destination", "Adobe Acrobat (PDF)",
          "Cancel|OK|Preview Setup|Setup", "Generating page 5", "Writing the workbook"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma.name().toStdString());
        // Each case installs its locale's translations, with or without the program's catalogue.
        const Traducoes traducoes(c.idioma, QStringLiteral(ZANDOVAL_TRADUCOES));
        // True only when the program's catalogue was found for the locale.
        ASSERT_EQ(traducoes.doPrograma(), c.catalogo);
        QPrinter impressora;
        motor::DialogoSaida d(nullptr, impressora);
        QStringList botoes;
        for (auto* b : d.findChild<QDialogButtonBox*>()->buttons()) {
            botoes << b->text();
        }
        // The button texts are sorted, so the comparison does not depend on their order in the
        // box.
        botoes.sort();
        motor::JanelaStatus status(nullptr);
        status.gerando(5);
        const QString gerando = status.texto();
        // The status text is read after each of the two steps: generating page 5, then writing the
        // workbook.
        status.gravandoPlanilha();
        EXPECT_EQ((QStringList{d.windowTitle(), d.findChild<QGroupBox*>()->title(),
                               d.formato->itemText(2), botoes.join('|'), gerando, status.texto()}),
                  c.textos);
        // The file chooser's type of a folder, which Qt's own catalogue lacks.
        EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())),
                  c.catalogo ? "Pasta" : "Folder");
    }
}

// The preview finds across the pages (case and accents ignored), shows the
// page of each place in turn, and says when there is none; its page number
// can be typed, and Ctrl+End and Ctrl+Home go to the last and first page.
// A letter the dictionary order weighs as two ("ß" as "ss") is found whole or
// not at all, never by half.
TEST(Saida, TheFindTakesWholeCharacters)
{
    DocumentoRelatorio d;
    d.paginas.resize(1);
    // "Straße" takes 7 bytes in UTF-8: "Stra" is 4, "ß" is 2 and "e" is 1.
    d.paginas[0].textos.push_back({2, 5, "Straße", Fonte{"Lucida Console", 10}});
    const struct
    {
        const char* procurado;
        std::vector<Trecho> achados;
    } casos[] = {
        {"s", {{1, 0, 0, 1}}},
        {"ss", {{1, 0, 4, 6}}},
        {"SSE", {{1, 0, 4, 7}}},
        {"as", {}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(buscarNasPaginas(d, c.procurado), c.achados) << c.procurado;
    }
}

TEST(Saida, ThePreviewFindsAcrossThePagesAndGoesToThePageAsked)
{
    ResultadoRelatorio r;
    r.documento = documentoDePaginas(3);
    // Page 2's text is at index 1. "Ácido" ends at byte 6, since "Á" takes 2 bytes and "cido"
    // takes 4.
    r.documento.paginas[1].textos.push_back({2, 5, "Ácido Fólico", Fonte{"Lucida Console", 10}});
    r.documento.paginas[2].textos.push_back({2, 5, "ácido ascórbico", Fonte{"Lucida Console", 10}});
    QPrinter impressora(QPrinter::HighResolution);
    motor::JanelaPreview preview(nullptr, impressora, r);
    preview.resize(800, 600);
    preview.show();
    QApplication::processEvents();
    auto* pagina = preview.findChild<QSpinBox*>(QStringLiteral("numeroPagina"));

    // Ctrl+F shows the find field and gives it focus.
    QTest::keyClick(&preview, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(preview.campoBusca()->isVisible());
    ASSERT_TRUE(preview.campoBusca()->hasFocus());
    // Typed in upper case without accents, yet it matches "Ácido" and "ácido".
    QTest::keyClicks(preview.campoBusca(), QStringLiteral("ACIDO"));
    const struct
    {
        int tecla;
        int pagina;
        std::size_t fim; // of the place in its text, in bytes
    } passos[] = {{Qt::Key_Return, 2, 6}, {Qt::Key_F3, 3, 6}, {Qt::Key_Return, 2, 6}};
    for (const auto& p : passos) {
        // F3 is sent to the preview window, Return to the find field.
        QTest::keyClick(p.tecla == Qt::Key_F3 ? static_cast<QWidget*>(&preview)
                                              : preview.campoBusca(),
                        static_cast<Qt::Key>(p.tecla));
        ASSERT_TRUE(preview.destaque());
        // Each place is highlighted, and both the shown page and the page box follow it.
        EXPECT_EQ(*preview.destaque(), (Trecho{p.pagina, 1, 0, p.fim}));
        EXPECT_EQ(preview.widget()->currentPage(), p.pagina);
        EXPECT_EQ(pagina->value(), p.pagina);
    }
    preview.campoBusca()->setText(QStringLiteral("Cafeína"));
    QTest::keyClick(preview.campoBusca(), Qt::Key_Return);
    // With no place found, the result label says so and nothing stays highlighted.
    EXPECT_EQ(preview.resultadoBusca()->text(), "not found");
    EXPECT_FALSE(preview.destaque());

    pagina->setFocus();
    pagina->selectAll();
    // The page number typed into the page box and confirmed with Return changes the shown page.
    QTest::keyClicks(pagina, QStringLiteral("3"));
    QTest::keyClick(pagina, Qt::Key_Return);
    EXPECT_EQ(preview.widget()->currentPage(), 3);
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.widget()->currentPage(), 1);
    // Ctrl+Home goes to the first page and Ctrl+End to the last. The page box follows.
    QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.widget()->currentPage(), 3);
    EXPECT_EQ(pagina->value(), 3);
    // The zoom label shows the default full size as "100 %".
    EXPECT_EQ(preview.findChild<QLabel*>(QStringLiteral("zoom"))->text(), "100 %");
}
