/*
 * Shows the imported e-invoice packages as a list with a read-only detail page, and lets the user
 * mark a package as taken or not taken from the keyboard. The list's condition travels through the
 * session value FEInviato, which must always agree with m_tutti: the constructor sets both and
 * MenuComando flips both. HtmlDettagli is a second session value, filled with the command's markup
 * just before the frame resolves its macros. Changes to a package go to the database first, and
 * the list is then read again.
 */
#include "sdi/frmGestioneFEMultiDiarioFlussiSDI.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/BrowserPagine.h"
#include "sdi/ArchivioMultiDiarioFE.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;
namespace am = ArchivioMultiDiarioFE;

namespace {

const QString Didascalia = QStringLiteral("Elenco Fatture Elettroniche Importate");
const QString ComandoInviato = QStringLiteral("FEInviato");

constexpr int Larghezza = 11520;
constexpr int Altezza = 7200;

} // namespace

// Builds the card, sets the session values, opens the database if needed and creates the frame
// last, so that the frame finds the list's condition and the connection ready.
frmGestioneFEMultiDiarioFlussiSDI::frmGestioneFEMultiDiarioFlussiSDI(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneFEMultiDiarioFlussiSDI"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = 0,
                      .elenco = true},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *v = new QVBoxLayout(corInput0);
    www = new BrowserPagine(corInput0);
    www->setObjectName(QStringLiteral("www"));
    v->addWidget(www);

    // Load: the list starts on the packages not yet taken.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QString());
    mDittaInLinea::ValoreSessione(QStringLiteral("FECodProgramma"), am::CodiceProgramma);
    mDittaInLinea::ValoreSessione(QStringLiteral("FEInviato"), 0);
    // False goes with the 0 just stored in FEInviato: only packages not yet taken.
    m_tutti = false;
    // A connection already open belongs to someone else and is just used; m_apertoQui records
    // whether the destructor has to close it.
    if (!tg::DatabaseAperto(am::ConnessioneFE))
        m_apertoQui = tg::ApriDatabase(tg::PercorsoFE, am::NomeDatabase, am::ConnessioneFE);

    CreaFrame();
    // The window sees the keys before its controls.
    qApp->installEventFilter(this);
}

frmGestioneFEMultiDiarioFlussiSDI::~frmGestioneFEMultiDiarioFlussiSDI()
{
    qApp->removeEventFilter(this);
    // Unload: only the connection this window opened is closed.
    if (m_apertoQui && tg::DatabaseAperto(am::ConnessioneFE))
        tqSistema::SenzaEccezioni([] { tg::ChiudiDatabase(am::ConnessioneFE, false); });
}

// Names the database file for the frame and declares no input fields, in line with numeroDati = 0.
void frmGestioneFEMultiDiarioFlussiSDI::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = tg::Percorso(tg::PercorsoFE) + am::NomeDatabase;
    nInput = 0;
}

// Handles only the form command FEInviato, whatever its letter case; anything else returns
// untouched.
void frmGestioneFEMultiDiarioFlussiSDI::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form || cComando.compare(ComandoInviato, Qt::CaseInsensitive) != 0)
        return;
    AnnullaComando = true;
    // The list's condition: the packages not yet taken (0), or all of them (1).
    mDittaInLinea::ValoreSessione(QStringLiteral("FEInviato"), m_tutti ? 0 : 1);
    // Flipped before the call below, which builds the command's markup from the new state.
    m_tutti = !m_tutti;
    AggiornaComandoInviato();
    Frame()->RileggeDatabase();
}

// A package no longer in the database gives an empty page, so the details of the previous one do
// not stay on show.
void frmGestioneFEMultiDiarioFlussiSDI::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &, quint8 &)
{
    const std::optional<am::Pacchetto> p = am::Leggi(tg::ConnessioneCondivisa(am::ConnessioneFE), IDRecord);
    const QString file = am::ScriviPaginaDettagli(p ? am::PaginaDettagli(*p) : QString());
    www->clear();
    www->setSource(QUrl::fromLocalFile(file));
    // Reads the file again even if its path is the same as for the previous record.
    www->reload();
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), QString());
}

void frmGestioneFEMultiDiarioFlussiSDI::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card only shows: leaving it never asks to save.
    lModificata = false;
}

void frmGestioneFEMultiDiarioFlussiSDI::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::Elenco)
        AggiornaComandoInviato();
}

// The markup must be in the session before RisolviMacro runs, since the macros take it from there.
void frmGestioneFEMultiDiarioFlussiSDI::AggiornaComandoInviato()
{
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlDettagli"), am::FrammentoComando(m_tutti));
    Frame()->RisolviMacro();
}

void frmGestioneFEMultiDiarioFlussiSDI::ImpostaInviato(bool lInviato)
{
    const qint32 id = Frame()->IDRecord();
    // IDs start at 1; anything lower means no record to update.
    if (id < 1)
        return;
    try {
        am::ImpostaInviato(tg::ConnessioneCondivisa(am::ConnessioneFE), id, lInviato);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile aggiornare il pacchetto:\r\n") + CauseErrori::Eccezione(e),
                             tqSistema::vbExclamation, windowTitle());
    }
    // The list shows what the database holds now, also after a failure.
    QCoreApplication::processEvents();
    Frame()->RileggeDatabase();
    QCoreApplication::processEvents();
}

// Being installed on the application, it sees events of other windows too, hence the test on
// w->window(). Ctrl+Ins marks the current package as taken, Ctrl+Space as not taken;
// Ctrl+Shift+Ins does not match and goes on.
bool frmGestioneFEMultiDiarioFlussiSDI::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(oggetto);
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // Only with Ctrl alone; other keys and modifiers are the frame's.
        if (w && w->window() == this && Frame() && Frame()->Inizializzato() &&
            tasto->modifiers() == Qt::ControlModifier &&
            (tasto->key() == Qt::Key_Space || tasto->key() == Qt::Key_Insert)) {
            const bool lInviato = tasto->key() == Qt::Key_Insert;
            // Exceptions are stopped here because they must not pass through Qt's event loop.
            tqSistema::SenzaEccezioni([&] { ImpostaInviato(lInviato); });
            // Consumes the key, so the control with the focus does not act on it as well.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
