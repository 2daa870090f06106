// The workbook's sheets, each written row by row into the workbook in the
// order gravarXlsx adds them.
#pragma once

#include "LivroXlsx.h"

namespace zandoval::xlsx {

// "Consumo": the header block, the run's account and the totals as numbers.
void abaConsumo(const Livro& livro, const Formatos& f, const DadosPlanilha& d);
// "Detalhe": the run's detail rows, dates as dates.
void abaDetalhe(const Livro& livro, const Formatos& f, const DadosPlanilha& d);
// "Gráfico": a bar chart of the largest totals of each unit.
void abaGrafico(const Livro& livro, const Formatos& f, const DadosPlanilha& d);
// "Estoque": each total beside its material's stock, what to buy first, with
// its chart; the sheet the workbook opens on.
void abaEstoque(const Livro& livro, const Formatos& f, const DadosPlanilha& d);

} // namespace zandoval::xlsx
