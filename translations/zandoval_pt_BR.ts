<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>DialogoPreview</name>
    <message>
        <source>Preview Setup</source>
        <translation>Configurar visualização</translation>
    </message>
    <message>
        <source>Maximized</source>
        <translation>Maximizada</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
</context>
<context>
    <name>DialogoSaida</name>
    <message>
        <source>Output Options</source>
        <translation>Opções de saída</translation>
    </message>
    <message>
        <source>Report Destination</source>
        <translation>Destino do relatório</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Visualizar na tela</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Impressora</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>Cópias</translation>
    </message>
    <message>
        <source>Collate</source>
        <translation>Agrupar</translation>
    </message>
    <message>
        <source>Duplex</source>
        <translation>Frente e verso</translation>
    </message>
    <message>
        <source>Number of copies</source>
        <translation>Número de cópias</translation>
    </message>
    <message>
        <source>Page Range</source>
        <translation>Intervalo de páginas</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Seleção</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Configurar impressora</translation>
    </message>
    <message>
        <source>Preview Setup</source>
        <translation>Configurar visualização</translation>
    </message>
    <message>
        <source>Save the report as</source>
        <translation>Salvar o relatório como</translation>
    </message>
</context>
<context>
    <name>FormatoArquivo</name>
    <message>
        <source>Rave Snapshot File (NDR)</source>
        <translation>Relatório para abrir de novo (NDR)</translation>
    </message>
    <message>
        <source>Native Printer Output (PRN)</source>
        <translation>Saída da impressora (PRN)</translation>
    </message>
    <message>
        <source>Adobe Acrobat (PDF)</source>
        <translation>Documento PDF (PDF)</translation>
    </message>
    <message>
        <source>Web Page (HTML)</source>
        <translation>Página da web (HTML)</translation>
    </message>
    <message>
        <source>Plain Text (TXT)</source>
        <translation>Texto simples (TXT)</translation>
    </message>
    <message>
        <source>Rich Text Format (RTF)</source>
        <translation>Documento RTF (RTF)</translation>
    </message>
    <message>
        <source>Planilha Excel (XLSX)</source>
        <translation>Planilha Excel (XLSX)</translation>
    </message>
    <message>
        <source>CSV (Excel)</source>
        <translation>CSV (Excel)</translation>
    </message>
</context>
<context>
    <name>JanelaPreview</name>
    <message>
        <source>Report Preview</source>
        <translation>Visualização do relatório</translation>
    </message>
    <message>
        <source>Zoom +</source>
        <translation>Zoom +</translation>
    </message>
    <message>
        <source>Zoom -</source>
        <translation>Zoom -</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>Largura da página</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open a report</source>
        <translation>Abrir um relatório</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Save the report as</source>
        <translation>Salvar o relatório como</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>não encontrado</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Próximo</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Localizar:</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamanho real</translation>
    </message>
</context>
<context>
    <name>JanelaStatus</name>
    <message>
        <source>Report Status</source>
        <translation>Andamento do relatório</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Generating page %p</source>
        <translation>Gerando a página %p</translation>
    </message>
    <message>
        <source>Printing page %p</source>
        <translation>Imprimindo a página %p</translation>
    </message>
    <message>
        <source>Writing the workbook</source>
        <translation>Gravando a planilha</translation>
    </message>
</context>
<context>
    <name>MotorRelatorio</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>File saved to %1</source>
        <translation>Arquivo gravado em %1</translation>
    </message>
</context>
<context>
    <!-- Qt's own file chooser names a file's type under this context, which
         Qt's pt_BR catalogue lacks. -->
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Drive</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>File Folder</source>
        <translation>Pasta de arquivos</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Atalho</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Atalho</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
</context>
</TS>
