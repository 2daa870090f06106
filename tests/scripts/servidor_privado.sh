#!/usr/bin/env bash
# The private server on a new root: it leaves the packaged server's security
# database and configuration as they were, and answers with the suite's user
# and password.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fbserver=$top/tools/fbserver
pacote=(/var/lib/firebird/3.0/system/security3.fdb /etc/firebird/3.0/firebird.conf
    /etc/firebird/3.0/databases.conf)
root=$(mktemp -d "${TMPDIR:-/tmp}/zandoval-fbserver.XXXXXX")
trap '"$fbserver" stop "$root"; rm -rf "$root"' EXIT

antes=$(sha256sum "${pacote[@]}")
address=$("$fbserver" start "$root")
"$fbserver" init "$root"
resposta=$(echo 'select count(*) from ESTACOES;' |
    isql-fb -q -user SYSDBA -password plumtrees "$address:C:\\quindale\\dados\\quindale.bd")
"$fbserver" stop "$root"
depois=$(sha256sum "${pacote[@]}")

falhou=0
if [[ $antes != "$depois" ]]; then
    echo "the packaged server's files changed:"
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
