#pragma once

#include <QHashFunctions>
#include <QLibraryInfo>
#include <QLocale>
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

// A Qt application object whose files do not depend on the desk they are
// written on.
//
// On Unix the application object sets the C library's locale from the
// environment, and it stays so: under pt_BR the C library reads and writes
// "8,27". The program's files and texts write their numbers with
// std::to_chars and read them with std::from_chars, which do not look at the
// locale, so nothing here changes the process's locale.
//
// Qt's own dialogs (the file, print and page setup dialogs, the message
// boxes' buttons) speak the user's language: Qt's translations for the
// system's locale are installed (Debian's qt6-translations-l10n; the "qt"
// catalog brings "qtbase" with it). Without them, or for a language Qt does
// not carry, they stay in English. The report engine's own windows keep
// their English titles and texts.
template <class Base> class AplicacaoQt : private detalhe::SementeFixa, public Base
{
public:
    AplicacaoQt(int& argc, char** argv)
        : Base(argc, argv)
    {
        // Qt's own folder, or the "translations" folder that windeployqt
        // puts beside the program.
        for (const QString& pasta :
             {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
              Base::applicationDirPath() + QStringLiteral("/translations")}) {
            if (carregar(QStringLiteral("qt"), pasta) ||
                carregar(QStringLiteral("qtbase"), pasta)) {
                Base::installTranslator(&m_traducaoQt);
                break;
            }
        }
    }

private:
    bool carregar(const QString& catalogo, const QString& pasta)
    {
        return m_traducaoQt.load(QLocale::system(), catalogo, QStringLiteral("_"), pasta);
    }

    QTranslator m_traducaoQt;
};

} // namespace zandoval
