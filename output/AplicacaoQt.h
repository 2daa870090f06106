#pragma once

#include "NomePrograma.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace zandoval {

namespace detalhe {

// Qt's hash tables take a random seed per process, which makes the order of
// the objects in a PDF (its fonts, for one) change from run to run. A fixed
// seed, set before the application object exists, makes the same report the
// same bytes.
struct SementeFixa
{
    SementeFixa() { QHashSeed::setDeterministicGlobalSeed(); }
};

} // namespace detalhe

// The catalogues of one language, installed while this lives: Qt's own (the
// file, print and page setup dialogs, the message boxes' buttons; Debian's
// qt6-translations-l10n, or the "translations" folder windeployqt fills) and
// the program's ("zandoval_pt_BR.qm": the report engine's windows and the
// formats' names, whose English texts are the source texts), carried inside
// the program (":/traducoes") or, where it is not, in `pastaDoPrograma`. For a
// language without a catalogue, the English texts stay.
class Traducoes
{
public:
    Traducoes(const QLocale& idioma, const QString& pastaDoPrograma)
    {
        // The "qt" catalogue brings "qtbase" with it.
        for (const QString& pasta :
             {QLibraryInfo::path(QLibraryInfo::TranslationsPath), pastaDoPrograma}) {
            if (m_qt.load(idioma, QStringLiteral("qt"), QStringLiteral("_"), pasta) ||
                m_qt.load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
                QCoreApplication::installTranslator(&m_qt);
                break;
            }
        }
        const QString nome = QString::fromUtf8(kNomeProgramaArquivos);
        if (m_programa.load(idioma, nome, QStringLiteral("_"), QStringLiteral(":/traducoes")) ||
            m_programa.load(idioma, nome, QStringLiteral("_"), pastaDoPrograma)) {
            QCoreApplication::installTranslator(&m_programa);
        }
    }
    ~Traducoes()
    {
        QCoreApplication::removeTranslator(&m_programa);
        QCoreApplication::removeTranslator(&m_qt);
    }
    Traducoes(const Traducoes&) = delete;
    Traducoes& operator=(const Traducoes&) = delete;

    // Whether the program's own catalogue was found for the language.
    bool doPrograma() const { return !m_programa.isEmpty(); }

private:
    QTranslator m_qt;
    QTranslator m_programa;
};

// A Qt application object whose files do not depend on the desk they are
// written on, and whose windows speak the user's language.
//
// On Unix the application object sets the C library's locale from the
// environment, and it stays so: under pt_BR the C library reads and writes
// "8,27". The program's files and texts write their numbers with
// std::to_chars and read them with std::from_chars, which do not look at the
// locale, so nothing here changes the process's locale.
//
// The catalogues of the system's language (Traducoes) are installed before
// any window exists.
template <class Base> class AplicacaoQt : private detalhe::SementeFixa, public Base
{
public:
    AplicacaoQt(int& argc, char** argv)
        : Base(argc, argv)
        , m_traducoes(QLocale::system(),
                      Base::applicationDirPath() + QStringLiteral("/translations"))
    {
    }

private:
    Traducoes m_traducoes;
};

} // namespace zandoval
