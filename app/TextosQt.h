#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace zandoval::textosQt {

// The program's texts are UTF-8 std::strings; Qt's widgets take QStrings.
inline QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

inline std::string s(const QString& q)
{
    return q.toStdString();
}

inline QStringList itens(const std::vector<std::string>& lista)
{
    QStringList r;
    for (const auto& i : lista) {
        r << q(i);
    }
    return r;
}

} // namespace zandoval::textosQt
