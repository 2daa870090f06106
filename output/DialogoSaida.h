#pragma once

#include "Arquivos.h"
#include "ComumMotor.h"
#include "ConfiguracoesPrograma.h"
#include "DialogoPreview.h"
#include "EstoqueMaterias.h"
#include "GravacaoArquivo.h"
#include "Impressao.h"
#include "NomePrograma.h"
#include "Renderizadores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStringLiteral>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

namespace zandoval::motor {

// The days of cover of the workbook's stock sheet, kept with the program's
// settings.
inline constexpr const char* kChaveDiasCobertura = "planilha/diasCobertura";

// The folder and the format of the file the output dialog wrote last.
inline constexpr const char* kChavePastaSaida = "saida/pasta";
inline constexpr const char* kChaveFormatoSaida = "saida/formato";

// The format the output dialog chose last on this workstation (by its
// extension); the preselected one where it has none.
inline std::size_t formatoLembrado()
{
    const QString ext =
        configuracoesDoPrograma().value(QLatin1String(kChaveFormatoSaida)).toString();
    const auto& f = formatosArquivo();
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (QString::fromStdString(f[i].extensao) == ext) {
            return i;
        }
    }
    return formatoPreselecionado();
}

// Where the file chooser opens: the folder of the file written last, while it
// is there; else the user's documents (or home, without a documents folder).
inline QString pastaDeSaida()
{
    const QString pasta =
        configuracoesDoPrograma().value(QLatin1String(kChavePastaSaida)).toString();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) {
        return pasta;
    }
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

// Keeps the folder of `arquivo`, just written, for the next file chooser.
inline void lembrarPastaDeSaida(const QString& arquivo)
{
    configuracoesDoPrograma().setValue(QLatin1String(kChavePastaSaida),
                                       QFileInfo(arquivo).absolutePath());
}

// The days of cover the workstation used last; the default where it has none
// (or one no longer valid).
inline int diasCoberturaGuardados()
{
    const QString t =
        configuracoesDoPrograma().value(QLatin1String(kChaveDiasCobertura)).toString();
    return lerDiasCobertura(t.toStdString()).value_or(kDiasCoberturaPadrao);
}

// "Output Options": destination, copies, collate, duplex, page range, printer
// setup, preview setup. It closes on OK only with a destination it can carry
// out: a file destination needs a file name, a page selection a valid list.
class DialogoSaida : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(DialogoSaida)

public:
    DialogoSaida(QWidget* pai, QPrinter& impressora)
        : QDialog(pai)
        , m_impressora(impressora)
    {
        setWindowTitle(tr("Output Options"));
        auto* c = new QVBoxLayout(this);
        auto* destino = new QGroupBox(tr("Report Destination"), this);
        auto* d = new QVBoxLayout(destino);
        preview = new QRadioButton(tr("Preview"), destino);
        impressoraRadio = new QRadioButton(tr("Printer"), destino);
        arquivoRadio = new QRadioButton(tr("File"), destino);
        preview->setChecked(true);
        formato = new QComboBox(destino);
        for (const auto& f : formatosArquivo()) {
            formato->addItem(nomeMostrado(f));
        }
        formato->setCurrentIndex(static_cast<int>(formatoLembrado()));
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
        // The workbook's stock sheet: what to buy.
        auto* linhaCobertura = new QHBoxLayout;
        rotuloCobertura =
            new QLabel(QStringLiteral("Comprar abaixo de (dias de cobertura):"), destino);
        diasCobertura = new QLineEdit(QString::number(diasCoberturaGuardados()), destino);
        diasCobertura->setObjectName(QStringLiteral("diasCobertura"));
        diasCobertura->setMaximumWidth(80);
        rotuloCobertura->setBuddy(diasCobertura);
        linhaCobertura->addWidget(rotuloCobertura);
        linhaCobertura->addWidget(diasCobertura);
        linhaCobertura->addStretch();
        d->addLayout(linhaCobertura);
        c->addWidget(destino);
        connect(formato, &QComboBox::currentIndexChanged, this, [this] { mostrarCobertura(); });
        mostrarCobertura();

        auto* copiasGrupo = new QGroupBox(tr("Copies"), this);
        auto* f = new QFormLayout(copiasGrupo);
        copias = new QSpinBox(copiasGrupo);
        copias->setRange(1, 999);
        agrupar = new QCheckBox(tr("Collate"), copiasGrupo);
        agrupar->setChecked(true);
        duplex = new QCheckBox(tr("Duplex"), copiasGrupo);
        f->addRow(tr("Number of copies"), copias);
        f->addRow(agrupar);
        f->addRow(duplex);
        c->addWidget(copiasGrupo);

        auto* faixaGrupo = new QGroupBox(tr("Page Range"), this);
        auto* g = new QGridLayout(faixaGrupo);
        todas = new QRadioButton(tr("All"), faixaGrupo);
        paginas = new QRadioButton(tr("Pages"), faixaGrupo);
        selecao = new QRadioButton(tr("Selection"), faixaGrupo);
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
        g->addWidget(new QLabel(tr("to"), faixaGrupo), 1, 2);
        g->addWidget(ate, 1, 3);
        g->addWidget(selecao, 2, 0);
        g->addWidget(lista, 2, 1, 1, 3);
        c->addWidget(faixaGrupo);
        connect(lista, &QLineEdit::textEdited, this, [this] { selecao->setChecked(true); });

        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        textosDoMotor(botoes);
        auto* setup = botoes->addButton(tr("Setup"), QDialogButtonBox::ActionRole);
        auto* setupPreview = botoes->addButton(tr("Preview Setup"), QDialogButtonBox::ActionRole);
        c->addWidget(botoes);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(setup, &QPushButton::clicked, this, [this] {
        // The printer and its settings, chosen here and printed later:
        // titled and answered as a setup, not as printing now. Windows's
        // own print dialog can be neither retitled nor answered with
        // anything but "Imprimir": there its page setup, which chooses the
        // printer too ("Impressora...") and is answered with "OK".
#ifdef Q_OS_WIN
            QPageSetupDialog dialogo(&m_impressora, this);
#else
            QPrintDialog dialogo(&m_impressora, this);
#endif
            dialogo.setWindowTitle(tr("Setup"));
            if (auto* caixa = dialogo.findChild<QDialogButtonBox*>()) {
                if (QPushButton* ok = caixa->button(QDialogButtonBox::Ok)) {
                    ok->setText(tr("OK"));
                }
            }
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
            const auto& escolhido =
                formatosArquivo()[static_cast<std::size_t>(formato->currentIndex())];
            QString filtro = this->filtro(escolhido);
            // The name typed; else the request's, in the last folder used.
            QString inicial = arquivo->text().trimmed();
            if (inicial.isEmpty()) {
                inicial = pastaDeSaida();
                if (!m_nomeProposto.isEmpty()) {
                    inicial += QLatin1Char('/') + m_nomeProposto + QLatin1Char('.') +
                               QString::fromStdString(escolhido.extensao);
                }
            }
            const QString nome = QFileDialog::getSaveFileName(this, tr("Save the report as"),
                                                              inicial, filtros(), &filtro);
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
        QString padrao = QString::fromStdString(f.padrao);
        return nomeMostrado(f) + QStringLiteral(" (") +
               padrao.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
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
        // A name without a folder goes where the file chooser opens, not
        // where the program happens to run.
        if (arquivoRadio->isChecked() && !arquivo->text().trimmed().isEmpty() &&
            QFileInfo(arquivo->text().trimmed()).isRelative()) {
            arquivo->setText(QDir(pastaDeSaida()).filePath(arquivo->text().trimmed()));
        }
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
        if (coberturaNaSaida() &&
            !lerDiasCobertura(diasCobertura->text().trimmed().toStdString())) {
            recusar(QStringLiteral("Número de dias de cobertura inválido: \"%1\" (%2).")
                        .arg(diasCobertura->text(), QString::fromUtf8(kDiasCoberturaComoUsar)),
                    diasCobertura);
            return;
        }
        if (selecao->isChecked() && !lerPaginas(lista->text().toStdString())) {
            recusar(QStringLiteral("Lista de páginas inválida: \"%1\".\rInforme páginas e "
                                   "intervalos separados por vírgula, como 1,3-5.")
                        .arg(lista->text()),
                    lista);
            return;
        }
        // The next report of this workstation starts from them.
        QSettings configuracoes = configuracoesDoPrograma();
        if (coberturaNaSaida()) {
            configuracoes.setValue(QLatin1String(kChaveDiasCobertura),
                                   diasCobertura->text().trimmed());
        }
        const auto& f = formatosArquivo()[static_cast<std::size_t>(formato->currentIndex())];
        configuracoes.setValue(QLatin1String(kChaveFormatoSaida),
                               QString::fromStdString(f.extensao));
        if (arquivoRadio->isChecked()) {
            lembrarPastaDeSaida(arquivo->text().trimmed());
        }
        QDialog::accept();
    }

    // The name the file chooser proposes, without extension
    // ("consumo-2008-03-11222333000181"); none by default.
    void proporNome(const QString& nome)
    {
        m_nomeProposto = nome;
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
                o.paginas.push_back(n);
            }
        } else if (selecao->isChecked()) {
            o.paginas = lerPaginas(lista->text().toStdString()).value_or(std::vector<int>{});
        }
        o.diasCobertura = lerDiasCobertura(diasCobertura->text().trimmed().toStdString())
                              .value_or(diasCoberturaGuardados());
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
    QLabel* rotuloCobertura;
    QLineEdit* diasCobertura;

private:
    // The chosen format has the stock sheet, which the days of cover decide.
    bool coberturaNaSaida() const
    {
        return formatosArquivo()[static_cast<std::size_t>(formato->currentIndex())].levaCobertura;
    }
    void mostrarCobertura()
    {
        rotuloCobertura->setEnabled(coberturaNaSaida());
        diasCobertura->setEnabled(coberturaNaSaida());
    }

    // A message over the dialog, which stays open on the field to correct.
    void recusar(const QString& texto, QWidget* campo)
    {
        QMessageBox::warning(this, QApplication::applicationName(), texto);
        campo->setFocus();
    }

    QPrinter& m_impressora;
    QString m_nomeProposto;
    int m_zoomPreview = 100;
    bool m_previewMaximizado = true;
};

} // namespace zandoval::motor
