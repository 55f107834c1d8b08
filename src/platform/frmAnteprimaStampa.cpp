/*
 * Shows a print job in a preview window and sends it from there to a printer, a PDF file or an
 * export file. The pages come from the m_disegna callback, and that callback and m_layout serve
 * the preview, the printer and the PDF alike, so the three share one page setup. The toolbar's
 * actions call the methods below, while AggiornaPagina keeps the page label and the navigation
 * buttons in step with the preview widget. The last folder used and the two replaceable choice
 * functions are static, hence shared by all previews of the process.
 */
#include "platform/frmAnteprimaStampa.h"

#include "common/tqSistema.h"
#include "platform/FileStampa.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The function set here stands in for the file dialog, as the next one does for the print dialog.
// Left empty, the real dialog opens.
frmAnteprimaStampa::SceltaFile &SceltaFileImpostata()
{
    static frmAnteprimaStampa::SceltaFile s;
    return s;
}

frmAnteprimaStampa::SceltaStampante &SceltaStampanteImpostata()
{
    static frmAnteprimaStampa::SceltaStampante s;
    return s;
}

// The folder of the last file saved from a preview in this run.
QString &UltimaCartella()
{
    static QString c;
    return c;
}

// A file name from the job's title: characters that a file name cannot hold become "_".
QString NomeDaTitolo(const QString &titolo)
{
    // The title " Ordine 12/A: copia " gives "Ordine 12_A_ copia". Control characters are replaced
    // as well, and a blank title falls back to "Stampa", so the proposed name is never empty.
    QString nome = titolo.trimmed();
    static const QString vietati = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : nome)
        if (vietati.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return nome.isEmpty() ? QStringLiteral("Stampa") : nome;
}

} // namespace

// Either callback may be empty: without disegna nothing is drawn, and without esporta the export
// action is not created.
frmAnteprimaStampa::frmAnteprimaStampa(QWidget *proprietario, const QString &titolo, QPageLayout layout,
                                       std::function<void(QPrinter *)> disegna,
                                       std::function<bool(const QString &, QString *)> esporta)
    : QDialog(proprietario), m_titolo(titolo), m_layout(std::move(layout)), m_disegna(std::move(disegna)),
      m_esporta(std::move(esporta))
{
    setObjectName(QStringLiteral("frmAnteprimaStampa"));
    setWindowTitle(titolo.trimmed().isEmpty() ? QStringLiteral("Anteprima di stampa")
                                              : QStringLiteral("Anteprima di stampa - ") + titolo.trimmed());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    // This printer belongs to the preview alone. Stampa creates another, so what the user picks in
    // the print dialog does not alter the pages on screen. QPrinter is no QObject and has no
    // parent to delete it, which is why the destructor does.
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPageLayout(m_layout);
    m_printer->setDocName(titolo);

    m_anteprima = new QPrintPreviewWidget(m_printer, this);
    m_anteprima->setObjectName(QStringLiteral("anteprima"));
    m_anteprima->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_anteprima->setZoomMode(QPrintPreviewWidget::FitInView);
    // No exception may go back through the preview's signal.
    connect(m_anteprima, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        if (m_disegna)
            tqSistema::SenzaEccezioni([&] { m_disegna(printer); });
    });
    // The current page can also change without VaiAPagina, so the label and buttons follow the
    // widget's own signal.
    connect(m_anteprima, &QPrintPreviewWidget::previewChanged, this, &frmAnteprimaStampa::AggiornaPagina);

    m_tlbAnteprima = new QToolBar(this);
    m_tlbAnteprima->setObjectName(QStringLiteral("tlbAnteprima"));
    m_tlbAnteprima->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The commands on the file show their names; zoom and pages only their pictures, named in the tooltip.
    const QStringList conTesto{QStringLiteral("actStampa"), QStringLiteral("actSalvaPdf"),
                               QStringLiteral("actSalvaEsportazione"), QStringLiteral("actChiudi")};
    const QHash<QString, QString> temi{
        {QStringLiteral("actStampa"), QStringLiteral("document-print")},
        {QStringLiteral("actSalvaPdf"), QStringLiteral("document-save")},
        {QStringLiteral("actSalvaEsportazione"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("actZoomPiu"), QStringLiteral("zoom-in")},
        {QStringLiteral("actZoomMeno"), QStringLiteral("zoom-out")},
        {QStringLiteral("actAdatta"), QStringLiteral("zoom-fit-best")},
        {QStringLiteral("actPrimaPagina"), QStringLiteral("go-first")},
        {QStringLiteral("actPaginaPrecedente"), QStringLiteral("go-previous")},
        {QStringLiteral("actPaginaSuccessiva"), QStringLiteral("go-next")},
        {QStringLiteral("actUltimaPagina"), QStringLiteral("go-last")},
        {QStringLiteral("actChiudi"), QStringLiteral("window-close")},
    };
    // Adds one toolbar action. The name serves three times: as object name, as key for the theme
    // icon and as key into conTesto, so renaming an action means changing it there too. When the
    // desktop theme lacks the icon, the style's standard one is used.
    const auto azione = [this, conTesto, temi](const char *nome, const QString &testo, QStyle::StandardPixmap icona,
                                               const QKeySequence &tasto, auto fa) {
        const QString chiave = QLatin1String(nome);
        auto *a = m_tlbAnteprima->addAction(QIcon::fromTheme(temi.value(chiave), style()->standardIcon(icona)), testo);
        a->setObjectName(chiave);
        // The toolbar creates the button itself when the action is added, so its style can be
        // changed only afterwards, through widgetForAction.
        if (conTesto.contains(chiave))
            if (auto *b = qobject_cast<QToolButton *>(m_tlbAnteprima->widgetForAction(a)))
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The tooltip drops the mnemonic marker: "Salva &PDF..." becomes "Salva PDF...".
        a->setToolTip(QString(testo).remove(QLatin1Char('&')));
        if (!tasto.isEmpty())
            a->setShortcut(tasto);
        connect(a, &QAction::triggered, this, fa);
        return a;
    };
    azione("actStampa", QStringLiteral("&Stampa..."), QStyle::SP_FileIcon, QKeySequence::Print,
           [this] { tqSistema::SenzaEccezioni([this] { Stampa(); }); });
    azione("actSalvaPdf", QStringLiteral("Salva &PDF..."), QStyle::SP_DialogSaveButton, QKeySequence(),
           [this] { tqSistema::SenzaEccezioni([this] { SalvaPdf(); }); });
    if (m_esporta)
        azione("actSalvaEsportazione", QStringLiteral("Salva &esportazione..."), QStyle::SP_FileDialogDetailedView,
               QKeySequence(), [this] { tqSistema::SenzaEccezioni([this] { SalvaEsportazione(); }); });
    m_tlbAnteprima->addSeparator();
    azione("actZoomPiu", QStringLiteral("Ingrandisci"), QStyle::SP_ArrowUp, QKeySequence::ZoomIn,
           [this] { m_anteprima->zoomIn(); });
    azione("actZoomMeno", QStringLiteral("Riduci"), QStyle::SP_ArrowDown, QKeySequence::ZoomOut,
           [this] { m_anteprima->zoomOut(); });
    azione("actAdatta", QStringLiteral("Pagina intera"), QStyle::SP_DesktopIcon, QKeySequence(),
           [this] { m_anteprima->fitInView(); });
    m_tlbAnteprima->addSeparator();
    m_actPrimaPagina = azione("actPrimaPagina", QStringLiteral("Prima pagina"), QStyle::SP_MediaSkipBackward,
                              QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { VaiAPagina(1); });
    // Neither this action nor the one for the next page checks the limits: VaiAPagina brings the
    // number back into range.
    m_actPaginaPrecedente =
        azione("actPaginaPrecedente", QStringLiteral("Pagina precedente"), QStyle::SP_MediaSeekBackward,
               QKeySequence(Qt::Key_PageUp), [this] { VaiAPagina(m_anteprima->currentPage() - 1); });
    m_lblPagina = new QLabel(this);
    m_lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_lblPagina->setContentsMargins(8, 0, 8, 0);
    m_tlbAnteprima->addWidget(m_lblPagina);
    m_actPaginaSuccessiva =
        azione("actPaginaSuccessiva", QStringLiteral("Pagina successiva"), QStyle::SP_MediaSeekForward,
               QKeySequence(Qt::Key_PageDown), [this] { VaiAPagina(m_anteprima->currentPage() + 1); });
    m_actUltimaPagina = azione("actUltimaPagina", QStringLiteral("Ultima pagina"), QStyle::SP_MediaSkipForward,
                               QKeySequence(Qt::CTRL | Qt::Key_End), [this] { VaiAPagina(m_anteprima->pageCount()); });
    m_tlbAnteprima->addSeparator();
    azione("actChiudi", QStringLiteral("&Chiudi"), QStyle::SP_DialogCloseButton, QKeySequence(), [this] { reject(); });

    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(m_tlbAnteprima);
    principale->addWidget(m_anteprima, 1);
    resize(900, 1000);
    // Called last because it uses the label and all four navigation actions, which must exist by
    // now.
    AggiornaPagina();
}

frmAnteprimaStampa::~frmAnteprimaStampa()
{
    // The preview holds the printer: it goes first.
    delete m_anteprima;
    delete m_printer;
}

void frmAnteprimaStampa::ImpostaSceltaFile(SceltaFile scelta)
{
    // Passing an empty function brings the real dialog back.
    SceltaFileImpostata() = std::move(scelta);
}

void frmAnteprimaStampa::ImpostaSceltaStampante(SceltaStampante scelta)
{
    SceltaStampanteImpostata() = std::move(scelta);
}

void frmAnteprimaStampa::AggiornaPagina()
{
    const int pagine = m_anteprima->pageCount();
    // With no pages the label reads "Pagina 0 di 0" and all four actions are off, as both 0 > 1
    // and 0 < 0 are false. On page 3 of 3 only the two backward ones are on.
    const int pagina = pagine > 0 ? m_anteprima->currentPage() : 0;
    m_lblPagina->setText(QStringLiteral("Pagina %1 di %2").arg(pagina).arg(pagine));
    m_actPrimaPagina->setEnabled(pagina > 1);
    m_actPaginaPrecedente->setEnabled(pagina > 1);
    m_actPaginaSuccessiva->setEnabled(pagina < pagine);
    m_actUltimaPagina->setEnabled(pagina < pagine);
}

void frmAnteprimaStampa::VaiAPagina(int pagina)
{
    const int pagine = m_anteprima->pageCount();
    // qBound needs a lower limit not above the upper one, so an empty preview has to leave first.
    // With 5 pages, a request for 0 goes to 1 and one for 6 goes to 5.
    if (pagine < 1)
        return;
    m_anteprima->setCurrentPage(qBound(1, pagina, pagine));
    AggiornaPagina();
}

// Returns the chosen path, or an empty string when the user cancels. A name without a suffix gets
// estensione: "Ordine" becomes "Ordine.pdf", while "Ordine.v2" already has one and stays as typed.
QString frmAnteprimaStampa::ScegliFile(const QString &titolo, const QString &estensione, const QString &filtro)
{
    // The remembered folder may have been removed or disconnected since the last save, so it is
    // checked each time. The fallback is the documents folder, then the home folder.
    if (UltimaCartella().isEmpty() || !QFileInfo(UltimaCartella()).isDir()) {
        UltimaCartella() = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(UltimaCartella()).isDir())
            UltimaCartella() = QDir::homePath();
    }
    const QString proposto = QDir(UltimaCartella()).filePath(NomeDaTitolo(m_titolo) + estensione);
    QString percorso = SceltaFileImpostata() ? SceltaFileImpostata()(titolo, proposto, filtro)
                                             : QFileDialog::getSaveFileName(this, titolo, proposto, filtro);
    if (percorso.isEmpty())
        return {};
    // A name typed without its extension gets it, as the filter shows.
    if (QFileInfo(percorso).suffix().isEmpty())
        percorso += estensione;
    // Remembered only after a real choice; PDF and export saves share it, so each starts where the
    // other ended.
    UltimaCartella() = QFileInfo(percorso).absolutePath();
    return percorso;
}

void frmAnteprimaStampa::Stampa()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_layout);
    printer.setDocName(m_titolo);
    bool conferma = false;
    if (SceltaStampanteImpostata()) {
        conferma = SceltaStampanteImpostata()(&printer);
    } else {
        // The dialog writes the user's choices into this printer, so the drawing below must use
        // the same object.
        QPrintDialog dialogo(&printer, this);
        dialogo.setWindowTitle(QStringLiteral("Stampa"));
        conferma = dialogo.exec() == QDialog::Accepted;
    }
    if (!conferma)
        return;
    if (m_disegna)
        m_disegna(&printer);
    // Checked after drawing, because a printer that refuses the job shows it only once the job has
    // been sent. The name is that of the printer picked in the dialog.
    if (printer.printerState() == QPrinter::Error)
        tqSistema::Messaggio(
            QStringLiteral("Impossibile stampare il documento sulla stampante \"%1\".").arg(printer.printerName()),
            tqSistema::vbExclamation, windowTitle());
}

void frmAnteprimaStampa::SalvaPdf()
{
    const QString percorso =
        ScegliFile(QStringLiteral("Salva PDF"), QStringLiteral(".pdf"), QStringLiteral("File PDF (*.pdf)"));
    if (percorso.isEmpty())
        return;
    QString errore;
    // The reason for a failure comes back in errore and is shown as it stands.
    if (!FileStampa::ScriviPdf(percorso, m_layout, m_titolo, m_disegna, &errore))
        tqSistema::Messaggio(errore, tqSistema::vbExclamation, QStringLiteral("Salva PDF"));
}

void frmAnteprimaStampa::SalvaEsportazione()
{
    if (!m_esporta)
        return;
    const QString percorso = ScegliFile(QStringLiteral("Salva esportazione"), QStringLiteral(".xls"),
                                        QStringLiteral("Foglio di lavoro (*.xls)"));
    if (percorso.isEmpty())
        return;
    QString errore;
    // The callback may fail without giving a reason; a general message then replaces the empty
    // text.
    if (!m_esporta(percorso, &errore))
        tqSistema::Messaggio(errore.isEmpty() ? QStringLiteral("Impossibile salvare l'esportazione.") : errore,
                             tqSistema::vbExclamation, QStringLiteral("Salva esportazione"));
}
