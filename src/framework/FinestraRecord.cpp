/*
 * Gives record windows their common parts: controls built from a table of field definitions and
 * laid out in the grids of their cards, a list whose current row can be followed, and deletion
 * with a question. The cards have to be filled before CreaFrame, which sizes the window to them
 * and then creates the frame. CostruisciCampi drives the building, passing each field through
 * CreaControllo and PosizionaCampo while the card's PostoCampi carries the next free row along.
 * Controls are filed both by object name and by field number. Exceptions from followers and
 * deletions end in Segnala as a message to the user.
 */
#include "framework/FinestraRecord.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "framework/DefinizioneDato.h"
#include "framework/MisuraSchede.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

FinestraRecord::FinestraRecord(const Forma &forma, QWidget *parent)
    : QWidget(parent, forma.flags), m_numeroDati(forma.numeroDati), m_elenco(forma.elenco)
{
    setObjectName(forma.nome);
    setWindowTitle(forma.didascalia);
    Twip::DimensionaECentra(this, forma.larghezza, forma.altezza);
    // Without a list no grid is made: InizializzaForm then hands out an empty database path and
    // CollegaElenco has nothing to connect.
    if (m_elenco) {
        dbgElenco = new QTableView(this);
        dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    }
}

FinestraRecord::~FinestraRecord() = default;

void FinestraRecord::CreaFrame()
{
    // Every card is on the window: the window is made as large as they need.
    MisuraSchede::Adatta(this, true);
    m_frame = new tqExplorerBar(this, this);
}

void FinestraRecord::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = m_elenco ? DatabaseAzienda() : QString();
    nInput = m_numeroDati;
}

QLabel *FinestraRecord::Etichetta(QWidget *scheda, int n, const QString &testo)
{
    QLabel *l = NuovaEtichetta(scheda, n, testo);
    // A negative n marks a label nobody looks up by number, such as a field's own caption; it gets
    // neither an entry here nor an object name.
    if (n >= 0)
        etcLabel.m_etichette.insert(n, l);
    return l;
}

QWidget *FinestraRecord::CreaControllo(const DefinizioneDato &d, QWidget *contenitore)
{
    using C = DefinizioneDato::Controllo;
    const QString didascalia = d.didascalia ? QString::fromUtf8(d.didascalia) : QString();
    QWidget *w = nullptr;
    switch (d.tipo) {
    case C::Testo:
        w = new QLineEdit(contenitore);
        break;
    case C::Memo: {
        auto *p = new QPlainTextEdit(contenitore);
        // Tab moves on to the next field, as in the single-line controls, instead of being typed
        // into the text.
        p->setTabChangesFocus(true);
        w = p;
        break;
    }
    case C::Casella:
        w = new QCheckBox(didascalia, contenitore);
        break;
    case C::Opzione:
        w = new QRadioButton(didascalia, contenitore);
        break;
    case C::Elenco:
        w = new QComboBox(contenitore);
        break;
    }
    // The name must be set before RegistraControllo, which files the control under its objectName.
    w->setObjectName(QString::fromLatin1(d.controllo));
    RegistraControllo(w);
    m_controlliDati.insert(d.n, w);
    return w;
}

void FinestraRecord::RegistraControllo(QWidget *controllo)
{
    m_controlli.insert(controllo->objectName(), controllo);
}

void FinestraRecord::CostruisciCampi(std::span<const DefinizioneDato> campi, PostiCampi &posti,
                                     std::span<const EtichettaCampo> etichette,
                                     const std::function<void(quint8, PostoCampi &)> &dopoCampo)
{
    for (const DefinizioneDato &d : campi) {
        const auto posto = posti.find(d.scheda);
        // A field whose card has no place in posti is skipped whole: no control, no labels, no
        // call to dopoCampo.
        if (posto == posti.end())
            continue;
        PosizionaCampo(d, CreaControllo(d, posto->second.contenitore), posto->second, etichette);
        // By now posto.riga is the next free row, so the callback can add rows of its own there,
        // advancing it for the fields that follow.
        if (dopoCampo)
            dopoCampo(d.n, posto->second);
    }
}

void FinestraRecord::PosizionaCampo(const DefinizioneDato &d, QWidget *controllo, PostoCampi &posto,
                                    std::span<const EtichettaCampo> etichette)
{
    using C = DefinizioneDato::Controllo;
    QWidget *contenitore = posto.contenitore;
    QGridLayout *g = posto.griglia;
    const bool memo = d.tipo == C::Memo;

    // Its caption beside it: its own text, or its only label before; the
    // other labels before it on rows of their own above it, in order.
    QLabel *didascalia = d.testo ? Etichetta(contenitore, -1, QString::fromUtf8(d.testo)) : nullptr;
    QList<QLabel *> sopra;
    for (const EtichettaCampo &e : etichette)
        if (e.campo == d.n && e.prima)
            sopra << Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo));
    // With no text of its own, a field with one label before it takes that label beside it; with
    // two, both go above and nothing stands beside. A field with its own text sends even a single
    // label above.
    if (!didascalia && sopra.size() == 1)
        didascalia = sopra.takeFirst();
    for (QLabel *l : std::as_const(sopra)) {
        l->setWordWrap(true);
        g->addWidget(l, posto.riga++, 0, 1, posto.colonne);
    }
    // The row is not advanced here: caption, control and trailing labels share it.
    if (didascalia)
        g->addWidget(didascalia, posto.riga, 0, memo && posto.didascaliaMemoInAlto ? Qt::AlignTop : Qt::Alignment());

    // A width given in the definition wins; line edits and combo boxes take one column; the rest
    // run to the card's edge, so from column 1 of 4 they span 3. The minimum of 1 keeps the span
    // valid when the field starts at or past the edge.
    const int colonne = d.colonne > 0                               ? d.colonne
                        : d.tipo == C::Testo || d.tipo == C::Elenco ? 1
                                                                    : std::max(1, posto.colonne - d.daColonna);
    g->addWidget(controllo, posto.riga, d.daColonna, 1, colonne);
    // Trailing labels continue from the control's end: a control in column 1 spanning 1 puts the
    // first label in column 2, and if that spans 2 the next goes in column 4.
    int dopo = d.daColonna + colonne;
    for (const EtichettaCampo &e : etichette) {
        if (e.campo != d.n || e.prima)
            continue;
        g->addWidget(Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo)), posto.riga, dopo, 1, e.colonne,
                     e.allineamento);
        dopo += e.colonne;
    }
    // Recorded before the row advances, so it is the control's own row and not that of a label
    // above it.
    m_righeCampi.insert(d.n, posto.riga);
    ++posto.riga;
}

void FinestraRecord::Segnala(const std::exception &e) const
{
    Segnala(e, this);
}

void FinestraRecord::EliminaConDomanda(const QString &domanda, const std::function<QString()> &rifiuto,
                                       const std::function<void()> &elimina, bool &Annulla)
{
    // Cancelled until proven otherwise: a refusal, a No and an exception all leave it true, and
    // only a completed elimina clears it.
    Annulla = true;
    // The list's first two columns: the record's code and description.
    const QString codice = TestoElenco(m_frame, 0);
    const QString descrizione = TestoElenco(m_frame, 1);
    try {
        // The refusal is optional and comes before the question, so the user isn't asked to
        // confirm what can't be done; an empty reason lets the deletion go on.
        if (rifiuto) {
            if (const QString motivo = rifiuto(); !motivo.isEmpty()) {
                tqSistema::Messaggio(motivo, tqSistema::vbExclamation, windowTitle());
                return;
            }
        }
        if (!ConfermaEliminazione(domanda, codice, descrizione, this))
            return;
        elimina();
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void FinestraRecord::SeguiElenco(std::function<void()> aggiorna)
{
    // May be set before or after CollegaElenco, since the connected lambda reads m_seguiElenco at
    // each row change; a later follower replaces the earlier one.
    m_seguiElenco = std::move(aggiorna);
}

bool FinestraRecord::CollegaElenco()
{
    QItemSelectionModel *selezione = dbgElenco ? dbgElenco->selectionModel() : nullptr;
    // True is returned only for a newly connected selection model, so repeated calls don't make
    // the follower run twice per row.
    if (!selezione || selezione == m_selezioneElenco)
        return false;
    m_selezioneElenco = selezione;
    // Connected after the frame's own: the frame has moved to the row when the follower runs.
    connect(selezione, &QItemSelectionModel::currentRowChanged, &m_ascoltoElenco, [this] {
        // The connection hangs on the member m_ascoltoElenco, which goes before the QWidget base
        // deletes the grid, so no row change reaches a window already half destroyed.
        if (m_seguiElenco)
            (void)Protetto(this, m_seguiElenco);
    });
    return true;
}

// ---- Shared pieces ----------------------------------------------------------------

QLabel *FinestraRecord::NuovaEtichetta(QWidget *scheda, int n, const QString &testo)
{
    auto *l = new QLabel(testo, scheda);
    // Left to itself QLabel guesses the format, and a text that looks like markup would be
    // rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    if (n >= 0)
        l->setObjectName(QStringLiteral("etcLabel%1").arg(n));
    return l;
}

void FinestraRecord::Segnala(const std::exception &e, const QWidget *finestra)
{
    tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation,
                         finestra ? finestra->windowTitle() : QString());
}

bool FinestraRecord::Protetto(const QWidget *finestra, const std::function<void()> &chiamata)
{
    // Nothing may escape from here: Qt does not support exceptions thrown through its signal
    // delivery, and CollegaElenco calls this from a slot. True means the call ran to its end.
    try {
        chiamata();
        return true;
    } catch (const std::exception &e) {
        Segnala(e, finestra);
    } catch (...) {
        // An exception of unknown type has no text to show, so a generic Errore stands in and
        // takes the same route.
        Segnala(Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Errore imprevisto.")), finestra);
    }
    return false;
}

bool FinestraRecord::CodiceDuplicato(const std::exception &e)
{
    // An exception of another class casts to null and counts as no duplicate.
    const auto *errore = dynamic_cast<const Errore *>(&e);
    return errore && errore->Numero() == CodiciErrore::CodiceDuplicato;
}

QString FinestraRecord::TestoElenco(const tqExplorerBar *frame, int colonna)
{
    if (const tqModelloElenco *modello = frame ? frame->ModelloElenco() : nullptr; modello && modello->Dati()) {
        const int riga = modello->Dati()->Posizione();
        // An empty text comes back when the position is outside the rows, just as when the frame,
        // its model or the data is absent, so callers need no checks of their own.
        if (riga >= 0 && riga < modello->rowCount())
            return modello->data(modello->index(riga, colonna)).toString();
    }
    return QString();
}

bool FinestraRecord::ConfermaEliminazione(const QString &domanda, const QString &codice, const QString &descrizione,
                                          const QWidget *finestra)
{
    // Code "12" and description "Cassa" give "12 - Cassa?" on the line below the question. The
    // second button, No, is the default, so a hasty Enter deletes nothing.
    return tqSistema::Messaggio(domanda + QStringLiteral("\r\n") +
                                    (codice + QStringLiteral(" - ") + descrizione).trimmed() + QLatin1Char('?'),
                                tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                finestra ? finestra->windowTitle() : QString()) == tqSistema::vbYes;
}

QString FinestraRecord::DatabaseAzienda()
{
    return tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda) + QStringLiteral("Velmorasti");
}
