// The report engine's windows as a user goes through them: the output
// dialog, the preview, saving to a file, and printing a page range.
#include "DocumentoTeste.h"
#include "ErroNoSlot.h"
#include "LeituraPlanilha.h"
#include "Listagem.h"
#include "MotorRelatorio.h"
#include "Renderizadores.h"

#include "Utilitarios.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// A report of three pages of plain text.
DocumentoRelatorio documento()
{
    return documentoDePaginas(3);
}

QDialog* modal()
{
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// A run's result without the database: two totals and one detail row.
ResultadoRelatorio resultado()
{
    using namespace std::chrono;
    ResultadoRelatorio r;
    r.pedido.CNPJLoja = "11222333000181";
    r.pedido.DataInicial = year{2008} / 3 / 1;
    r.pedido.DataFinal = year{2008} / 3 / 31;
    r.emissao = year{2008} / 4 / 5;
    r.documento = documento();
    TotalConsumo t;
    t.nomeInsumo = "Óleo de Amêndoas D'Ávila";
    t.qdeTotal = Decimal{1'250'750'000, -6};
    t.unidade = "ml";
    r.totais.push_back(t);
    t.nomeInsumo = "Ácido Kójico";
    t.qdeTotal = Decimal{12'500'000, -6};
    t.unidade = "g";
    r.totais.push_back(t);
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
    QDialog* d = modal();
    ASSERT_NE(d, nullptr);
    auto* combo = d->findChild<QComboBox*>();
    const int i = combo->findText(QString::fromStdString(formato));
    ASSERT_GE(i, 0) << formato;
    combo->setCurrentIndex(i);
    for (auto* r : d->findChildren<QRadioButton*>()) {
        if (r->text() == "File") {
            r->setChecked(true);
        }
    }
    d->findChild<QLineEdit*>()->setText(QString::fromStdString(arquivo.string()));
    d->accept();
}

QRadioButton* opcao(QWidget* w, const char* texto)
{
    for (auto* r : w->findChildren<QRadioButton*>()) {
        if (r->text() == texto) {
            return r;
        }
    }
    return nullptr;
}

} // namespace

TEST(Saida, PaperIsChosenByName)
{
    const std::vector<std::string> nomes = {"Letter", "A4 Small", "A4", "A5"};
    EXPECT_EQ(escolherPapel(nomes, "A4"), 1u);
    EXPECT_EQ(escolherPapel(nomes, "a5"), 3u);
    EXPECT_EQ(escolherPapel(nomes, "Letter"), 0u);
    EXPECT_EQ(escolherPapel(nomes, "Legal"), std::nullopt);
}

TEST(Saida, TheOutputDialogOffersPreviewFirstAndEveryFormat)
{
    std::vector<std::string> formatos;
    bool previewMarcado = false;
    int geracoes = 0;
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Output Options");
        previewMarcado = opcao(d, "Preview")->isChecked();
        auto* combo = d->findChild<QComboBox*>();
        for (int i = 0; i < combo->count(); ++i) {
            formatos.push_back(combo->itemText(i).toStdString());
        }
        d->reject(); // cancelled: nothing is generated
    });
    ExecuteReport(nullptr, "A4", [&] {
        ++geracoes;
        return documento();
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
    const auto caminho = std::filesystem::temp_directory_path() / "zandoval_saida";
    std::filesystem::remove(caminho.string() + ".txt");
    QTimer::singleShot(0, [&] {
        QDialog* d = modal();
        ASSERT_NE(d, nullptr);
        opcao(d, "File")->setChecked(true);
        d->findChild<QComboBox*>()->setCurrentIndex(4); // Plain Text (TXT)
        d->findChild<QLineEdit*>()->setText(QString::fromStdString(caminho.string()));
        d->accept();
    });
    ExecuteReport(nullptr, "A4", documento);
    EXPECT_TRUE(std::filesystem::exists(caminho.string() + ".txt"));
}

TEST(Saida, ThePreviewIsModalMaximizedAtFullSizeWithEveryPage)
{
    bool maximizada = false;
    double zoom = 0;
    int paginas = 0;
    QString titulo;
    QTimer::singleShot(0, [&] {
        modal()->accept(); // Output Options, preview preselected
        QTimer::singleShot(100, [&] {
            QDialog* p = modal();
            ASSERT_NE(p, nullptr);
            titulo = p->windowTitle();
            maximizada = p->windowState() & Qt::WindowMaximized;
            auto* w = p->findChild<QPrintPreviewWidget*>();
            zoom = w->zoomFactor();
            paginas = w->pageCount();
            p->accept();
        });
    });
    ExecuteReport(nullptr, "A4", documento);
    EXPECT_EQ(titulo, "Report Preview");
    EXPECT_TRUE(maximizada);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_EQ(paginas, 3);
}

TEST(Saida, ASnapshotOpensInThePreview)
{
    const auto ndr = (std::filesystem::temp_directory_path() / "zandoval_reaberto.ndr").string();
    salvarRelatorio(documento(), ndr);
    int paginas = 0;
    QTimer::singleShot(50, [&] {
        QDialog* p = modal();
        ASSERT_NE(p, nullptr);
        paginas = p->findChild<QPrintPreviewWidget*>()->pageCount();
        p->accept();
    });
    std::ifstream f(ndr, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    abrirPreview(nullptr, DocumentoRelatorio::desserializar(s.str()));
    EXPECT_EQ(paginas, 3);
}

TEST(Saida, PrintingAPageRange)
{
    // The print path into a file: what a printer would get.
    const auto caminho =
        (std::filesystem::temp_directory_path() / "zandoval_impresso.pdf").string();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(caminho));
    impressora.setFullPage(true);
    OpcoesSaida o;
    o.deFolha = 2;
    o.ateFolha = 3;
    std::vector<int> impressas;
    imprimir(impressora, documento(), o, [&](int n) { impressas.push_back(n); });
    EXPECT_EQ(impressas, (std::vector<int>{2, 3}));
    EXPECT_EQ(impressora.docName(), "ReportPrinter Report");
    const std::string info = comando("pdfinfo '" + caminho + "'");
    const auto pos = info.find("Pages:");
    ASSERT_NE(pos, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pos + 6)), 2) << info;
    EXPECT_NE(comando("pdftotext '" + caminho + "' -").find("Página 2"), std::string::npos);
}

TEST(Saida, ARunsTotalsAndDetailAsSpreadsheetsFromTheOutputDialog)
{
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_planilhas";
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    const ResultadoRelatorio r = resultado();

    // A name without an extension gets the chosen format's.
    QTimer::singleShot(0, [&] { escolherArquivo("Planilha Excel (XLSX)", pasta / "consumo"); });
    ExecuteReport(nullptr, r);
    const Leitura x = lerXlsx(pasta / "consumo.xlsx");
    EXPECT_EQ(x["Consumo!A1"].valor, "Consumo de Matérias Primas");
    EXPECT_EQ(x["Consumo!B2"].valor, "11.222.333/0001-81");
    EXPECT_EQ(x["Consumo!B3"].valor, "2008-03-01");
    EXPECT_EQ(x["Consumo!B4"].valor, "2008-03-31");
    EXPECT_EQ(x["Consumo!B5"].valor, "2008-04-05");
    EXPECT_EQ(x["Consumo!A8"].valor, "Óleo de Amêndoas D'Ávila"); // the listing's order
    EXPECT_EQ(x["Consumo!B8"].tipo, "float");
    EXPECT_EQ(x["Consumo!B8"].valor, "1250.75");
    EXPECT_EQ(x["Consumo!A9"].valor, "Ácido Kójico");
    EXPECT_EQ(x["Detalhe!A2"].valor, "01.1045");
    EXPECT_EQ(x["Detalhe!C2"].tipo, "datetime");
    EXPECT_EQ(x.graficos.size(), 2u); // g and ml

    QTimer::singleShot(0, [&] { escolherArquivo("CSV (Excel)", pasta / "consumo.csv"); });
    ExecuteReport(nullptr, r);
    const auto csv = registros("csv", pasta / "consumo.csv");
    ASSERT_EQ(csv.size(), 9u);
    EXPECT_EQ(csv[2], (std::vector<std::string>{"registro", "Início do período", "01/03/2008"}));
    EXPECT_EQ(csv[7],
              (std::vector<std::string>{"registro", "Óleo de Amêndoas D'Ávila", "1250,75", "ml"}));
    EXPECT_EQ(csv[8], (std::vector<std::string>{"registro", "Ácido Kójico", "12,50", "g"}));
    std::filesystem::remove_all(pasta);
}

TEST(Saida, ASpreadsheetThatCannotBeWrittenIsAMessageAndNoFile)
{
    const auto pasta = std::filesystem::temp_directory_path() / "zandoval_sem_pasta";
    std::filesystem::remove_all(pasta);
    const ResultadoRelatorio r = resultado();
    for (const std::string formato : {"Planilha Excel (XLSX)", "CSV (Excel)"}) {
        SCOPED_TRACE(formato);
        // As the window runs it: the engine inside its slot helper.
        std::string mensagem;
        QTimer::singleShot(0, [&] { escolherArquivo(formato, pasta / "consumo"); });
        executarNoSlot([&](const std::string& t) { mensagem = t; },
                       [&] { ExecuteReport(nullptr, r); });
        EXPECT_EQ(mensagem.rfind("Não foi possível gravar na pasta \"" + pasta.string() + "\"", 0),
                  0u)
            << mensagem;
        EXPECT_FALSE(std::filesystem::exists(pasta));
    }
}

TEST(Saida, AListingOpenedFromAFileIsNoSpreadsheet)
{
    const auto arquivo = std::filesystem::temp_directory_path() / "zandoval_reaberto.xlsx";
    std::filesystem::remove(arquivo);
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
