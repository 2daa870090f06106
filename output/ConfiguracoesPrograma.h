#pragma once

#include "NomePrograma.h"

#include <QSettings>
#include <QString>

namespace zandoval {

// The program's own settings, per user (on Windows, the registry under
// HKEY_CURRENT_USER\Software\Zandoval\Zandoval): the days of cover the output
// dialog last used, and where each store's and station's detail rows start
// (the report's run).
inline QSettings configuracoesDoPrograma()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromUtf8(kNomePrograma), QString::fromUtf8(kNomePrograma));
}

} // namespace zandoval
