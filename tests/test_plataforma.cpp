// The machine seam with the names of a Brazilian workstation: a logon name, the
// program's folder and report folders with accents, from the system's calls to
// the program's UTF-8 and back to file names. This program stands in a folder
// named "Aplicação Ω", beside a stand-in for the database client library: the
// Ω is outside the ANSI code page of a Brazilian Windows (1252), in which a
// program that takes its folder through the ANSI calls loses it.
#include "Arquivos.h"
#include "ClientLibrary.h"
#include "Contexto.h"
#include "Cp1252.h"
#include "DatabaseError.h"
#include "GravacaoArquivo.h"
#include "Inicializacao.h"
#include "PlataformaSistema.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace zandoval;

namespace {

#ifdef _WIN32
// The library of the client as this system names it, beside this program.
constexpr const char* kClienteFalso = "GDS32.DLL";

// The tests that write to c:\ or expect the logon name that CTest gives run
// only under Wine, in the Windows of the build tree.
bool sobWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#else
constexpr const char* kClienteFalso = "libfbclient.so.2";
#endif

// A scratch folder, emptied before and removed after.
struct Pasta
{
    explicit Pasta(const std::string& nome)
        : caminho(std::filesystem::temp_directory_path() / nome)
    {
        std::filesystem::remove_all(caminho);
        std::filesystem::create_directories(caminho);
    }
    ~Pasta()
    {
        std::error_code ec;
        std::filesystem::remove_all(caminho, ec);
    }
    std::filesystem::path caminho;
};

} // namespace

TEST(Utf16, ToUtf8)
{
    struct Caso
    {
        const char* nome;
        std::u16string utf16;
        std::string utf8;
    };
    const Caso casos[] = {
        {"empty", u"", ""},
        {"ASCII", u"maria", "maria"},
        {"accented logon name", u"João", "Jo\xC3\xA3o"},
        {"cedilla and acute", u"Conceição Araújo", "Concei\xC3\xA7\xC3\xA3o Ara\xC3\xBAjo"},
        {"three-byte character", u"€ 5", "\xE2\x82\xAC 5"},
        {"surrogate pair", u"p\U0001F48Ap", "p\xF0\x9F\x92\x8Ap"},
        {"lone high surrogate",
         {u'a', 0xD800, u'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate",
         {0xDC00, u'b'},
         "\xEF\xBF\xBD"
         "b"},
        {"pair in the wrong order", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high surrogate at the end", {u'a', 0xDBFF}, "a\xEF\xBF\xBD"},
    };
    for (const auto& c : casos) {
        const std::string r = deUtf16(c.utf16);
        EXPECT_EQ(r, c.utf8) << c.nome;
        EXPECT_TRUE(utf8Valido(r)) << c.nome;
    }
}

TEST(Arquivos, ReportWrittenIntoAFolderNamedRelatorios)
{
    const Pasta base("zandoval_plataforma");
    const std::string pasta = utf8(base.caminho) + "/Relatórios";
    std::filesystem::create_directories(caminhoUtf8(pasta));
    const std::string arquivo = pasta + "/Consumo de março.txt";
    gravarArquivo(caminhoUtf8(arquivo), "Ácido Fólico\r\n");
    EXPECT_EQ(lerArquivo(caminhoUtf8(arquivo)), "Ácido Fólico\r\n");

    // The system holds the names as they were written.
    std::vector<std::filesystem::path::string_type> nomes;
    for (const auto& e : std::filesystem::directory_iterator(base.caminho)) {
        nomes.push_back(e.path().filename().native());
        for (const auto& f : std::filesystem::directory_iterator(e.path())) {
            nomes.push_back(f.path().filename().native());
        }
    }
#ifdef _WIN32
    const std::vector<std::wstring> esperados = {L"Relatórios", L"Consumo de março.txt"};
#else
    const std::vector<std::string> esperados = {"Relatórios", "Consumo de março.txt"};
#endif
    EXPECT_EQ(nomes, esperados);

    // A failure names the file as the user wrote it.
    try {
        gravarArquivo(caminhoUtf8(pasta + "/Não existe/x.txt"), "x");
        ADD_FAILURE() << "written into a folder that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Relatórios"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Não existe"), std::string::npos) << e.what();
    }
    EXPECT_THROW(lerArquivo(caminhoUtf8(pasta + "/Março.txt")), std::runtime_error);
}

// A file written again is replaced whole, in one step, and nothing is left
// beside it; on Windows the replacing goes through MoveFileExW.
TEST(Arquivos, AFileWrittenAgainIsReplacedWholeWithNothingLeftBeside)
{
    const Pasta base("zandoval_substituir");
    const auto arquivo = base.caminho / caminhoUtf8("Consumo de março.txt");
    gravarArquivo(arquivo, std::string(100000, 'a'));
    gravarArquivo(arquivo, "Ácido Fólico\r\n");
    EXPECT_EQ(lerArquivo(arquivo), "Ácido Fólico\r\n");
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(base.caminho)) {
        nomes.push_back(utf8(e.path().filename()));
    }
    EXPECT_EQ(nomes, std::vector<std::string>{"Consumo de março.txt"});
}

#ifndef _WIN32
// A file written again keeps who may read and write it, and a name that is a
// symbolic link stays a link, now to the new file.
TEST(Arquivos, AFileWrittenAgainKeepsItsPermissionsAndALinkStaysALink)
{
    namespace fs = std::filesystem;
    using fs::perms;
    const Pasta base("zandoval_permissoes");
    const struct
    {
        const char* nome;
        perms permissoes;
    } casos[] = {
        {"privado.txt", perms::owner_read | perms::owner_write},
        {"grupo.txt", perms::owner_read | perms::owner_write | perms::group_read},
        {"somente leitura.txt", perms::owner_read | perms::group_read | perms::others_read},
    };
    for (const auto& c : casos) {
        const auto arquivo = base.caminho / c.nome;
        gravarArquivo(arquivo, "antes");
        fs::permissions(arquivo, c.permissoes, fs::perm_options::replace);
        gravarArquivo(arquivo, "depois");
        EXPECT_EQ(lerArquivo(arquivo), "depois") << c.nome;
        EXPECT_EQ(fs::status(arquivo).permissions(), c.permissoes) << c.nome;
    }

    // A link to a file in another folder, by a relative path.
    const Pasta outra("zandoval_permissoes_alvo");
    const auto alvo = outra.caminho / "consumo.txt";
    gravarArquivo(alvo, "antes");
    fs::permissions(alvo, perms::owner_read | perms::owner_write, fs::perm_options::replace);
    const auto atalho = base.caminho / "atalho.txt";
    const fs::path relativo = fs::path("..") / "zandoval_permissoes_alvo" / "consumo.txt";
    fs::create_symlink(relativo, atalho);
    gravarArquivo(atalho, "depois");
    EXPECT_TRUE(fs::is_symlink(atalho));
    EXPECT_EQ(fs::read_symlink(atalho), relativo);
    EXPECT_EQ(lerArquivo(alvo), "depois");
    EXPECT_EQ(fs::status(alvo).permissions(), perms::owner_read | perms::owner_write);
    std::vector<std::string> nomes;
    for (const auto& pasta : {base.caminho, outra.caminho}) {
        for (const auto& e : fs::directory_iterator(pasta)) {
            nomes.push_back(utf8(e.path().filename()));
        }
    }
    std::sort(nomes.begin(), nomes.end());
    EXPECT_EQ(nomes, (std::vector<std::string>{"atalho.txt", "consumo.txt", "grupo.txt",
                                               "privado.txt", "somente leitura.txt"}));
}
#endif

// Every failed save says the file, the reason and what to do, in one sentence
// built in one place: each reason from the system's error as this system gives
// it, and a reason of the file's writer through gravarAtomico.
TEST(Arquivos, AFailedSaveNamesTheFileTheReasonAndWhatToDo)
{
    const auto arquivo = caminhoUtf8("/Relatórios/março.pdf");
    const auto mensagem = [](const std::filesystem::path& a, const std::string& porque) {
        return "Não foi possível gravar o arquivo \"" + utf8(a) + "\": " + porque;
    };
    const std::string semPasta = "a pasta não existe. Escolha outra pasta e grave de novo.";
    const std::string semPermissao =
        "sem permissão para gravar nessa pasta. Escolha outra pasta e grave de novo.";
    const std::string cheio =
        "o disco está cheio. Libere espaço ou escolha outro disco e grave de novo.";
    const std::string emUso =
        "o arquivo está em uso por outro programa. Feche-o nesse programa e grave de novo.";
    const auto outro = [](int n) {
        return "o sistema recusou a gravação (erro " + std::to_string(n) +
               "). Escolha outra pasta ou outro nome e grave de novo.";
    };
    const struct
    {
        std::error_code erro;
        std::string porque;
    } casos[] = {
        {std::error_code(ENOENT, std::generic_category()), semPasta},
        {std::error_code(EACCES, std::generic_category()), semPermissao},
        {std::error_code(ENOSPC, std::generic_category()), cheio},
        {std::error_code(EBUSY, std::generic_category()), emUso},
        {std::error_code(EIO, std::generic_category()), outro(EIO)},
#ifdef _WIN32
        // The codes of the Windows calls (MoveFileExW's among them).
        {std::error_code(ERROR_PATH_NOT_FOUND, std::system_category()), semPasta},
        {std::error_code(ERROR_ACCESS_DENIED, std::system_category()), semPermissao},
        {std::error_code(ERROR_DISK_FULL, std::system_category()), cheio},
        {std::error_code(ERROR_SHARING_VIOLATION, std::system_category()), emUso},
        {std::error_code(ERROR_LOCK_VIOLATION, std::system_category()), emUso},
        {std::error_code(ERROR_INVALID_FUNCTION, std::system_category()),
         outro(ERROR_INVALID_FUNCTION)},
#endif
    };
    for (const auto& c : casos) {
        EXPECT_EQ(mensagemGravacao(arquivo, c.erro), mensagem(arquivo, c.porque))
            << c.erro.message();
    }

    // The writer's own reason (a spreadsheet too long for Excel) is said
    // with the file's name, and nothing is left beside it.
    const Pasta base("zandoval_recusa");
    const auto destino = base.caminho / caminhoUtf8("março.xlsx");
    const std::string porque = "o detalhe tem mais linhas do que uma planilha do Excel comporta.";
    try {
        gravarAtomico(destino, [&](const std::filesystem::path& novo) {
            escreverBytes(novo, "parte");
            throw RecusaDoConteudo(porque);
        });
        ADD_FAILURE() << "written";
    } catch (const ErroGravacaoArquivo& e) {
        EXPECT_EQ(e.what(), mensagem(destino, porque));
    }
    EXPECT_TRUE(std::filesystem::is_empty(base.caminho));
}

TEST(PlataformaSistema, ConfigurationBesideAProgramInAFolderWithAnAccent)
{
    PlataformaSistema plataforma;
    const auto pasta = plataforma.pastaExecutavel();
    EXPECT_EQ(utf8(pasta.filename()), "Aplicação Ω");

    const auto ini = pasta / "QUINDALE.INI";
    gravarArquivo(ini, "LOG ATIVADO....................................: N\r\n"
                       "IP DO SERVIDOR CENTRAL.........................: srv01\r\n");
    Contexto contexto;
    const bool lido = lerConfiguracaoSuite(contexto, plataforma);
    std::filesystem::remove(ini);
    ASSERT_TRUE(lido);
    EXPECT_EQ(contexto.IPServidorCentral, "srv01");
}

TEST(ClientLibrary, LoadedFromAFolderWithAnAccent)
{
    const std::string pasta = utf8(PlataformaSistema().pastaExecutavel());
    ASSERT_TRUE(std::filesystem::exists(caminhoUtf8(pasta) / kClienteFalso));

    // The suite names the library by its folder and GDS32.DLL.
    const auto biblioteca = ClientLibrary::load(pasta + "\\GDS32.DLL");
    EXPECT_NE(biblioteca->master(), nullptr);
    EXPECT_EQ(biblioteca->path(), ClientLibrary::platformPath(pasta + "\\GDS32.DLL"));

    try {
        ClientLibrary::load(pasta + "\\Cliente não instalado\\GDS32.DLL");
        ADD_FAILURE() << "a library that is not there was loaded";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Aplicação"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Cliente não instalado"), std::string::npos)
            << e.what();
    }
}

#ifdef _WIN32

// The command line that CTest gives this program, with its folder and a file
// name that the ANSI code page cannot hold, read whole. (Elsewhere the
// system's arguments are the program's UTF-8 bytes already.)
TEST(PlataformaWindows, ArgumentsInUtf8)
{
    const std::vector<std::string> argumentos = argumentosUtf8(0, nullptr);
    ASSERT_GE(argumentos.size(), 2u);
    EXPECT_NE(argumentos.front().find("Aplicação Ω"), std::string::npos) << argumentos.front();
    EXPECT_EQ(argumentos.back(), "Relatórios\\Março Ω.pdf");
}

TEST(PlataformaWindows, LogonNameWithAnAccent)
{
    if (!sobWine()) {
        GTEST_SKIP() << "the logon name is set by CTest for Wine";
    }
    wchar_t nome[257];
    DWORD n = 257;
    ASSERT_TRUE(GetUserNameW(nome, &n));
    EXPECT_EQ(std::wstring(nome), L"João");
    EXPECT_EQ(PlataformaSistema().usuarioLogado(), "João");
}

TEST(PlataformaWindows, SuiteFilesUnderCQuindale)
{
    if (!sobWine()) {
        GTEST_SKIP() << "writes to c:\\quindale\\, only in Wine's Windows";
    }
    PlataformaSistema plataforma;
    const auto arquivo = plataforma.arquivoDaSuite("c:\\quindale\\CaminhoGDS.txt");
    EXPECT_EQ(arquivo.native(), L"c:\\quindale\\CaminhoGDS.txt");

    // The client library in a folder of c:\quindale\ with an accent, named by
    // the suite's file in Windows-1252 (as the suite writes it) or in UTF-8.
    const std::filesystem::path cliente = L"c:\\quindale\\Cliente Ação";
    std::filesystem::create_directories(cliente);
    std::filesystem::copy_file(plataforma.pastaExecutavel() / kClienteFalso,
                               cliente / kClienteFalso,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string pasta = "C:\\quindale\\Cliente Ação";
    for (const std::string& linha : {paraCp1252(pasta), pasta}) {
        gravarArquivo(arquivo, linha + "\r\nsegunda linha\r\n");
        const std::string biblioteca = bibliotecaDoArquivo(plataforma);
        EXPECT_EQ(biblioteca, pasta + "\\GDS32.DLL");
        EXPECT_NE(ClientLibrary::load(biblioteca)->master(), nullptr);
    }
    std::filesystem::remove(arquivo);
    EXPECT_EQ(bibliotecaDoArquivo(plataforma), "");
    // The library stays loaded, so Windows may keep its folder.
    std::error_code ec;
    std::filesystem::remove_all("c:\\quindale", ec);
}

#endif
