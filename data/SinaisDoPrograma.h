#pragma once

// The program's own handling of SIGINT and SIGTERM, kept across the opening of
// a connection.

namespace zandoval {

// The client library installs, with its first connection, handlers for SIGINT
// and SIGTERM that shut its connections down but leave the process running:
// a program asked to end would go on, on dead connections. Held while a
// connection opens, this puts the program's own dispositions back, so such a
// request ends it; the server then rolls back whatever was not committed.
// Connections may open on several threads at once, and the dispositions are
// the process's: the first opening under way saves them and the last one to
// end puts them back, so that none of them saves the library's handlers as the
// program's. Nothing to do on Windows.
class SinaisDoPrograma
{
public:
    SinaisDoPrograma();
    ~SinaisDoPrograma();
    SinaisDoPrograma(const SinaisDoPrograma&) = delete;
    SinaisDoPrograma& operator=(const SinaisDoPrograma&) = delete;
};

} // namespace zandoval
