/*
 * Shows messages, warnings and error reports as modal Qt boxes that differ only in their icon,
 * parented to the active window, with carriage returns turned into newlines.
 */
#include "PlataformaQt.h"

#include "NomePrograma.h"

#include <QApplication>
#include <QMessageBox>

namespace zandoval {

namespace {
void caixa(QMessageBox::Icon icone, const std::string& texto)
{
    QMessageBox m(icone, QString::fromUtf8(kNomeProgramaTitulo),
                  QString::fromStdString(quebrasDeLinha(texto)), QMessageBox::Ok,
                  QApplication::activeWindow());
    // exec() runs a local event loop and returns only once the user has closed the box.
    m.exec();
}
} // namespace

void PlataformaQt::mostrarMensagem(const std::string& texto)
{
    caixa(QMessageBox::Information, texto);
}

void PlataformaQt::mostrarAviso(const std::string& texto)
{
    caixa(QMessageBox::Warning, texto);
}

void PlataformaQt::relatarErro(const std::string& texto)
{
    caixa(QMessageBox::Critical, texto);
}

} // namespace zandoval
