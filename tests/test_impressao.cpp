// Printing for real through the system's print path, to the cups-pdf queue
// "PDF" of the CUPS daemon of its own that the fixture "impressora" starts
// (tools/cups-pdf): the paper chosen by name, every page, the copies, the job
// title.
#include "DocumentoTeste.h"
#include "Modais.h"
#include "MotorRelatorio.h"
#include "Precondicoes.h"
#include "Renderizadores.h"

#include "Utilitarios.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// The daemon's socket, and the folder where its cups-pdf writes every job.
const std::filesystem::path kDaemon = ZANDOVAL_IMPRESSORA;
const std::filesystem::path kSaida = kDaemon / "pdf";

std::set<std::filesystem::path> arquivosImpressos()
{
    std::set<std::filesystem::path> r;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kSaida, ec)) {
        r.insert(e.path());
    }
    return r;
}

// The job that cups-pdf writes after the files `antes`, once it is complete:
// its file and pdfinfo's account of it. Every job is a file of its own (its
// title and "job_N" in its name): a second new one is a failure.
std::pair<std::filesystem::path, std::string>
trabalhoImpresso(const std::set<std::filesystem::path>& antes)
{
    std::filesystem::path arquivo;
    for (int i = 0; i < 200 && arquivo.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto& a : arquivosImpressos()) {
            if (!antes.contains(a)) {
                arquivo = a;
            }
        }
    }
    // The file shows up while the queue still writes it.
    std::string info;
    for (int i = 0; !arquivo.empty() && i < 100 && info.find("Pages:") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        info = comando("pdfinfo '" + arquivo.string() + "' 2>/dev/null");
    }
    for (const auto& a : arquivosImpressos()) {
        EXPECT_TRUE(antes.contains(a) || a == arquivo)
            << "a second job: " << a << " beside " << arquivo;
    }
    return {arquivo, info};
}

int paginas(const std::string& info)
{
    const auto pos = info.find("Pages:");
    return pos == std::string::npos ? -1 : std::stoi(info.substr(pos + 6));
}

// The tests print to their own daemon, never to the machine's.
class Impressao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string endereco = (kDaemon / "cups.sock").string();
        const char* const servidor = std::getenv("CUPS_SERVER");
        ZANDOVAL_EXIGIR(servidor && servidor == endereco
                            ? ""
                            : "CUPS_SERVER is " + std::string(servidor ? servidor : "unset") +
                                  ", not the test's own CUPS daemon " + endereco +
                                  ": run the test through ctest (fixture impressora)");
        ZANDOVAL_EXIGIR(std::filesystem::exists(endereco)
                            ? ""
                            : "the test's own CUPS daemon is not running: tools/cups-pdf start " +
                                  kDaemon.string());
        antes = arquivosImpressos();
    }

    std::set<std::filesystem::path> antes;
};

} // namespace

TEST_F(Impressao, ThePaperByNameAndTheJobTitleReachThePrinter)
{
    const QPrinterInfo pdf = QPrinterInfo::printerInfo(QStringLiteral("PDF"));
    ASSERT_FALSE(pdf.isNull()) << "no print queue named PDF";
    std::vector<std::string> nomes;
    const auto tamanhos = pdf.supportedPageSizes();
    for (const auto& t : tamanhos) {
        nomes.push_back(t.name().toStdString());
    }
    const auto a5 = escolherPapel(nomes, "A5");
    ASSERT_TRUE(a5);

    const DocumentoRelatorio d = documentoDePaginas(2);
    QPrinter impressora(pdf, QPrinter::HighResolution);
    impressora.setFullPage(true);
    impressora.setPageSize(tamanhos[static_cast<qsizetype>(*a5)]);
    imprimir(impressora, d, OpcoesSaida{});

    // The job lands as a PDF named after its title.
    const auto [arquivo, info] = trabalhoImpresso(antes);
    ASSERT_FALSE(arquivo.empty()) << "nothing printed into " << kSaida;
    EXPECT_NE(arquivo.filename().string().find("ReportPrinter_Report"), std::string::npos)
        << arquivo;
    EXPECT_NE(info.find("A5"), std::string::npos) << info;
    EXPECT_EQ(paginas(info), 2) << info;
    // (The print system draws the text again as its own glyphs: what a printer
    // gets is checked by its pages, paper and title, not by extracting text.)
}

TEST_F(Impressao, ThePreviewPrintsWhatThePrintDialogChose)
{
    // From the preview of a four-page report, the system's print dialog on
    // the PDF queue with the pages 2 to 3, two copies, not collated, long-edge
    // duplex where the queue has it: only those pages print, and the rest of
    // the choice stays.
    ASSERT_FALSE(QPrinterInfo::printerInfo(QStringLiteral("PDF")).isNull());
    QPrinter* usada = nullptr;
    int copias = 0;
    bool agrupadas = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    bool duplexDisponivel = false;
    quandoModal<QDialog>(
        [&](QDialog* saida) {
            saida->accept(); // Output Options, preview preselected
            quandoModal<QDialog>(
                [&](QDialog* preview) {
                    quandoModal<QPrintDialog>([&](QPrintDialog* dialogo) {
                        auto* impressoras =
                            dialogo->findChild<QComboBox*>(QStringLiteral("printers"));
                        impressoras->setCurrentIndex(impressoras->findText(QStringLiteral("PDF")));
                        dialogo->findChild<QRadioButton*>(QStringLiteral("printRange"))
                            ->setChecked(true);
                        dialogo->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(2);
                        dialogo->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(3);
                        dialogo->findChild<QSpinBox*>(QStringLiteral("copies"))->setValue(2);
                        dialogo->findChild<QCheckBox*>(QStringLiteral("collate"))
                            ->setChecked(false);
                        auto* longo =
                            dialogo->findChild<QRadioButton*>(QStringLiteral("duplexLong"));
                        duplexDisponivel = longo->isEnabled();
                        longo->setChecked(true);
                        usada = dialogo->printer();
                        // A message box of the dialog (a choice it refuses) fails here.
                        QTimer::singleShot(1000, dialogo, [dialogo] {
                            if (auto* m =
                                    qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                                ADD_FAILURE() << m->text().toStdString();
                                m->accept();
                                dialogo->reject();
                            }
                        });
                        dialogo->accept();
                    });
                    preview->findChild<QAction*>(QStringLiteral("imprimir"))->trigger();
                    if (usada) {
                        copias = usada->copyCount();
                        agrupadas = usada->collateCopies();
                        duplex = usada->duplex();
                    }
                    preview->accept();
                },
                QStringLiteral("Report Preview"));
        },
        QStringLiteral("Output Options"));
    ExecuteReport(nullptr, "A4", [](const AoIniciarPagina&) { return documentoDePaginas(4); });
    ASSERT_NE(usada, nullptr);
    EXPECT_EQ(copias, 2);
    EXPECT_FALSE(agrupadas);
    // (cups-pdf offers no duplex: the dialog leaves it off.)
    EXPECT_EQ(duplex, duplexDisponivel ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    const auto [arquivo, info] = trabalhoImpresso(antes);
    ASSERT_FALSE(arquivo.empty()) << "nothing printed into " << kSaida;
    EXPECT_NE(arquivo.filename().string().find("ReportPrinter_Report"), std::string::npos)
        << arquivo;
    // cups-pdf writes one copy of the job.
    EXPECT_EQ(paginas(info), 2) << info;
}
