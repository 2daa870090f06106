// The main window under a real window manager (openbox on Xvfb, fixture
// "tela", tools/xvfb-openbox), which Qt's offscreen platform cannot stand for:
// the frame the window manager draws, and activations that come when it gives
// them. The window manager here does not focus new windows, so the first
// display brings no activation until the test asks for one.
#include "BancosDoPrograma.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "FormSNGPC.h"
#include "Inicializacao.h"
#include "PlataformaTeste.h"
#include "TestServer.h"

#include "Utilitarios.h"
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

class JanelaComGerenciador : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_bancos = new BancosDoPrograma(50, "balconista"); }
    static void TearDownTestSuite() { delete s_bancos; }
    void SetUp() override
    {
        plataforma.usuario = "balconista";
        plataforma.configurarServidor(TestServer::address());
        ASSERT_FALSE(iniciar(dm, dm2, contexto, plataforma).encerrar);
        janela = std::make_unique<FormSNGPC>(contexto, plataforma, dm, dm2);
        janela->passoDeSaida = [](const ResultadoRelatorio&) {};
    }
    template <class Condicao> static bool esperar(Condicao c, int ms = 5000)
    {
        for (int i = 0; i < ms / 10 && !c(); ++i) {
            QTest::qWait(10);
        }
        return c();
    }
    // What the X server says of a window: "Width", "Absolute upper-left X", …
    static int xwininfo(const std::string& janelaX, const std::string& campo)
    {
        const std::string saida = comando("xwininfo -id " + janelaX + " 2>&1");
        std::smatch m;
        if (!std::regex_search(saida, m, std::regex(campo + ":\\s*(-?\\d+)"))) {
            ADD_FAILURE() << saida;
            return -1;
        }
        return std::stoi(m[1]);
    }
    // The window manager's frame around our window: its parent on the X server.
    std::string moldura() const
    {
        const std::string saida =
            comando("xwininfo -children -id " + std::to_string(janela->winId()) + " 2>&1");
        std::smatch m;
        if (!std::regex_search(saida, m, std::regex("Parent window id: (0x[0-9a-f]+)"))) {
            ADD_FAILURE() << saida;
            return {};
        }
        return m[1];
    }

    static BancosDoPrograma* s_bancos;
    PlataformaTeste plataforma{"test_janela_wm"};
    Contexto contexto;
    DM dm;
    DM2 dm2;
    std::unique_ptr<FormSNGPC> janela;
};

BancosDoPrograma* JanelaComGerenciador::s_bancos = nullptr;

} // namespace

TEST_F(JanelaComGerenciador, TheOuterSizeIs940By600CentredWithItsFrame)
{
    janela->show();
    ASSERT_TRUE(esperar([&] { return !janela->windowHandle()->frameMargins().isNull(); }))
        << "the window manager drew no frame";
    esperar([&] { return janela->frameGeometry().size() == QSize(940, 600); });
    EXPECT_EQ(janela->frameGeometry().size(), QSize(940, 600));
    EXPECT_LT(janela->size().height(), 600);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((janela->frameGeometry().center() - tela.center()).manhattanLength(), 2)
        << janela->frameGeometry().x() << "," << janela->frameGeometry().y();

    // The X server's own account of the frame window.
    QTest::qWait(200);
    const std::string m = moldura();
    EXPECT_EQ(xwininfo(m, "Width"), 940);
    EXPECT_EQ(xwininfo(m, "Height"), 600);
    EXPECT_EQ(xwininfo(m, "Absolute upper-left X"), tela.x() + (tela.width() - 940) / 2);
    EXPECT_EQ(xwininfo(m, "Absolute upper-left Y"), tela.y() + (tela.height() - 600) / 2);
    // A picture of the screen to look at.
    const char* tmp = std::getenv("TMPDIR");
    comando("import -window root '" + std::string(tmp ? tmp : "/tmp") + "/janela-wm.png' 2>&1");
}

TEST_F(JanelaComGerenciador, TheChecksRunOnceWhenTheWindowManagerActivatesLate)
{
    janela->show();
    // No activation from the window manager: the first display's own run.
    ASSERT_TRUE(esperar([&] { return janela->ativacoes() > 0; }));
    EXPECT_FALSE(janela->isActiveWindow());
    // Then the window manager activates the window: no second run.
    janela->windowHandle()->requestActivate();
    ASSERT_TRUE(esperar([&] { return janela->isActiveWindow(); }))
        << "the window manager did not activate the window";
    QTest::qWait(500);
    EXPECT_EQ(janela->ativacoes(), 1);

    // Coming back from a non-modal window of the program still runs them.
    QWidget outra;
    outra.show();
    outra.windowHandle()->requestActivate();
    ASSERT_TRUE(esperar([&] { return outra.isActiveWindow(); }));
    outra.close();
    janela->windowHandle()->requestActivate();
    EXPECT_TRUE(esperar([&] { return janela->ativacoes() > 1; }));
    QTest::qWait(300);
    EXPECT_EQ(janela->ativacoes(), 2);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
}

// The display the fixture started, on the X11 platform.
int main(int argc, char** argv)
{
    std::ifstream f(ZANDOVAL_TELA "/display");
    std::string tela;
    if (!std::getline(f, tela) || tela.empty()) {
        std::fprintf(stderr, "no display in %s/display: is the fixture \"tela\" up?\n",
                     ZANDOVAL_TELA);
        return 1;
    }
    setenv("DISPLAY", tela.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
