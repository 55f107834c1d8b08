/*
 * Lets the user pick two folders and a text, then runs RicercaFattureElettroniche::Cerca and lists
 * the files found. SchedaValidate refuses incomplete input, and SchedaConferma supplies the search
 * with functions that show hits, ask questions and keep the window alive. The Esc key travels
 * through shared state: eventFilter sets m_fermata while events are processed between two files,
 * and the search reads and clears it at its next check. m_inRicerca marks the time in which the
 * filter is active.
 */
#include "sdihub/frmDecripta.h"

#include "common/tqSistema.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/RicercaFattureElettroniche.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace rf = RicercaFattureElettroniche;

namespace {

// NumeroDati follows the last datum and so is their count, 3. The numbers are not screen rows: the
// criterion is datum 1 but stands in grid row 2, below the destination.
enum : quint8 { DatoOrigine = 0, DatoCriterio, DatoDestinazione, NumeroDati };

// The control names are the object names given in the constructor; renaming a control means
// changing both places.
const DefinizioneDato Definizioni[] = {
    {.n = DatoOrigine, .controllo = "txtTarget", .etichetta = "Seleziona Cartella Origine"},
    {.n = DatoCriterio, .controllo = "txtCriterio", .etichetta = "Criterio di selezione", .maiuscolo = true},
    {.n = DatoDestinazione, .controllo = "txtDestinazione", .etichetta = "Seleziona Cartella Destinazione"},
};

// Created at first use and shared by every window of this class; empty until a picker is set.
frmDecripta::SceltaCartella &scelta()
{
    static frmDecripta::SceltaCartella s;
    return s;
}

} // namespace

frmDecripta::SceltaCartella frmDecripta::ImpostaSceltaCartella(SceltaCartella nuova)
{
    // The previous picker is moved out before the new one goes in, so the caller can put it back
    // later. Setting an empty function brings back the Qt dialog.
    SceltaCartella precedente = std::move(scelta());
    scelta() = std::move(nuova);
    return precedente;
}

frmDecripta::frmDecripta(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmDecripta"),
                      .didascalia = QStringLiteral("Ricerca Fatture Elettroniche per Criterio"),
                      .larghezza = 9000,
                      .altezza = 6900,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtTarget = new QLineEdit(corInput0);
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    // The folder boxes cannot be typed in: their text comes from Sfoglia, which ensures the final
    // "/" the search relies on when it puts folder and name together.
    txtTarget->setReadOnly(true);
    cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    txtDestinazione = new QLineEdit(corInput0);
    txtDestinazione->setObjectName(QStringLiteral("txtDestinazione"));
    txtDestinazione->setReadOnly(true);
    cmdSfogliaDestinazione = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
    cmdSfogliaDestinazione->setObjectName(QStringLiteral("cmdSfogliaDestinazione"));
    txtCriterio = new QPlainTextEdit(corInput0);
    txtCriterio->setObjectName(QStringLiteral("txtCriterio"));
    txtCriterio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRisultati = new QPlainTextEdit(corInput0);
    txtRisultati->setObjectName(QStringLiteral("txtRisultati"));
    txtRisultati->setReadOnly(true);
    txtRisultati->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Seleziona Cartella Origine")), 0, 0);
    g->addWidget(txtTarget, 0, 1);
    g->addWidget(cmdSfoglia, 0, 2);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("Seleziona Cartella Destinazione")), 1, 0);
    g->addWidget(txtDestinazione, 1, 1);
    g->addWidget(cmdSfogliaDestinazione, 1, 2);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Criterio di selezione")), 2, 0, Qt::AlignTop);
    g->addWidget(txtCriterio, 2, 1, 1, 2);
    // Label 3 lies past the data numbered 0 to 2: the results are shown, not entered, and have no
    // definition.
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("File trovati")), 3, 0, Qt::AlignTop);
    g->addWidget(txtRisultati, 3, 1, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    connect(cmdSfoglia, &QPushButton::clicked, this,
            [this] { Sfoglia(txtTarget, QStringLiteral("Selezionare la cartella di origine")); });
    connect(cmdSfogliaDestinazione, &QPushButton::clicked, this,
            [this] { Sfoglia(txtDestinazione, QStringLiteral("Selezionare la cartella di destinazione")); });
    CreaFrame();
}

frmDecripta::~frmDecripta()
{
    // The filter sits on the application only during a search; at other times there is nothing to
    // take off.
    if (m_inRicerca)
        qApp->removeEventFilter(this);
}

void frmDecripta::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase.clear();
    nInput = NumeroDati;
    // Keeps the window open after OK, so the results can be read and another search started.
    Frame()->ContinuaSuConferma = true;
}

void frmDecripta::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmDecripta::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing here is saved to a record, so typed text does not count as a change.
    lModificata = false;
}

QString frmDecripta::Criterio() const
{
    // Lines as the user typed them, each ending as in a Windows document.
    QString c = txtCriterio->toPlainText().toUpper();
    // The text box separates lines with a bare line feed. "ab" and "cd" on two lines thus become
    // "AB", carriage return, line feed, "CD", and the document must have that same sequence to
    // match.
    c.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return c;
}

void frmDecripta::Sfoglia(QLineEdit *casella, const QString &titolo)
{
    QString cartella =
        scelta() ? scelta()(this, casella->text(), titolo)
                 : QFileDialog::getExistingDirectory(this, titolo, casella->text(), QFileDialog::ShowDirsOnly);
    // An empty answer means the choice was cancelled; the folder already shown stays.
    if (cartella.isEmpty())
        return;
    // "C:/Fatture" becomes "C:/Fatture/", while a root such as "C:/" already ends in the separator
    // and stays as it is.
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    casella->setText(cartella);
}

void frmDecripta::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Checks the same three values SchedaConferma passes to the search, with the criterion already
    // converted by Criterio.
    const QString rifiuto = rf::Verifica(txtTarget->text(), txtDestinazione->text(), Criterio());
    if (!rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbCritical, windowTitle());
        Annulla = true;
    }
}

bool frmDecripta::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Esc while the search runs asks to stop it, wherever the focus is in the window.
    if (m_inRicerca && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        // The filter sees the events of the whole application. isAncestorOf is true only within
        // the same window, so Esc in a message box opened by the search still answers that box.
        auto *w = qobject_cast<QWidget *>(oggetto);
        if (w && (w == this || isAncestorOf(w))) {
            m_fermata = true;
            // The key is consumed, so Esc does not also reach the window's ordinary handling.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmDecripta::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    txtRisultati->clear();
    // An Esc left over from an earlier search must not stop this one at its first file.
    m_fermata = false;
    // The second button, No, is the default: pressing Enter without reading ends the search
    // instead of continuing it.
    const int domanda = tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2;
    QString risultati;
    rf::Richiesta r;
    r.origine = txtTarget->text();
    r.destinazione = txtDestinazione->text();
    r.criterio = Criterio();
    // Lists the hit before asking, so the name is already in the window while the question is
    // open. The captured locals stay valid because Cerca runs entirely within this method.
    r.trovato = [&](const QString &nome) {
        risultati += nome + QStringLiteral("\r\n");
        txtRisultati->setPlainText(risultati);
        return tqSistema::Messaggio(rf::DomandaTrovato(nome), domanda, windowTitle()) == tqSistema::vbYes;
    };
    // Reads and clears in one go, so one Esc leads to one question; without the reset it would be
    // asked again after every file.
    r.fermata = [this] {
        const bool f = m_fermata;
        m_fermata = false;
        return f;
    };
    r.continuaDopoFermata = [&] {
        return tqSistema::Messaggio(rf::DomandaInterrotta(), domanda, windowTitle()) == tqSistema::vbYes;
    };
    // This turn of the loop is what delivers the Esc key to eventFilter and redraws the window;
    // without it a stop request would wait until the search was over.
    r.attesa = [] { QCoreApplication::processEvents(); };
    m_inRicerca = true;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rf::Esito esito;
    try {
        esito = rf::Cerca(r);
    } catch (...) {
        // The same three steps as after a normal end, needed before the error goes on: Qt stacks
        // override cursors, so each one set needs one restore, and a filter left on would keep
        // seeing events of the whole application.
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
        m_inRicerca = false;
        throw;
    }
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    m_inRicerca = false;
    // Said only when both passes ran to the end. A search stopped before any hit has not shown
    // that there are none, so its list stays empty.
    if (esito.completata && esito.trovati.isEmpty())
        txtRisultati->setPlainText(rf::NessunFileTrovato);
    // Failed copies are gathered during the search and reported once, one name per line.
    if (!esito.copieNonRiuscite.isEmpty())
        tqSistema::Messaggio(QStringLiteral("Non è stato possibile copiare nella cartella destinazione:\r\n") +
                                 esito.copieNonRiuscite.join(QStringLiteral("\r\n")),
                             tqSistema::vbExclamation, windowTitle());
}
