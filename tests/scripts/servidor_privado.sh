#!/usr/bin/env bash
# The private server on a new root: it sets the suite's user in its own copy of
# the security database, leaves the database it copied from as it was, and
# never opens the packaged server's security database or configuration.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fbserver=$top/tools/fbserver
pacote=(/var/lib/firebird/3.0/system/security3.fdb /etc/firebird/3.0/firebird.conf
    /etc/firebird/3.0/databases.conf)
pasta=$(mktemp -d "${TMPDIR:-/tmp}/zandoval-fbserver.XXXXXX")
origem=$pasta/origem
root=$pasta/novo
trap '"$fbserver" stop "$origem"; "$fbserver" stop "$root"; rm -rf "$pasta"' EXIT
falhou=0

# A security database with a SYSDBA password of its own, as a package's
# installation leaves it.
"$fbserver" start "$origem" >/dev/null
"$fbserver" stop "$origem"
senha=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
echo "ALTER USER SYSDBA PASSWORD '$senha'; COMMIT;" |
    FIREBIRD=$origem FIREBIRD_LOCK=$origem/lock isql-fb -q -user SYSDBA "$origem/security3.fdb"

antes=$(sha256sum "${pacote[@]}" "$origem/security3.fdb")
address=$(FBSERVER_SEGURANCA=$origem/security3.fdb "$fbserver" start "$root")
"$fbserver" init "$root" || falhou=1
resposta=$(echo 'select count(*) from ESTACOES;' |
    isql-fb -q -user SYSDBA -password plumtrees "$address:C:\\quindale\\dados\\quindale.bd" 2>&1 || true)
"$fbserver" stop "$root"
depois=$(sha256sum "${pacote[@]}" "$origem/security3.fdb")

if [[ $antes != "$depois" ]]; then
    echo "security databases or configuration changed:"
    diff <(echo "$antes") <(echo "$depois") || true
    falhou=1
fi
if ! grep -q 'COUNT' <<<"$resposta"; then
    echo "the private server did not answer with the suite's password: $resposta"
    falhou=1
fi
for banco in suite interfac01 interfac02 interfac03; do
    [[ -f $root/db/$banco.fdb ]] || { echo "missing $banco.fdb"; falhou=1; }
done
exit $falhou
