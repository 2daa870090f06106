#!/usr/bin/env python3
r"""Reads a spreadsheet file back the way a spreadsheet program would, for the tests.

  ler_planilha.py xlsx FILE   the cells (openpyxl), the columns' widths and the charts (the
                              chart parts of the zip)
  ler_planilha.py csv FILE    the records of a CSV in Excel's Brazilian dialect
  ler_planilha.py papel FILE  each sheet's page setup: its name, paper code and orientation
  ler_planilha.py impressao FILE
                              the sheet the file opens on; each sheet's print setup (fit to
                              page, pages wide and tall, rows repeated, orientation), the
                              columns whose cells below the repeated rows wrap their text,
                              the first cell below and right of the frozen panes and the
                              range of the autofilter
  ler_planilha.py partes FILE PREFIX...
                              the parts of the zip whose names start with a PREFIX, in
                              name order: the name on a line, then the part as stored

One record per line, fields separated by U+001F. Inside a field a backslash, a line feed,
a carriage return and U+001F are written \\, \n, \r and \u, so a cell holding them
stays one field of one record. Errors go to standard error, never among the records.
"""
import csv
import posixpath
import sys
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
from openpyxl.utils.cell import get_column_letter, range_boundaries

SEP = "\x1f"
NS = {
    "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "pr": "http://schemas.openxmlformats.org/package/2006/relationships",
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
}


ESCAPES = str.maketrans({"\\": "\\\\", "\n": "\\n", "\r": "\\r", SEP: "\\u"})


def out(*fields):
    sys.stdout.write(SEP.join(str(f).translate(ESCAPES) for f in fields) + "\n")


def valor(v):
    if hasattr(v, "date"):
        return v.date().isoformat()
    return repr(v) if isinstance(v, float) else str(v)


def celulas(wb):
    out("folhas", *wb.sheetnames)
    for ws in wb.worksheets:
        for dimensao in ws.column_dimensions.values():
            if dimensao.min is None:
                continue
            for coluna in range(dimensao.min, dimensao.max + 1):
                out("largura", ws.title, get_column_letter(coluna), repr(float(dimensao.width)),
                    bool(dimensao.hidden))
        for faixa in ws.conditional_formatting:
            for regra in faixa.rules:
                out("condicional", ws.title, str(faixa.sqref), regra.type, *regra.formula)
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None:
                    out("celula", ws.title, c.coordinate, type(c.value).__name__, valor(c.value),
                        c.number_format)


def rels(z, parte):
    pasta, nome = posixpath.split(parte)
    caminho = posixpath.join(pasta, "_rels", nome + ".rels")
    if caminho not in z.namelist():
        return {}
    raiz = ET.fromstring(z.read(caminho))
    return {r.get("Id"): posixpath.normpath(posixpath.join(pasta, r.get("Target")))
            for r in raiz.findall("pr:Relationship", NS)}


def textos(elemento):
    return "".join(t.text or "" for t in elemento.iter("{%s}t" % NS["a"]))


def intervalo(wb, formula):
    folha, ref = formula.rsplit("!", 1)
    folha = folha.strip("'").replace("''", "'")
    min_col, min_row, max_col, max_row = range_boundaries(ref.replace("$", ""))
    ws = wb[folha]
    return folha, [ws.cell(row=r, column=c).value
                   for r in range(min_row, max_row + 1) for c in range(min_col, max_col + 1)]


def graficos(z, wb):
    livro = ET.fromstring(z.read("xl/workbook.xml"))
    alvos = rels(z, "xl/workbook.xml")
    for folha in livro.find("m:sheets", NS):
        nome = folha.get("name")
        parte = alvos[folha.get("{%s}id" % NS["r"])]
        for desenho in rels(z, parte).values():
            if "/drawings/" not in desenho:
                continue
            for grafico in sorted(rels(z, desenho).values()):
                raiz = ET.fromstring(z.read(grafico))
                out("grafico", grafico, "folha", nome)
                tipos = [e.tag.split("}")[1] for e in raiz.find("c:chart/c:plotArea", NS)
                         if e.tag.endswith("Chart")]
                out("grafico", grafico, "tipo", *tipos)
                titulo = raiz.find("c:chart/c:title", NS)
                out("grafico", grafico, "titulo", textos(titulo) if titulo is not None else "")
                for eixo in raiz.findall("c:chart/c:plotArea/c:valAx", NS):
                    t = eixo.find("c:title", NS)
                    out("grafico", grafico, "eixo", textos(t) if t is not None else "")
                    f = eixo.find("c:numFmt", NS)
                    out("grafico", grafico, "formato_eixo", f.get("formatCode") if f is not None else "")
                for f in raiz.findall("c:chart/c:plotArea//c:ser/c:dLbls/c:numFmt", NS):
                    out("grafico", grafico, "formato_rotulos", f.get("formatCode"))
                for serie in raiz.iter("{%s}ser" % NS["c"]):
                    cat = serie.find("c:cat//c:f", NS).text
                    val = serie.find("c:val//c:f", NS).text
                    folha_c, nomes = intervalo(wb, cat)
                    folha_v, valores = intervalo(wb, val)
                    out("grafico", grafico, "serie", folha_c, folha_v)
                    rotulo = serie.find("c:tx//c:v", NS)
                    out("grafico", grafico, "faixas", cat, val,
                        rotulo.text if rotulo is not None else "")
                    for n, v in zip(nomes, valores):
                        out("grafico", grafico, "barra", n, valor(v))


def main():
    sys.stdout.reconfigure(encoding="utf-8", newline="\n")
    modo, arquivo = sys.argv[1], sys.argv[2]
    if modo == "partes":
        with zipfile.ZipFile(arquivo) as z:
            for nome in sorted(z.namelist()):
                if any(nome.startswith(p) for p in sys.argv[3:]):
                    sys.stdout.write(nome + "\n")
                    sys.stdout.flush()
                    sys.stdout.buffer.write(z.read(nome) + b"\n")
                    sys.stdout.buffer.flush()
        return
    if modo == "csv":
        with open(arquivo, encoding="utf-8-sig", newline="") as f:
            for registro in csv.reader(f, delimiter=";"):
                out("registro", *registro)
        return
    wb = openpyxl.load_workbook(arquivo)
    if modo == "papel":
        for ws in wb.worksheets:
            out("papel", ws.title, ws.page_setup.paperSize, ws.page_setup.orientation)
        return
    if modo == "impressao":
        out("ativa", wb.active.title)
        for ws in wb.worksheets:
            ajuste = ws.sheet_properties.pageSetUpPr
            titulos = ws.print_title_rows or ""
            depois = int(titulos.split(":")[-1].strip("$")) if titulos else 0
            quebram = sorted({c.column_letter for row in ws.iter_rows(min_row=depois + 1)
                              for c in row if c.value is not None and c.alignment.wrap_text})
            # An absent fitToWidth or fitToHeight is the format's default, 1.
            largura, altura = ws.page_setup.fitToWidth, ws.page_setup.fitToHeight
            out("impressao", ws.title, bool(ajuste is not None and ajuste.fitToPage),
                1 if largura is None else largura, 1 if altura is None else altura, titulos,
                ws.page_setup.orientation, "".join(quebram), ws.freeze_panes or "",
                ws.auto_filter.ref or "")
        return
    celulas(wb)
    with zipfile.ZipFile(arquivo) as z:
        graficos(z, wb)


main()
