/*
 * Counts overlapping guards under one mutex. The first constructor reads the current SIGINT and
 * SIGTERM dispositions, and the destructor that brings the count to zero reinstalls them.
 */
#include "SinaisDoPrograma.h"

#include <mutex>

#ifndef _WIN32
#include <csignal>
#endif

namespace zandoval {

namespace {

std::mutex s_trava;
int s_abrindo = 0; // openings under way
#ifndef _WIN32
struct sigaction s_int
{
};
struct sigaction s_term
{
};
#endif

} // namespace

SinaisDoPrograma::SinaisDoPrograma()
{
    const std::lock_guard<std::mutex> trava(s_trava);
    if (s_abrindo++ == 0) {
#ifndef _WIN32
        // A null new action makes sigaction only read the current disposition.
        sigaction(SIGINT, nullptr, &s_int);
        sigaction(SIGTERM, nullptr, &s_term);
#endif
    }
}

SinaisDoPrograma::~SinaisDoPrograma()
{
    const std::lock_guard<std::mutex> trava(s_trava);
    if (--s_abrindo == 0) {
#ifndef _WIN32
        sigaction(SIGINT, &s_int, nullptr);
        sigaction(SIGTERM, &s_term, nullptr);
#endif
    }
}

} // namespace zandoval
