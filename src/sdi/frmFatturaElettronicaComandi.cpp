// The register window: the link labels, the switch between the two TD01
// types, the shortcuts, the list panel and the window's own events.
#include "sdi/frmFatturaElettronica.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/tqVisteXML.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/StatoFattura.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/LetturaRegistroFE.h"
#include "sdi/PannelloRegistroFE.h"
#include "sdi/ServiziSdi.h"
#include "sdi/TestiRegistroFE.h"
#include "shell/ServiziShell.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QUrl>

namespace tg = tqGestioneTabelle;

namespace {

const QString TitoloFE = QStringLiteral("Fattura Elettronica");

// The links among the window's labels.
constexpr int LinkPacchetto = 32;
constexpr int LinkRigenera = 33;
constexpr int LinkDocumento = 50;
constexpr int LinkNotifica = 40;
constexpr int AttesaNotifica = 41;
constexpr int LinkAllegatoScheda = 55;
constexpr int AttesaAllegatoScheda = 54;
constexpr int LinkAllegato = 69;
constexpr int AttesaAllegato = 70;

// The two TD01 entries of the document-type list.
constexpr int IndiceFattura = 0;
constexpr int IndiceAutofatturaAgricola = 7;

using RegistroFE::NomeNellaCartella;

// The text of a grid's current row in the column of that key ("" when none).
QString TestoSelezionato(const GrigliaRighe *griglia, const QString &cChiave)
{
    if (!griglia || !griglia->EsisteColonna(cChiave))
        return QString();
    const int riga = griglia->RigaCorrente();
    if (riga < 1 || riga > griglia->Righe())
        return QString();
    return griglia->TestoCella(riga, cChiave);
}

} // namespace

void frmFatturaElettronica::CollegaComandi()
{
    // Load: the list panel starts empty.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QString());

    for (int i : {LinkPacchetto, LinkRigenera, LinkDocumento, LinkNotifica, LinkAllegatoScheda, LinkAllegato})
        etcLabel[i]->setCursor(Qt::PointingHandCursor);

    // The list's current row followed by the panel.
    SeguiElenco([this] { tqSistema::SenzaEccezioni([this] { AggiornaPannelloDocumento(); }); });

    // The list's own click comes from the constructor (every change of its index).
    connect(chkAutoTD01, &QCheckBox::toggled, this,
            [this] { tqSistema::SenzaEccezioni([this] { chkAutoTD01_Click(); }); });

    // The window sees the keys before its controls (and the clicks of its
    // labels, the focus of its list).
    qApp->installEventFilter(this);
}

// ---- The list and its panel -----------------------------------------------------------

void frmFatturaElettronica::VisualizzaBrowse(bool &)
{
    // The frame has just given the list its model: its moves are followed from now on.
    CollegaElenco();
}

void frmFatturaElettronica::CampoRicercaFocus()
{
    lRicercaAttiva = true;
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QString());
    Frame()->RisolviMacro();
}

void frmFatturaElettronica::CampoRicercaLostFocus()
{
    lRicercaAttiva = false;
    AggiornaPannelloDocumento();
}

void frmFatturaElettronica::AggiornaPannelloDocumento()
{
    if (lRicercaAttiva)
        return;
    QString cTesto;
    const QTableView *elenco = Frame()->Griglia();
    const QAbstractItemModel *modello = elenco ? elenco->model() : nullptr;
    const QModelIndex corrente = elenco ? elenco->currentIndex() : QModelIndex();
    if (modello && corrente.isValid()) {
        const qint64 nID = PannelloRegistroFE::NumeroIniziale(modello->index(corrente.row(), 0).data().toString());
        std::optional<PannelloRegistroFE::SerieDocumento> serie;
        try {
            serie = PannelloRegistroFE::LeggiSerie(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), nID);
        } catch (const std::exception &e) {
            Segnala(e);
        }
        cTesto = PannelloRegistroFE::TestoPannello(PannelloRegistroFE::TitoloSerie(serie));
    }
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), cTesto);
    Frame()->RisolviMacro();
}

// ---- Links ----------------------------------------------------------------------------

void frmFatturaElettronica::etcLabel_Click(int Index)
{
    try {
        Collegamento(Index);
    } catch (const std::exception &e) {
        // The wait notices go with the failure.
        for (int i : {AttesaNotifica, AttesaAllegatoScheda, AttesaAllegato})
            etcLabel[i]->hide();
        Segnala(e);
    }
}

void frmFatturaElettronica::Collegamento(int Index)
{
    switch (Index) {
    case LinkPacchetto:
        ProcediPacchetto();
        break;
    case LinkRigenera:
        RigeneraFile();
        break;
    case LinkDocumento:
        VaiAlDocumento();
        break;
    case LinkNotifica:
        VisualizzaNotifica();
        break;
    case LinkAllegatoScheda:
        ApriAllegato(etcLabel[AttesaAllegatoScheda]);
        break;
    case LinkAllegato:
        ApriAllegato(etcLabel[AttesaAllegato]);
        break;
    default:
        // The other labels only show.
        break;
    }
}

void frmFatturaElettronica::ProcediPacchetto()
{
    if (tqSistema::Messaggio(QStringLiteral("Vuoi procedere adesso alla Creazione del Pacchetto di Invio?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, TitoloFE) != tqSistema::vbYes)
        return;
    ServiziSdi::ApriPacchettoInvio();
    close();
}

void frmFatturaElettronica::RigeneraFile()
{
    const qint32 nID = Frame()->IDRecord();
    if (nID <= 0 || lNuovaFattura || etcLabel[LinkRigenera]->isHidden())
        return;
    // The messages that follow the file let other events in: the window may go meanwhile.
    QPointer<frmFatturaElettronica> vivo(this);
    (void)mFatturaElettronica::RigeneraFatturaElettronica(nID);
    if (!vivo || Frame()->IDRecord() != nID)
        return;
    const auto r = LetturaRegistroFE(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Riga(nID);
    if (!r)
        return;
    MostraRigenerazione(ConfrontaConFile(r->cNomeFile, r->lNuovaPA, r->lZippato), r->cNomeFileZip);
}

void frmFatturaElettronica::VaiAlDocumento()
{
    const std::optional<PannelloRegistroFE::SerieDocumento> serie =
        PannelloRegistroFE::LeggiSerie(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), nIDFatturaEmessa);
    if (!serie)
        return;
    const QString cChiave = PannelloRegistroFE::ChiaveEditore(*serie);
    if (cChiave.isEmpty())
        return;
    const qint32 nID = nIDFatturaEmessa;
    QPointer<frmFatturaElettronica> vivo(this);
    tqComandi::EseguiComando(cChiave, 0);
    // The editor opens the invoice once its list shows.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), nID);
    if (vivo)
        close();
}

void frmFatturaElettronica::VisualizzaNotifica()
{
    QLabel *attesa = etcLabel[AttesaNotifica];
    QPointer<frmFatturaElettronica> vivo(this);
    attesa->show();
    QCoreApplication::processEvents();
    if (!vivo)
        return;

    const QString cNome = TestoSelezionato(grdInput1, QStringLiteral("NomeFile"));
    const QString cTemp = tqVersioni::CartellaTemp();
    const bool lNomeValido = NomeNellaCartella(cNome);
    // The copy an earlier view may have left (failures ignored).
    if (lNomeValido)
        QFile::remove(cTemp + cNome);
    const QString cPercorso = RegistroFE::CartellaFatturePA() + cNome;
    // Only a file of the e-invoice folder, never through a link.
    const QFileInfo file(cPercorso);
    if (!lNomeValido || !file.isFile() || file.isSymLink()) {
        attesa->hide();
        tqSistema::Messaggio(QStringLiteral("File non trovato in archivio!"), tqSistema::vbCritical, windowTitle());
        return;
    }

    const QString cTesto = tqVisteXML::PreparaVistaNotifica(cPercorso);
    QString cStampa;
    try {
        cStampa = RegistroFE::ScriviCopiaStampa(cTesto, QByteArrayLiteral("\r\n"));
    } catch (const Errore &e) {
        attesa->hide();
        tqSistema::Messaggio(QStringLiteral("Impossibile scrivere il file '") + cTemp +
                                 QStringLiteral("FEStampa.xml': ") + e.Descrizione(),
                             tqSistema::vbCritical, windowTitle());
        return;
    }
    QCoreApplication::processEvents();
    if (!vivo)
        return;
    ServiziSdi::MostraDocumento(cStampa);
    if (vivo)
        attesa->hide();
}

void frmFatturaElettronica::ApriAllegato(QLabel *attesa)
{
    QPointer<frmFatturaElettronica> vivo(this);
    attesa->show();
    QCoreApplication::processEvents();
    if (!vivo)
        return;
    const QString cNome = TestoSelezionato(grdInput2, QStringLiteral("NomeFile")) +
                          TestoSelezionato(grdInput2, QStringLiteral("EstensioneFile"));
    // As the shell's own call: what cannot be opened is not told.
    if (NomeNellaCartella(cNome))
        (void)MainModulo::Servizi().ApriCollegamento(
            QUrl::fromLocalFile(tg::Percorso(tg::PercorsoAllegatiRecord) + cNome));
    if (vivo)
        attesa->hide();
}

// ---- Document type switch -------------------------------------------------------------

void frmFatturaElettronica::cmbTipoDocumento_Click()
{
    const int indice = cmbTipoDocumento->currentIndex();
    const bool td01 = indice == IndiceFattura || indice == IndiceAutofatturaAgricola;
    chkAutoTD01->setVisible(lNuovaFattura && td01);
    // The box follows the list (its own click then sets the same index: no loop).
    if (lNuovaFattura)
        chkAutoTD01->setChecked(indice == IndiceAutofatturaAgricola);
}

void frmFatturaElettronica::chkAutoTD01_Click()
{
    if (chkAutoTD01->isHidden())
        return;
    cmbTipoDocumento->setCurrentIndex(chkAutoTD01->isChecked() ? IndiceAutofatturaAgricola : IndiceFattura);
}

// ---- Keys and window events -----------------------------------------------------------

bool frmFatturaElettronica::TastoFinestra(int nTasto, Qt::KeyboardModifiers Shift)
{
    // Ctrl with any other modifier: Ctrl+F11 marks the open e-invoice as a
    // send that SdI rejected, Ctrl+F12 takes the mark away.
    if (!Shift.testFlag(Qt::ControlModifier))
        return false;
    if (nTasto == Qt::Key_F11) {
        SegnaInvioScartato(Frame()->IDRecord());
        return true;
    }
    if (nTasto == Qt::Key_F12) {
        RipristinaInvio(Frame()->IDRecord());
        return true;
    }
    return false;
}

bool frmFatturaElettronica::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (auto *w = qobject_cast<QWidget *>(oggetto); w && w->window() == this && Frame()) {
            bool inghiottito = false;
            const auto *tasto = static_cast<QKeyEvent *>(evento);
            tqSistema::SenzaEccezioni([&] { inghiottito = TastoFinestra(tasto->key(), tasto->modifiers()); });
            if (inghiottito)
                return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto *l = qobject_cast<QLabel *>(oggetto);
        auto *clic = static_cast<QMouseEvent *>(evento);
        if (!l || l->window() != this || !l->isEnabled() || clic->button() != Qt::LeftButton ||
            !l->rect().contains(clic->position().toPoint()))
            break;
        // A caption of the window is named "etcLabel<n>" by its number.
        const QString nome = l->objectName();
        bool numero = false;
        const int n = nome.startsWith(QLatin1String("etcLabel")) ? nome.mid(8).toInt(&numero) : -1;
        if (numero && etcLabel[n] == l)
            tqSistema::SenzaEccezioni([&] { etcLabel_Click(n); });
        break;
    }
    case QEvent::FocusIn:
        if (Frame() && oggetto == Frame()->Griglia()) {
            CollegaElenco();
            tqSistema::SenzaEccezioni([this] { AggiornaPannelloDocumento(); });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmFatturaElettronica::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    if (!evento->isAccepted())
        return;
    // Unload: the invoice editor may start an e-invoice by its keys again.
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), qint32(0));
}
