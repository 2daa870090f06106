#pragma once

#include <QHashFunctions>

#include <clocale>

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
// environment; under pt_BR every printf and strtod that runs after it would
// write and read "8,27", so the files we write (HTML lengths, the snapshot)
// and the quantities we convert would follow the user's regional settings.
// The program's numbers use "." whatever those are, so the numeric category
// goes back to "C" as soon as the object exists. Texts and everything else
// keep the user's settings.
template <class Base> class AplicacaoQt : private detalhe::SementeFixa, public Base
{
public:
    AplicacaoQt(int& argc, char** argv)
        : Base(argc, argv)
    {
        std::setlocale(LC_NUMERIC, "C");
    }
};

} // namespace zandoval
