#pragma once

// What a test needs of the machine it runs on (a locale, a disk of its own, a
// service): when it is missing the test fails, saying what is missing. A test
// that passed without what it needs would prove nothing.
//
// A developer's machine may lack some of it (no right to mount a disk, no
// Brazilian locale generated): there ZANDOVAL_PERMITIR_PULAR=1 turns these
// failures into skips with the same message, each said on standard error.
// Never in CI (the CI environment variable set, as CI services set it): there
// they fail all the same.
//
// Header only, with no Qt and no POSIX calls: the tests that the Windows build
// runs use it too.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zandoval::teste {

// Whether a missing precondition skips the test instead of failing it; says so
// on standard error when it does.
inline bool pularPermitido(const std::string& falta)
{
    const auto valor = [](const char* nome) {
        const char* v = std::getenv(nome);
        return std::string(v ? v : "");
    };
    const std::string ci = valor("CI");
    const bool emCi = !ci.empty() && ci != "0" && ci != "false";
    const bool pedido = valor("ZANDOVAL_PERMITIR_PULAR") == "1";
    if (!pedido || emCi) {
        if (pedido) {
            std::fprintf(stderr, "ZANDOVAL_PERMITIR_PULAR=1 is ignored in CI (CI=%s)\n",
                         ci.c_str());
        }
        return false;
    }
    const auto* teste = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "ZANDOVAL_PERMITIR_PULAR=1: %s.%s skipped, not failed: %s\n",
                 teste ? teste->test_suite_name() : "?", teste ? teste->name() : "?",
                 falta.c_str());
    return true;
}

// The locale's name the C library has for `categoria` now.
inline std::string localAtual(int categoria = LC_ALL)
{
    const char* nome = std::setlocale(categoria, nullptr);
    return nome ? nome : "";
}

// Sets the C library's locale `nome` for `categoria`. What is missing when the
// system has no such locale (then nothing changes); empty once it is set.
inline std::string usarLocal(int categoria, const char* nome)
{
    if (std::setlocale(categoria, nome) != nullptr) {
        return {};
    }
    return std::string("the locale ") + nome + " is not installed (setlocale refused it)" +
           (std::string(nome).starts_with("pt_BR") ? ": run tools/deps, which generates pt_BR.UTF-8"
                                                   : "");
}

// Whether the system has the locale `nome`; the process's locale stays.
inline std::string faltaLocal(const char* nome)
{
    const std::string antes = localAtual();
    std::string falta = usarLocal(LC_ALL, nome);
    if (std::setlocale(LC_ALL, antes.c_str()) == nullptr) {
        falta += "; the locale " + antes + " could not be set back";
    }
    return falta;
}

// The process's own locale, the one the environment gave it (a Qt program's
// application object sets it so), is the users' Brazilian one: the tests run
// under LANG=pt_BR.UTF-8, as tools/test runs them.
inline std::string faltaLocalBrasileiroDoAmbiente()
{
    const std::string numeros = localAtual(LC_NUMERIC);
    const char* virgula = std::localeconv()->decimal_point;
    if (numeros.rfind("pt_BR", 0) == 0 && virgula && std::string(virgula) == ",") {
        return {};
    }
    const auto valor = [](const char* nome) {
        const char* v = std::getenv(nome);
        return v ? std::string(nome) + "=" + v : std::string(nome) + " unset";
    };
    std::string falta = "the tests run under LANG=pt_BR.UTF-8, this one under the locale \"" +
                        numeros + "\" (" + valor("LC_ALL") + ", " + valor("LC_NUMERIC") + ", " +
                        valor("LANG") + ")";
    const std::string instalado = faltaLocal("pt_BR.UTF-8");
    if (!instalado.empty()) {
        falta += "; " + instalado;
    }
    return falta;
}

// A locale the test sets, given back however the test ends.
class LocalGuardado
{
public:
    explicit LocalGuardado(int categoria = LC_ALL)
        : m_categoria(categoria)
        , m_nome(localAtual(categoria))
    {
    }
    ~LocalGuardado()
    {
        if (std::setlocale(m_categoria, m_nome.c_str()) == nullptr) {
            ADD_FAILURE() << "the locale " << m_nome << " could not be set back";
        }
    }
    LocalGuardado(const LocalGuardado&) = delete;
    LocalGuardado& operator=(const LocalGuardado&) = delete;

private:
    int m_categoria;
    std::string m_nome;
};

} // namespace zandoval::teste

// Fails the test (or skips it, see above) with the message `falta` when it is
// not empty: what the machine lacks for the test. Only in a function that
// returns nothing (a test's body, SetUp).
#define ZANDOVAL_EXIGIR(falta)                                                                     \
    do {                                                                                           \
        if (const std::string zandovalFalta_ = (falta); !zandovalFalta_.empty()) {                 \
            if (::zandoval::teste::pularPermitido(zandovalFalta_)) {                               \
                GTEST_SKIP() << zandovalFalta_;                                                    \
            }                                                                                      \
            FAIL() << zandovalFalta_;                                                              \
        }                                                                                          \
    } while (false)
