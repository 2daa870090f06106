/*
 * Connects a QPrinter with the report's output options. opcoesDaImpressora() reads back what the
 * system print dialog left on the printer. imprimir() writes the copies, collate and duplex
 * options onto the printer and makes it take every page, because the page choice travels
 * separately in o.paginas. It then sends the pages either to a file or to the spooler.
 * papelDaImpressora() reports the printer's paper in inches.
 */
#include "Impressao.h"

#include "Renderizadores.h"

#include <QPageSize>
#include <QPrinter>
#include <QSizeF>
#include <QStringLiteral>

namespace zandoval {

OpcoesSaida opcoesDaImpressora(const QPrinter& impressora, int atual)
{
    OpcoesSaida o;
    o.destino = OpcoesSaida::Destino::Impressora;
    o.copias = impressora.copyCount();
    o.agrupar = impressora.collateCopies();
    o.duplex = impressora.duplex() != QPrinter::DuplexNone;
    switch (impressora.printRange()) {
    case QPrinter::PageRange:
        // Each range is expanded into its page numbers, so "2-4,7" becomes 2, 3, 4, 7.
        for (const auto& faixa : impressora.pageRanges().toRangeList()) {
            for (int n = faixa.from; n <= faixa.to; ++n) {
                o.paginas.push_back(n);
            }
        }
        break;
    case QPrinter::CurrentPage:
        // `atual` is the page the caller has on screen, which is 1 by default.
        o.paginas.push_back(atual);
        break;
    // All pages and Selection leave paginas empty, which means every page.
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    return o;
}

void imprimir(QPrinter& impressora, const DocumentoRelatorio& d, const OpcoesSaida& o,
              const std::function<void(int)>& aoIniciarPagina)
{
    impressora.setDocName(QStringLiteral("ReportPrinter Report"));
    impressora.setCopyCount(o.copias);
    impressora.setCollateCopies(o.agrupar);
    // Duplex off always forces one-sided printing. Duplex on keeps a two-sided mode already chosen
    // on the printer and picks DuplexAuto only when none was set.
    if (!o.duplex) {
        impressora.setDuplex(QPrinter::DuplexNone);
    } else if (impressora.duplex() == QPrinter::DuplexNone) {
        impressora.setDuplex(QPrinter::DuplexAuto);
    }
    // The pages are chosen here; the printer gets them all.
    impressora.setPrintRange(QPrinter::AllPages);
    // The print dialog's "print to file" is a file like any other; a port
    // ("FILE:") is the spooler's.
    if (gravaEmArquivo(impressora.outputFileName())) {
        // A real file name sends the pages to imprimirNoArquivo(). Otherwise they are drawn for
        // the spooler.
        imprimirNoArquivo(impressora, d, o.paginas, aoIniciarPagina);
        return;
    }
    desenharPaginas(impressora, d, o.paginas, aoIniciarPagina);
}

Papel papelDaImpressora(const QPrinter& impressora)
{
    const QPageSize tamanho = impressora.pageLayout().pageSize();
    const QSizeF polegadas = tamanho.size(QPageSize::Inch);
    // The page size's name and its width and height in inches.
    return Papel{tamanho.name().toStdString(), polegadas.width(), polegadas.height()};
}

} // namespace zandoval
