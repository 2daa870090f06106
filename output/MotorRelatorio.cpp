#include "MotorRelatorio.h"

#include "Arquivos.h"
#include "ErroNoSlot.h"
#include "FontesQt.h"
#include "GravacaoArquivo.h"
#include "Renderizadores.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

namespace zandoval {

namespace {

class CancelarGeracao : public std::exception
{
};

// The error report of the engine's own windows: a box over them.
RelatorErro relatorNaJanela(QWidget* janela)
{
    return [janela](const std::string& texto) {
        QMessageBox::critical(janela, QApplication::applicationName(),
                              QString::fromStdString(texto));
    };
}

// The engine's own dialogs keep their English texts whatever language Qt's
// standard buttons take from the user's locale.
void textosDoMotor(QDialogButtonBox* botoes)
{
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
}

// "Report Status": what the engine is doing, with a way to stop it.
class JanelaStatus : public QDialog
{
public:
    explicit JanelaStatus(QWidget* pai)
        : QDialog(pai)
    {
        setWindowTitle(QStringLiteral("Report Status"));
        setObjectName(QStringLiteral("ReportStatus"));
        auto* c = new QVBoxLayout(this);
        m_texto = new QLabel(this);
        m_texto->setMinimumWidth(240);
        auto* cancelar = new QPushButton(QStringLiteral("Cancel"), this);
        c->addWidget(m_texto);
        c->addWidget(cancelar, 0, Qt::AlignCenter);
        connect(cancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    }
    // Shows the text of the page that starts, lets the window take the
    // user's click, and stops the work when Cancel was pressed.
    void mostrar(const QString& modelo, int pagina)
    {
        QString t = modelo;
        m_texto->setText(t.replace(QStringLiteral("%p"), QString::number(pagina)));
        if (!isVisible()) {
            show();
        }
        QApplication::processEvents();
        if (m_cancelado) {
            throw CancelarGeracao();
        }
    }

private:
    QLabel* m_texto;
    bool m_cancelado = false;
};

// "Preview Setup": how the preview opens.
class DialogoPreview : public QDialog
{
public:
    DialogoPreview(QWidget* pai, int zoom, bool maximizado)
        : QDialog(pai)
    {
        setWindowTitle(QStringLiteral("Preview Setup"));
        auto* f = new QFormLayout(this);
        m_zoom = new QSpinBox(this);
        m_zoom->setObjectName(QStringLiteral("zoomPreview"));
        m_zoom->setRange(10, 400);
        m_zoom->setSuffix(QStringLiteral(" %"));
        m_zoom->setValue(zoom);
        m_maximizado = new QCheckBox(QStringLiteral("Maximized"), this);
        m_maximizado->setObjectName(QStringLiteral("previewMaximizado"));
        m_maximizado->setChecked(maximizado);
        f->addRow(QStringLiteral("Zoom"), m_zoom);
        f->addRow(m_maximizado);
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        textosDoMotor(botoes);
        f->addRow(botoes);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    int zoom() const { return m_zoom->value(); }
    bool maximizado() const { return m_maximizado->isChecked(); }

private:
    QSpinBox* m_zoom;
    QCheckBox* m_maximizado;
};

// "Output Options": destination, copies, collate, duplex, page range, printer
// setup, preview setup. It closes on OK only with a destination it can carry
// out: a file destination needs a file name, a page selection a valid list.
class DialogoSaida : public QDialog
{
public:
    DialogoSaida(QWidget* pai, QPrinter& impressora)
        : QDialog(pai)
        , m_impressora(impressora)
    {
        setWindowTitle(QStringLiteral("Output Options"));
        auto* c = new QVBoxLayout(this);
        auto* destino = new QGroupBox(QStringLiteral("Report Destination"), this);
        auto* d = new QVBoxLayout(destino);
        preview = new QRadioButton(QStringLiteral("Preview"), destino);
        impressoraRadio = new QRadioButton(QStringLiteral("Printer"), destino);
        arquivoRadio = new QRadioButton(QStringLiteral("File"), destino);
        preview->setChecked(true);
        formato = new QComboBox(destino);
        for (const auto& f : formatosArquivo()) {
            formato->addItem(QString::fromStdString(f.nome));
        }
        formato->setCurrentIndex(static_cast<int>(formatoPreselecionado()));
        arquivo = new QLineEdit(destino);
        arquivo->setObjectName(QStringLiteral("arquivo"));
        auto* procurar = new QPushButton(QStringLiteral("..."), destino);
        auto* linhaArquivo = new QHBoxLayout;
        linhaArquivo->addWidget(arquivo);
        linhaArquivo->addWidget(procurar);
        d->addWidget(preview);
        d->addWidget(impressoraRadio);
        d->addWidget(arquivoRadio);
        d->addWidget(formato);
        d->addLayout(linhaArquivo);
        c->addWidget(destino);

        auto* copiasGrupo = new QGroupBox(QStringLiteral("Copies"), this);
        auto* f = new QFormLayout(copiasGrupo);
        copias = new QSpinBox(copiasGrupo);
        copias->setRange(1, 999);
        agrupar = new QCheckBox(QStringLiteral("Collate"), copiasGrupo);
        agrupar->setChecked(true);
        duplex = new QCheckBox(QStringLiteral("Duplex"), copiasGrupo);
        f->addRow(QStringLiteral("Number of copies"), copias);
        f->addRow(agrupar);
        f->addRow(duplex);
        c->addWidget(copiasGrupo);

        auto* faixaGrupo = new QGroupBox(QStringLiteral("Page Range"), this);
        auto* g = new QGridLayout(faixaGrupo);
        todas = new QRadioButton(QStringLiteral("All"), faixaGrupo);
        paginas = new QRadioButton(QStringLiteral("Pages"), faixaGrupo);
        selecao = new QRadioButton(QStringLiteral("Selection"), faixaGrupo);
        todas->setChecked(true);
        de = new QSpinBox(faixaGrupo);
        ate = new QSpinBox(faixaGrupo);
        de->setRange(1, 9999);
        ate->setRange(1, 9999);
        ate->setValue(9999);
        lista = new QLineEdit(faixaGrupo);
        lista->setObjectName(QStringLiteral("selecao"));
        lista->setPlaceholderText(QStringLiteral("1,3-5"));
        g->addWidget(todas, 0, 0);
        g->addWidget(paginas, 1, 0);
        g->addWidget(de, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("to"), faixaGrupo), 1, 2);
        g->addWidget(ate, 1, 3);
        g->addWidget(selecao, 2, 0);
        g->addWidget(lista, 2, 1, 1, 3);
        c->addWidget(faixaGrupo);
        connect(lista, &QLineEdit::textEdited, this, [this] { selecao->setChecked(true); });

        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        textosDoMotor(botoes);
        auto* setup = botoes->addButton(QStringLiteral("Setup"), QDialogButtonBox::ActionRole);
        auto* setupPreview =
            botoes->addButton(QStringLiteral("Preview Setup"), QDialogButtonBox::ActionRole);
        c->addWidget(botoes);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(setup, &QPushButton::clicked, this, [this] {
            QPrintDialog dialogo(&m_impressora, this);
            dialogo.exec();
        });
        connect(setupPreview, &QPushButton::clicked, this, [this] {
            DialogoPreview dialogo(this, m_zoomPreview, m_previewMaximizado);
            if (dialogo.exec() == QDialog::Accepted) {
                m_zoomPreview = dialogo.zoom();
                m_previewMaximizado = dialogo.maximizado();
            }
        });
        connect(procurar, &QPushButton::clicked, this, [this] {
            QString filtro =
                this->filtro(formatosArquivo()[static_cast<std::size_t>(formato->currentIndex())]);
            const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("File"),
                                                              arquivo->text(), filtros(), &filtro);
            if (!nome.isEmpty()) {
                arquivo->setText(nome);
                arquivoRadio->setChecked(true);
                // The format of the filter chosen there.
                const auto i = filtros().split(QStringLiteral(";;")).indexOf(filtro);
                // (every format is offered here, in the table's order)
                if (i >= 0) {
                    formato->setCurrentIndex(static_cast<int>(i));
                }
            }
        });
    }

    // The file dialog's filters; without the run's data (a listing opened from
    // a file), only the formats of the pages.
    static QString filtros(bool comDados = true)
    {
        QStringList f;
        for (const auto& x : formatosArquivo()) {
            if (x.precisaDados && !comDados) {
                continue;
            }
            f << filtro(x);
        }
        return f.join(QStringLiteral(";;"));
    }
    static QString filtro(const FormatoArquivo& f)
    {
        return QString::fromStdString(f.nome + " (" + f.padrao + ")").replace(';', ' ');
    }
    // The format of a filter; the preselected one for a filter of none.
    static const FormatoArquivo& formatoDoFiltro(const QString& escolhido)
    {
        for (const auto& f : formatosArquivo()) {
            if (filtro(f) == escolhido) {
                return f;
            }
        }
        return formatosArquivo()[formatoPreselecionado()];
    }

    void accept() override
    {
        if (arquivoRadio->isChecked() &&
            QFileInfo(arquivo->text()).fileName().trimmed().isEmpty()) {
            recusar(QStringLiteral("Informe o nome do arquivo em que o relatório será salvo."),
                    arquivo);
            return;
        }
        if (paginas->isChecked() && de->value() > ate->value()) {
            recusar(QStringLiteral("A página inicial (%1) é maior que a final (%2).")
                        .arg(de->value())
                        .arg(ate->value()),
                    de);
            return;
        }
        if (arquivoRadio->isChecked()) {
            // A folder that is not there is said now, with the choices still
            // open: the report is not generated for a file that cannot be.
            const auto& f = formatosArquivo()[static_cast<std::size_t>(formato->currentIndex())];
            const std::filesystem::path destino =
                caminhoUtf8(nomeComExtensao(arquivo->text().trimmed().toStdString(), f));
            const std::filesystem::path pasta =
                destino.has_parent_path() ? destino.parent_path() : std::filesystem::path(".");
            std::error_code ec;
            if (!std::filesystem::is_directory(pasta, ec)) {
                recusar(QString::fromStdString(
                            mensagemGravacao(destino, MotivoGravacao::PastaInexistente)),
                        arquivo);
                return;
            }
        }
        if (selecao->isChecked() && !lerFolhas(lista->text().toStdString())) {
            recusar(QStringLiteral("Lista de páginas inválida: \"%1\".\rInforme páginas e "
                                   "intervalos separados por vírgula, como 1,3-5.")
                        .arg(lista->text()),
                    lista);
            return;
        }
        QDialog::accept();
    }

    OpcoesSaida opcoes() const
    {
        OpcoesSaida o;
        o.destino = preview->isChecked()           ? OpcoesSaida::Destino::Preview
                    : impressoraRadio->isChecked() ? OpcoesSaida::Destino::Impressora
                                                   : OpcoesSaida::Destino::Arquivo;
        o.arquivo = arquivo->text().trimmed().toStdString();
        o.formato = static_cast<std::size_t>(formato->currentIndex());
        o.copias = copias->value();
        o.agrupar = agrupar->isChecked();
        o.duplex = duplex->isChecked();
        if (paginas->isChecked()) {
            for (int n = de->value(); n <= ate->value(); ++n) {
                o.folhas.push_back(n);
            }
        } else if (selecao->isChecked()) {
            o.folhas = lerFolhas(lista->text().toStdString()).value_or(std::vector<int>{});
        }
        o.zoomPreview = m_zoomPreview;
        o.previewMaximizado = m_previewMaximizado;
        return o;
    }

    QRadioButton* preview;
    QRadioButton* impressoraRadio;
    QRadioButton* arquivoRadio;
    QComboBox* formato;
    QLineEdit* arquivo;
    QSpinBox* copias;
    QCheckBox* agrupar;
    QCheckBox* duplex;
    QRadioButton* todas;
    QRadioButton* paginas;
    QRadioButton* selecao;
    QSpinBox* de;
    QSpinBox* ate;
    QLineEdit* lista;

private:
    // A message over the dialog, which stays open on the field to correct.
    void recusar(const QString& texto, QWidget* campo)
    {
        QMessageBox::warning(this, QApplication::applicationName(), texto);
        campo->setFocus();
    }

    QPrinter& m_impressora;
    int m_zoomPreview = 100;
    bool m_previewMaximizado = true;
};

// "Report Preview": modal, maximized, at 100 %, with page navigation, zoom,
// printing and saving in the registered formats. It replays the generated
// page description; nothing is generated again.
class JanelaPreview : public QDialog
{
public:
    JanelaPreview(QWidget* pai, QPrinter& impressora, ResultadoRelatorio resultado,
                  double zoom = 1.0)
        : QDialog(pai)
        , m_impressora(impressora)
        , m_resultado(std::move(resultado))
    {
        setWindowTitle(QStringLiteral("Report Preview"));
        auto* c = new QVBoxLayout(this);
        auto* barra = new QToolBar(this);
        m_widget = new QPrintPreviewWidget(&m_impressora, this);
        m_pagina = new QLabel(this);
        c->addWidget(barra);
        c->addWidget(m_widget, 1);
        connect(m_widget, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
            executarNoSlot(relatorNaJanela(this),
                           [&] { desenharPaginas(*p, m_resultado.documento); });
        });
        connect(m_widget, &QPrintPreviewWidget::previewChanged, this, [this] { atualizar(); });
        barra->addAction(QStringLiteral("|<"), this, [this] { ir(1); });
        barra->addAction(QStringLiteral("<"), this, [this] { ir(m_widget->currentPage() - 1); });
        barra->addWidget(m_pagina);
        barra->addAction(QStringLiteral(">"), this, [this] { ir(m_widget->currentPage() + 1); });
        barra->addAction(QStringLiteral(">|"), this, [this] { ir(m_widget->pageCount()); });
        barra->addSeparator();
        barra->addAction(QStringLiteral("Zoom +"), this, [this] { m_widget->zoomIn(); });
        barra->addAction(QStringLiteral("Zoom -"), this, [this] { m_widget->zoomOut(); });
        barra->addAction(QStringLiteral("100 %"), this, [this] { m_widget->setZoomFactor(1.0); });
        barra->addAction(QStringLiteral("Page Width"), this, [this] { m_widget->fitToWidth(); });
        barra->addSeparator();
        auto* imprimirAcao = barra->addAction(QStringLiteral("Print"), this, [this] {
            executarNoSlot(relatorNaJanela(this), [&] {
                QPrintDialog dialogo(&m_impressora, this);
                dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
                dialogo.setMinMax(1, std::max(1, m_widget->pageCount()));
                if (dialogo.exec() == QDialog::Accepted) {
                    // What the dialog chose: page range, copies, collate, duplex.
                    imprimir(m_impressora, m_resultado.documento,
                             opcoesDaImpressora(m_impressora, m_widget->currentPage()));
                }
            });
        });
        imprimirAcao->setObjectName(QStringLiteral("imprimir"));
        // A report saved as a snapshot opens again in the same window.
        barra->addAction(QStringLiteral("Open"), this, [this] {
            const QString nome =
                QFileDialog::getOpenFileName(this, QStringLiteral("Open"), {},
                                             QStringLiteral("Rave Snapshot File (NDR) (*.ndr)"));
            if (!nome.isEmpty()) {
                executarNoSlot(relatorNaJanela(this), [&] { abrir(nome.toStdString()); });
            }
        });
        barra->addAction(QStringLiteral("Save"), this, [this] {
            const bool comDados = m_resultado.temDados();
            QString filtro = DialogoSaida::filtro(formatosArquivo()[formatoPreselecionado()]);
            const QString nome = QFileDialog::getSaveFileName(
                this, QStringLiteral("Save"), {}, DialogoSaida::filtros(comDados), &filtro);
            if (!nome.isEmpty()) {
                executarNoSlot(relatorNaJanela(this), [&] {
                    // The format of the filter chosen, by the output dialog's rule.
                    const auto& f = DialogoSaida::formatoDoFiltro(filtro);
                    salvarNoFormato(m_resultado, nome.toStdString(), f);
                });
            }
        });
        m_widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_widget->setZoomFactor(zoom);
        m_widget->updatePreview();
        atualizar();
    }
    QPrintPreviewWidget* widget() const { return m_widget; }

    void abrir(const std::string& caminho)
    {
        const std::string conteudo = lerArquivo(caminhoUtf8(caminho));
        // A listing opened from a file is its pages only.
        m_resultado = ResultadoRelatorio{};
        m_resultado.documento = DocumentoRelatorio::desserializar(conteudo);
        m_widget->updatePreview();
        ir(1);
    }

private:
    void ir(int pagina)
    {
        m_widget->setCurrentPage(std::clamp(pagina, 1, std::max(1, m_widget->pageCount())));
        atualizar();
    }
    void atualizar()
    {
        m_pagina->setText(
            QStringLiteral(" %1 / %2 ").arg(m_widget->currentPage()).arg(m_widget->pageCount()));
    }

    QPrinter& m_impressora;
    ResultadoRelatorio m_resultado;
    QPrintPreviewWidget* m_widget;
    QLabel* m_pagina;
};

} // namespace

OpcoesSaida opcoesDaImpressora(const QPrinter& impressora, int atual)
{
    OpcoesSaida o;
    o.destino = OpcoesSaida::Destino::Impressora;
    o.copias = impressora.copyCount();
    o.agrupar = impressora.collateCopies();
    o.duplex = impressora.duplex() != QPrinter::DuplexNone;
    switch (impressora.printRange()) {
    case QPrinter::PageRange:
        for (const auto& faixa : impressora.pageRanges().toRangeList()) {
            for (int n = faixa.from; n <= faixa.to; ++n) {
                o.folhas.push_back(n);
            }
        }
        break;
    case QPrinter::CurrentPage:
        o.folhas.push_back(atual);
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    return o;
}

void imprimir(QPrinter& impressora, const DocumentoRelatorio& d, const OpcoesSaida& o,
              const std::function<void(int)>& folha)
{
    impressora.setDocName(QStringLiteral("ReportPrinter Report"));
    impressora.setCopyCount(o.copias);
    impressora.setCollateCopies(o.agrupar);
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
        imprimirNoArquivo(impressora, d, o.folhas, folha);
        return;
    }
    desenharPaginas(impressora, d, o.folhas, folha);
}

Papel papelDaImpressora(const QPrinter& impressora)
{
    const QPageSize tamanho = impressora.pageLayout().pageSize();
    const QSizeF polegadas = tamanho.size(QPageSize::Inch);
    return Papel{tamanho.name().toStdString(), polegadas.width(), polegadas.height()};
}

void abrirPreview(QWidget* janela, const DocumentoRelatorio& documento)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setFullPage(true);
    ResultadoRelatorio resultado;
    resultado.documento = documento;
    JanelaPreview preview(janela, impressora, std::move(resultado));
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

void ExecuteReport(QWidget* janela, const std::string& papel,
                   const std::function<DocumentoRelatorio(const Folha&)>& gerar)
{
    ExecuteReport(janela, papel, [&](const Folha& folha) {
        ResultadoRelatorio r;
        r.documento = gerar(folha);
        return r;
    });
}

void ExecuteReport(QWidget* janela, const ResultadoRelatorio& resultado)
{
    ExecuteReport(janela, resultado.solicitacao.layout.papel, [&](const Folha& folha) {
        ResultadoRelatorio r = resultado;
        if (r.gerarPaginas) {
            r.documento = r.gerarPaginas(folha);
        }
        return r;
    });
}

void ExecuteReport(QWidget* janela, const std::string& papel,
                   const std::function<ResultadoRelatorio(const Folha&)>& gerar)
{
    QPrinter impressora(QPrinter::HighResolution);
    // Margins 0.5 inch left and top and 0.25 bottom are laid out in the page
    // description; the printer draws from the paper's corner.
    impressora.setFullPage(true);
    // The paper by name, on the current printer's list (on the program's
    // papers where there is no printer).
    const QPrinterInfo atual = QPrinterInfo::printerInfo(impressora.printerName());
    std::vector<std::string> nomes;
    std::vector<QPageSize> tamanhos;
    if (!atual.isNull()) {
        const QList<QPageSize> suportados = atual.supportedPageSizes();
        tamanhos.assign(suportados.begin(), suportados.end());
    }
    if (tamanhos.empty()) {
        for (const auto& p : papeis()) {
            tamanhos.emplace_back(QSizeF(p.larguraPolegadas, p.alturaPolegadas), QPageSize::Inch,
                                  QString::fromStdString(p.nome), QPageSize::FuzzyMatch);
        }
    }
    for (const auto& t : tamanhos) {
        nomes.push_back(t.name().toStdString());
    }
    if (const auto i = escolherPapel(nomes, papel)) {
        impressora.setPageSize(tamanhos[*i]);
    }
    impressora.setCopyCount(1);

    DialogoSaida dialogo(janela, impressora);
    // A file that cannot be written is a message, and the dialog opens again
    // with the choices as they were: the report is not lost.
    for (bool deNovo = true; deNovo;) {
        deNovo = false;
        if (dialogo.exec() != QDialog::Accepted) {
            return;
        }
        const OpcoesSaida o = dialogo.opcoes();

        JanelaStatus status(janela);
        try {
            ResultadoRelatorio resultado =
                gerar([&](int n) { status.mostrar(QStringLiteral("Generating page %p"), n); });
            // Every output on the printer's paper: the one taken by name, or the
            // one chosen in the printer setup.
            const Papel folhaDaImpressora = papelDaImpressora(impressora);
            DocumentoRelatorio& documento = resultado.documento;
            documento.papel = folhaDaImpressora.nome;
            documento.larguraPolegadas = folhaDaImpressora.larguraPolegadas;
            documento.alturaPolegadas = folhaDaImpressora.alturaPolegadas;
            switch (o.destino) {
            case OpcoesSaida::Destino::Preview: {
                status.hide();
                JanelaPreview preview(janela, impressora, resultado, o.zoomPreview / 100.0);
                if (o.previewMaximizado) {
                    preview.setWindowState(Qt::WindowMaximized);
                }
                preview.exec();
                break;
            }
            case OpcoesSaida::Destino::Impressora:
                imprimir(impressora, documento, o,
                         [&](int n) { status.mostrar(QStringLiteral("Printing page %p"), n); });
                break;
            case OpcoesSaida::Destino::Arquivo: {
                status.hide();
                const auto& f = formatosArquivo()[o.formato];
                documento = selecionarFolhas(documento, o.folhas);
                salvarNoFormato(resultado, o.arquivo, f);
                break;
            }
            }
        } catch (const CancelarGeracao&) {
            // The status window's cancel: nothing is output.
        } catch (const ErroGravacaoArquivo& e) {
            // A file, or the printer's "print to file", that could not be written.
            status.hide();
            QMessageBox::warning(janela, QApplication::applicationName(),
                                 QString::fromStdString(e.what()));
            deNovo = true;
        }
    }
}

} // namespace zandoval
