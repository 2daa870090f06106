// A stand-in for the database client library: its entry point and nothing else,
// for the tests of how the library is found and loaded.
#ifdef _WIN32
#define ZANDOVAL_EXPORTA extern "C" __declspec(dllexport)
#else
#define ZANDOVAL_EXPORTA extern "C" __attribute__((visibility("default")))
#endif

namespace Firebird {
class IMaster;
}

namespace {
int mestre;
}

ZANDOVAL_EXPORTA Firebird::IMaster* fb_get_master_interface();

Firebird::IMaster* fb_get_master_interface()
{
    return reinterpret_cast<Firebird::IMaster*>(&mestre);
}
