#pragma once

#include "EstoqueMaterias.h"
#include "PaginaRelatorio.h"
#include "ParamRelatorio.h"
#include "Renderizadores.h"

#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace zandoval {

// What the user chose in the output dialog.
struct OpcoesSaida
{
    enum class Destino { Preview, Impressora, Arquivo };
    Destino destino = Destino::Preview;
    std::string arquivo;
    std::size_t formato = formatoPreselecionado(); // index into formatosArquivo()
    int copias = 1;
    bool agrupar = true;
    bool duplex = false;
    // The page range, printed or saved: empty for every page.
    std::vector<int> paginas;
    // The workbook's days of cover (its stock sheet's "to buy").
    int diasCobertura = kDiasCoberturaPadrao;
    // The preview setup.
    int zoomPreview = 100; // percent
    bool previewMaximizado = true;
};

// What the system's print dialog left on the printer: copies, collate, duplex
// and the page range (all, from/to, a page list, the current page `atual`).
OpcoesSaida opcoesDaImpressora(const QPrinter& impressora, int atual = 1);

// Prints the pages `opcoes.paginas` (all when empty) on the printer as it is
// set up (paper, and the opcoes' copies, collate and duplex; a two-sided mode
// already chosen on the printer is kept), under the job title "ReportPrinter
// Report".
void imprimir(QPrinter& impressora, const DocumentoRelatorio& documento, const OpcoesSaida& opcoes,
              const std::function<void(int)>& aoIniciarPagina = {});

// The paper the printer is set to, as the page description records it.
Papel papelDaImpressora(const QPrinter& impressora);

} // namespace zandoval
